// Drop processing: one drop becomes one batch of conversions, which writes each table at most
// once; drops that arrive while a batch runs wait for it.

#include "convert/convert.h"
#include "outdir/outdir.h"
#include "res/resource.h"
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

enum class DroppedPath { Ok, TooLong, NotShiftJis };

const char* separatorChosen(HWND dialog) {
    // The state also carries the focus, pushed and hot flags (a button just clicked keeps the
    // focus, a pointer resting on a themed one makes it hot): only the check bit is the choice.
    LRESULT state = SendDlgItemMessageA(dialog, IDC_TAB, BM_GETSTATE, 0, 0);
    return (state & BST_CHECKED) != 0 ? "\t" : ",";
}

// Reads dropped file index into path, as the bytes the drop gives for code page 932, and into
// wide. TooLong when either form does not fit whole; NotShiftJis when a character of the wide
// path has no exact code page 932 form (the narrow form is then another file's name, or none).
DroppedPath readDroppedPath(HDROP drop,
                            UINT index,
                            char (&path)[kDroppedPathSize],
                            wchar_t (&wide)[kDroppedPathSize]) {
    if (DragQueryFileW(drop, index, nullptr, 0) >= kDroppedPathSize) {
        return DroppedPath::TooLong;
    }
    DragQueryFileW(drop, index, wide, kDroppedPathSize);
    char exact[kDroppedPathSize];
    BOOL defaultUsed = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, exact, sizeof exact, nullptr,
                            &defaultUsed) == 0) {
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? DroppedPath::TooLong
                                                           : DroppedPath::NotShiftJis;
    }
    if (defaultUsed) {
        return DroppedPath::NotShiftJis;
    }
    if (DragQueryFileA(drop, index, nullptr, 0) >= kDroppedPathSize) {
        return DroppedPath::TooLong;
    }
    DragQueryFileA(drop, index, path, kDroppedPathSize);
    path[kDroppedPathMax] = '\0';
    return std::strcmp(path, exact) == 0 ? DroppedPath::Ok : DroppedPath::NotShiftJis;
}

// The failure message for a path too long to convert names as much of it as fits, marked as
// cut. The wide form is used: the narrow one of a long path may not come back at all.
void showTooLong(HWND dialog, HDROP drop, UINT index) {
    wchar_t shown[kDroppedPathSize] = {};
    DragQueryFileW(drop, index, shown, kDroppedPathSize);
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

    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    if (count > kBatchFileMax) {
        showNumberMessage(dialog, IDS_TOO_MANY_FILES, kBatchFileMax);
        DragFinish(drop);
        return 1;
    }
    // At most one identity is recorded per file, so count < capacity holds before every call.
    WrittenTables written = {batches.written, 0, kBatchFileMax};
    for (UINT i = 0; i < count; ++i) {
        char path[kDroppedPathSize] = {};
        wchar_t wide[kDroppedPathSize] = {};
        const DroppedPath read = readDroppedPath(drop, i, path, wide);
        if (read == DroppedPath::TooLong) {
            showTooLong(dialog, drop, i);
            continue;
        }
        if (read == DroppedPath::NotShiftJis) {
            showWideFileMessage(dialog, IDS_NAME_NOT_SHIFT_JIS, wide);
            continue;
        }
        char output[kOutputPathSize];
        outputPathFor(folder, path, output);
        // Shown before converting, so during a long file the user sees which one is written.
        SendDlgItemMessageA(dialog, IDC_STATUS, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(output));
        TextRefusal refusal = {};
        const ConvertResult result = convertFile(path, output, separator, &written, &refusal);
        if (result == ConvertResult::AlreadyWritten) {
            showFileMessage(dialog, IDS_ALREADY_WRITTEN, path, output);
        } else if (result == ConvertResult::NotShiftJisText) {
            showTextNotShiftJis(dialog, wide, refusal.line, refusal.codePoint);
        } else if (result != ConvertResult::Ok) {
            showConvertFailed(dialog, path);
        }
    }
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
