// Drop processing: one drop becomes one batch of conversions, which writes each table at most
// once and never over a file of the drop; drops that arrive while a batch runs wait for it.

#include "batch/batch.h"
#include "convert/convert.h"
#include "outdir/outdir.h"
#include "res/resource.h"
#include "text/utf16.h"
#include "ui/droplist.h"
#include "ui/status.h"
#include "ui/ui.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr std::size_t kWaitingDropMax = 16;
// The most files one drop may hold: each name must be readable by its index. Larger drops are
// refused whole, before anything is converted.
constexpr UINT kBatchFileMax = 8192;
static_assert(kBatchFileMax <= kDropNamesKept, "every file of a batch must be readable by index");

// Drops held while a batch runs, and the running batch's list of names. Only one batch runs at
// a time, so one set serves every batch in turn.
struct Batches {
    bool running;
    bool busyMessageOpen;        // the "still converting" box, nested in a box of the running batch
    unsigned refusedDuringBusy;  // drops released while that box was open, not yet told
    std::size_t waitingCount;
    HDROP waiting[kWaitingDropMax];
    DropList names;  // the running batch's drop, open while it runs
};

Batches batches = {};

const char* separatorChosen(HWND dialog) {
    // The state also carries the focus, pushed and hot flags (a button just clicked keeps the
    // focus, a pointer resting on a themed one makes it hot): only the check bit is the choice.
    LRESULT state = SendDlgItemMessageW(dialog, IDC_TAB, BM_GETSTATE, 0, 0);
    return (state & BST_CHECKED) != 0 ? "\t" : ",";
}

// The failure message for a path too long to convert names as much of it as fits (wide, as the
// drop's list gives it), marked as cut. The wide form is used: the narrow one of a long path may
// not come back at all.
void showTooLong(HWND dialog, const wchar_t (&wide)[kDroppedWideSize]) {
    wchar_t shown[kDroppedWideSize];
    std::memcpy(shown, wide, sizeof shown);
    std::size_t kept = kDroppedPathMax - 1;
    // A high surrogate keeps its low one, or goes too.
    if (isHighSurrogate(shown[kept - 1])) {
        --kept;
    }
    shown[kept] = L'\x2026';  // …
    shown[kept + 1] = L'\0';
    showWideFileMessage(dialog, IDS_CONVERT_FAILED, shown);
}

// Reads the folder field into folder as UTF-8 (wide keeps what the field holds): TooLong past
// kFolderTextMax units.
ExactText readFolderText(HWND dialog,
                         char (&folder)[kFolderPathSize],
                         wchar_t (&wide)[kFolderWideSize]) {
    HWND field = GetDlgItem(dialog, IDC_OUTDIR);
    if (GetWindowTextLengthW(field) > static_cast<int>(kFolderTextMax)) {
        return ExactText::TooLong;
    }
    GetWindowTextW(field, wide, static_cast<int>(kFolderWideSize));
    return utf8FromWide(wide, folder, sizeof folder);
}

// The absolute form of the folder text (UTF-8, checked and stripped), made once so that every path
// the batch forms is absolute and reaches the file system as it is. It is resolved as an output
// path beside it would be (the text and a backslash): "C:" is the drive's root, an empty text the
// current drive's, "out" and "C:out" lie in the current directories; "." and ".." parts go and
// slashes become backslashes. TooLong when the result is longer than a folder text may be (or
// when Windows cannot make it absolute at all).
ExactText absoluteFolder(const char* folder, char (&absolute)[kFolderPathSize]) {
    wchar_t wide[kFolderWideSize + 1];
    wideFromUtf8(folder, wide, kFolderWideSize);
    const std::size_t length = std::wcslen(wide);
    wide[length] = L'\\';
    wide[length + 1] = L'\0';
    wchar_t full[2 * kFolderWideSize];
    const DWORD units = GetFullPathNameW(wide, 2 * kFolderWideSize, full, nullptr);
    // The backslash added above comes back at the end, and is stripped again below.
    if (units == 0 || units > kFolderTextMax + 1) {
        return ExactText::TooLong;
    }
    const ExactText text = utf8FromWide(full, absolute, sizeof absolute);
    stripTrailingSeparators(absolute);
    return text;
}

