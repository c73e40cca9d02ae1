// The status line's held-back painting.

#include "ui/status.h"

#include "res/resource.h"

namespace {

// Whether the line's redrawing is switched off, and when it was last painted. One batch runs at
// a time, and the line is the dialog's only one.
struct StatusPainting {
    bool held;
    DWORD paintedAt;
    bool paintedOnce;
};

StatusPainting painting = {};

}  // namespace

void setStatusLine(HWND dialog, const char* text) {
    HWND line = GetDlgItem(dialog, IDC_STATUS);
    if (!painting.held) {
        // With redrawing off the control keeps its text but paints nothing; the style bit it
        // clears is the one a static control checks before painting.
        SendMessageA(line, WM_SETREDRAW, FALSE, 0);
        painting.held = true;
    }
    SendMessageA(line, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    if (!painting.paintedOnce || GetTickCount() - painting.paintedAt >= kStatusPaintMs) {
        paintStatusLine(dialog);
    }
}

void paintStatusLine(HWND dialog) {
    if (!painting.held) {
        return;
    }
    HWND line = GetDlgItem(dialog, IDC_STATUS);
    SendMessageA(line, WM_SETREDRAW, TRUE, 0);
    painting.held = false;
    // Switching redrawing on again paints nothing by itself.
    RedrawWindow(line, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    painting.paintedAt = GetTickCount();
    painting.paintedOnce = true;
}
