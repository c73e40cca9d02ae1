// The status line's held-back painting.

#include "ui/status.h"

#include "outdir/outdir.h"
#include "res/resource.h"
#include "ui/ui.h"

namespace {

// Whether the line's redrawing is switched off (and which control it is meanwhile: finding it
// asks the window system as much as setting its text does), and when it was last painted. One
// batch runs at a time, and the line is the dialog's only one.
struct StatusPainting {
    bool held;
    HWND line;
    DWORD paintedAt;
    bool paintedOnce;
};

StatusPainting painting = {};

}  // namespace

void setStatusLine(HWND dialog, const char* text) {
    if (!painting.held) {
        // With redrawing off the control keeps its text but paints nothing; the style bit it
        // clears is the one a static control checks before painting.
        painting.line = GetDlgItem(dialog, IDC_STATUS);
        SendMessageW(painting.line, WM_SETREDRAW, FALSE, 0);
        painting.held = true;
    }
    // An output path takes no more UTF-16 units than it has bytes of UTF-8.
    wchar_t wide[kOutputPathSize];
    wideFromUtf8(text, wide, kOutputPathSize);
    SetWindowTextW(painting.line, wide);
    if (!painting.paintedOnce || GetTickCount() - painting.paintedAt >= kStatusPaintMs) {
        paintStatusLine();
    }
}

void paintStatusLine() {
    if (!painting.held) {
        return;
    }
    SendMessageW(painting.line, WM_SETREDRAW, TRUE, 0);
    painting.held = false;
    // Switching redrawing on again paints nothing by itself.
    RedrawWindow(painting.line, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    painting.paintedAt = GetTickCount();
    painting.paintedOnce = true;
}