// The folder of a batch, absolute and made; false (with its message) when it is refused or
// cannot be made, before anything is created.
bool settleFolder(HWND dialog, char (&folder)[kFolderPathSize]) {
    wchar_t wide[kFolderWideSize] = {};
    char typed[kFolderPathSize] = {};
    const ExactText text = readFolderText(dialog, typed, wide);
    if (text == ExactText::TooLong) {
        showNumberMessage(dialog, IDS_FOLDER_TOO_LONG, static_cast<unsigned>(kFolderTextMax));
        return false;
    }
    if (text == ExactText::Unreadable) {
        showWideFileMessage(dialog, IDS_FOLDER_UNREADABLE, wide);
        return false;
    }
    // The field keeps what the user typed; only this copy loses its outer spaces and trailing
    // separators.
    stripOuterSpaces(typed);
    stripTrailingSeparators(typed);
    if (hasNameWindowsWouldChange(typed)) {
        showFileMessage(dialog, IDS_FOLDER_CHANGED, typed);
        return false;
    }
    if (absoluteFolder(typed, folder) != ExactText::Ok) {
        showNumberMessage(dialog, IDS_FOLDER_TOO_LONG, static_cast<unsigned>(kFolderTextMax));
        return false;
    }
    // Asked of the absolute form, which holds every name the tables' paths will: "C:aux" too.
    char device[kFolderPathSize];
    if (findDeviceName(folder, device)) {
        showFileMessage(dialog, IDS_FOLDER_DEVICE_NAME, typed, device);
        return false;
    }
    // A short text is never made, whatever its absolute form: "out" names a folder of the
    // current directory that only the user makes.
    if (!isShortFolderText(typed) && makeFolderChain(folder) != 0) {
        showStringMessage(dialog, IDS_OUTDIR_FAILED);
        return false;
    }
    return true;
}

// The bytes the paths of a batch take at most: each readable name of the drop, and each table,
// which is the folder, a separator, a part of the name and the suffix.
std::size_t batchPathBytes(const DropList& names, const char* folder) {
    const std::size_t namesBytes = dropNamesUtf8Bytes(names);
    return 2 * namesBytes + names.count * (std::strlen(folder) + 1 + sizeof kTableSuffix);
}

// Notes every readable file of the drop as an input of the batch under its index in the drop,
// before any is converted, so that no table replaces a file of the drop: false (with its
// message) when the drop holds more files than a batch tracks or the memory for them cannot be
// had, or a note does not fit (nothing is converted then).
bool noteDrop(HWND dialog, const DropList& names, const char* folder, BatchFiles* files) {
    if (names.count > kBatchFileMax) {
        showNumberMessage(dialog, IDS_TOO_MANY_FILES, kBatchFileMax);
        return false;
    }
    if (!batchOpen(files, names.count, batchPathBytes(names, folder))) {
        showStringMessage(dialog, IDS_NO_MEMORY);
        return false;
    }
    for (UINT i = 0; i < names.count; ++i) {
        char path[kDroppedPathSize] = {};
        wchar_t wide[kDroppedWideSize] = {};
        if (readDropName(names, i, path, wide) == ExactText::Ok &&
            !batchNoteInput(files, i, path)) {
            showStringMessage(dialog, IDS_NO_MEMORY);
            return false;
        }
    }
    return true;
}

// The name of the table at output, which always holds the backslash before it.
const char* tableNameOf(const char* output) {
    return std::strrchr(output, '\\') + 1;
}

// The message for a file of the drop that did not become its table, if any.
void showResult(HWND dialog,
                ConvertResult result,
                const char* path,
                const wchar_t* wide,
                const char* output,
                const TextRefusal& refusal) {
    switch (result) {
        case ConvertResult::Ok:
            return;
        case ConvertResult::AlreadyWritten:
            showFileMessage(dialog, IDS_ALREADY_WRITTEN, path, output);
            return;
        case ConvertResult::IsBatchInput:
            showFileMessage(dialog, IDS_TABLE_IS_DROPPED, path, output);
            return;
        case ConvertResult::NotShiftJisText:
            showTextNotShiftJis(dialog, wide, refusal.line, refusal.codePoint);
            return;
        case ConvertResult::TableInUse:
            showFileMessage(dialog, IDS_TABLE_IN_USE, path, output);
            return;
        case ConvertResult::TableReadOnly:
            showFileMessage(dialog, IDS_TABLE_READ_ONLY, path, output);
            return;
        case ConvertResult::TableNotAllowed:
            showFileMessage(dialog, IDS_TABLE_NOT_ALLOWED, path, output);
            return;
        case ConvertResult::NotUnicodeText:
            showTextUnreadable(dialog, wide, refusal.line, refusal.form);
            return;
        case ConvertResult::NotAFile:
            showFileMessage(dialog, IDS_NOT_A_FILE, path);
            return;
        case ConvertResult::TableNameTooLong:
            showFileMessage(dialog, IDS_TABLE_NAME_TOO_LONG, path, tableNameOf(output),
                            kTableNameMax);
            return;
        default:
            showFileMessage(dialog, IDS_CONVERT_FAILED, path);
            return;
    }
}

