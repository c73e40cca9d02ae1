// Drop processing: one drop becomes one batch of conversions, which writes each table at most
// once; drops that arrive while a batch runs wait for it.

#include "convert/convert.h"
#include "outdir/outdir.h"
#include "res/resource.h"
#include "ui/droplist.h"
#include "ui/status.h"
#include "ui/ui.h"

#include <cstring>

namespace {

// Drops held while a batch runs, and the identities of the tables the running batch has
// written. Only one batch runs at a time, so one set serves every batch in turn.
constexpr std::size_t kWaitingDropMax = 16;
// The most files one drop may hold: each may write a table whose identity is kept. Larger
// drops are refused whole, before anything is converted.
constexpr UINT kBatchFileMax = 8192;

struct Batches {
    bool running;
    bool busyMessageOpen;  // the "still converting" box, nested in a box of the running batch
    std::size_t waitingCount;
    HDROP waiting[kWaitingDropMax];
    FileId written[kBatchFileMax];
};

Batches batches = {};

const char* separatorChosen(HWND dialog) {
    // The state also carries the focus, pushed and hot flags (a button just clicked keeps the
    // focus, a pointer resting on a themed one makes it hot): only the check bit is the choice.
    LRESULT state = SendDlgItemMessageA(dialog, IDC_TAB, BM_GETSTATE, 0, 0);
    return (state & BST_CHECKED) != 0 ? "\t" : ",";
}

// The failure message for a path too long to convert names as much of it as fits (shown, the
// wide form as the drop's list gives it), marked as cut. The wide form is used: the narrow one
// of a long path may not come back at all.
void showTooLong(HWND dialog, const wchar_t (&wide)[kDroppedPathSize]) {
    wchar_t shown[kDroppedPathSize];
    std::memcpy(shown, wide, sizeof shown);
    std::size_t kept = kDroppedPathMax - 1;
    // A high surrogate keeps its low one, or goes too.
    if (shown[kept - 1] >= 0xD800 && shown[kept - 1] <= 0xDBFF) {
        --kept;
    }
    shown[kept] = L'\x2026';  // …
    shown[kept + 1] = L'\0';
    showConvertFailedWide(dialog, shown);
}

int runBatch(HWND dialog, HDROP drop) {
    const char* separator = separatorChosen(dialog);

    LRESULT length = SendDlgItemMessageA(dialog, IDC_OUTDIR, WM_GETTEXTLENGTH, 0, 0);
    if (length < 0 || length > static_cast<LRESULT>(kFolderTextMax)) {
        showStringMessage(dialog, IDS_NO_MEMORY);
        DragFinish(drop);
        return 1;
    }
    // The field keeps what the user typed; only this copy loses its trailing separators.
    char folder[kFolderTextSize] = {};
    GetDlgItemTextA(dialog, IDC_OUTDIR, folder, static_cast<int>(length) + 1);
    stripTrailingSeparators(folder);
    if (makeFolderChain(folder) != 0) {
        showStringMessage(dialog, IDS_OUTDIR_FAILED);
        DragFinish(drop);
        return 1;
    }

    // A block that holds no whole list of names gives no names, as an empty drop.
    DropList names;
    openDropList(drop, &names);
    const UINT count = names.count;
    if (count > kBatchFileMax) {
        closeDropList(&names);
        showNumberMessage(dialog, IDS_TOO_MANY_FILES, kBatchFileMax);
        DragFinish(drop);
        return 1;
    }
    // At most one identity is recorded per file, so count < capacity holds before every call.
    WrittenTables written = {batches.written, 0, kBatchFileMax};
    for (UINT i = 0; i < count; ++i) {
        char path[kDroppedPathSize] = {};
        wchar_t wide[kDroppedPathSize] = {};
        const DroppedPath read = readDropName(&names, path, wide);
        if (read == DroppedPath::TooLong) {
            showTooLong(dialog, wide);
            continue;
        }
        if (read == DroppedPath::NotShiftJis) {
            showWideFileMessage(dialog, IDS_NAME_NOT_SHIFT_JIS, wide);
            continue;
        }
        char output[kOutputPathSize];
        outputPathFor(folder, path, output);
        // Shown before converting, so during a long file the user sees which one is written.
        setStatusLine(dialog, output);
        const ConvertResult result = convertFile(path, output, separator, &written);
        if (result == ConvertResult::AlreadyWritten) {
            showFileMessage(dialog, IDS_ALREADY_WRITTEN, path, output);
        } else if (result != ConvertResult::Ok) {
            showConvertFailed(dialog, path);
        }
    }
    closeDropList(&names);
    paintStatusLine(dialog);
    DragFinish(drop);
    return 0;
}

// A drop that arrives during a box of the running batch. A drop beyond the waiting ones is
// released; while its box is open, further ones are released without one of their own, so
// boxes never pile up.
int holdDrop(HWND dialog, HDROP drop) {
    if (batches.waitingCount < kWaitingDropMax) {
        batches.waiting[batches.waitingCount++] = drop;
        return 0;
    }
    DragFinish(drop);
    if (!batches.busyMessageOpen) {
        batches.busyMessageOpen = true;
        showStringMessage(dialog, IDS_STILL_CONVERTING);
        batches.busyMessageOpen = false;
    }
    return 1;
}

}  // namespace

int onDropFiles(HWND dialog, HDROP drop) {
    if (batches.running) {
        return holdDrop(dialog, drop);
    }
    batches.running = true;
    const int result = runBatch(dialog, drop);
    // Each waiting drop runs as a batch of its own, in arrival order, reading the separator and
    // the folder afresh; drops arriving meanwhile join the end of the line.
    while (batches.waitingCount > 0) {
        HDROP next = batches.waiting[0];
        --batches.waitingCount;
        for (std::size_t i = 0; i < batches.waitingCount; ++i) {
            batches.waiting[i] = batches.waiting[i + 1];
        }
        runBatch(dialog, next);
    }
    batches.running = false;
    return result;
}