// Converts file index of the drop, which noteDrop noted under that index, into its table in the
// folder, or tells why not.
void convertDropped(HWND dialog,
                    const DropList& names,
                    UINT index,
                    BatchFiles* files,
                    const char* folder,
                    const char* separator) {
    char path[kDroppedPathSize] = {};
    wchar_t wide[kDroppedWideSize] = {};
    const ExactText read = readDropName(names, index, path, wide);
    if (read == ExactText::TooLong) {
        showTooLong(dialog, wide);
        return;
    }
    if (read == ExactText::Unreadable) {
        showWideFileMessage(dialog, IDS_NAME_UNREADABLE, wide);
        return;
    }
    char output[kOutputPathSize];
    outputPathFor(folder, path, output);
    // Shown before converting, so during a long file the user sees which one is written.
    setStatusLine(dialog, output);
    // A list may have any name; a table may not have one that other programs take for a device.
    if (isDeviceName(tableNameOf(output))) {
        showFileMessage(dialog, IDS_TABLE_DEVICE_NAME, path, tableNameOf(output));
        return;
    }
    TextRefusal refusal = {};
    const ConvertResult result = batchConvert(files, index, output, separator, &refusal);
    showResult(dialog, result, path, wide, output, refusal);
}

// Runs one drop as a batch and releases it; false when the batch was refused whole (its folder,
// or its files' bookkeeping), with its message.
bool runBatch(HWND dialog, HDROP drop) {
    const char* separator = separatorChosen(dialog);
    char folder[kFolderPathSize] = {};
    bool ran = settleFolder(dialog, folder);
    if (ran) {
        // A block that holds no whole list of names gives no names, as an empty drop.
        openDropList(drop, &batches.names);
        BatchFiles files = {};
        ran = noteDrop(dialog, batches.names, folder, &files);
        for (UINT i = 0; ran && i < batches.names.count; ++i) {
            convertDropped(dialog, batches.names, i, &files, folder, separator);
        }
        closeDropList(&batches.names);
        batchClose(&files);
        if (ran) {
            paintStatusLine();
        }
    }
    DragFinish(drop);
    return ran;
}

// A drop that arrives during a box of the running batch. A drop beyond the waiting ones is
// released; while its box is open, further ones are released and counted, and once it closes
// the user is told how many, so boxes never pile up and no drop goes unmentioned. True when the
// drop is held.
bool holdDrop(HWND dialog, HDROP drop) {
    if (batches.waitingCount < kWaitingDropMax) {
        batches.waiting[batches.waitingCount++] = drop;
        return true;
    }
    DragFinish(drop);
    if (batches.busyMessageOpen) {
        ++batches.refusedDuringBusy;
        return false;
    }
    batches.busyMessageOpen = true;
    showNumberMessage(dialog, IDS_STILL_CONVERTING, static_cast<unsigned>(kWaitingDropMax));
    while (batches.refusedDuringBusy > 0) {
        const unsigned refused = batches.refusedDuringBusy;
        batches.refusedDuringBusy = 0;
        showNumberMessage(dialog, IDS_MORE_DROPS_REFUSED, refused);
    }
    batches.busyMessageOpen = false;
    return false;
}

}  // namespace

int onDropFiles(HWND dialog, HDROP drop) {
    if (batches.running) {
        return holdDrop(dialog, drop) ? 0 : 1;
    }
    batches.running = true;
    const int result = runBatch(dialog, drop) ? 0 : 1;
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
