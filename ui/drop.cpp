// Drop processing: one drop becomes one batch of conversions, which writes each table at most
// once and never over a file of the drop; drops that arrive while a batch runs wait for it.

#include "convert/convert.h"
#include "outdir/outdir.h"
#include "res/resource.h"
#include "ui/droplist.h"
#include "ui/status.h"
#include "ui/ui.h"

#include <cstring>

namespace {

constexpr std::size_t kWaitingDropMax = 16;
// The most files one drop may hold: the identities of each one's list and table may have to be
// kept. Larger drops are refused whole, before anything is converted.
constexpr UINT kBatchFileMax = 8192;

// What the running batch knows of its files, for the refusals no single conversion can see: a
// table must not replace one of the drop's own files or a table the batch wrote. A name that
// leads to nothing is neither, so identities are gathered only once a table's name leads to an
// existing file, and then each only once.
struct BatchFiles {
    HDROP drop;
    UINT count;
    const char* folder;
    bool known;  // inputs and tables hold every identity there is, and placed ones are added
    std::size_t inputCount;
    FileId inputs[kBatchFileMax];
    std::size_t tableCount;
    FileId tables[kBatchFileMax];
    // Tables put in place before identities were needed, by the index of their file.
    std::size_t earlyCount;
    UINT early[kBatchFileMax];
    FileId placed;  // convertFile's report of the table it placed, once known is set
    TableGuard guard;
};

// Drops held while a batch runs and the files of the running batch. Only one batch runs at a
// time, so one set serves every batch in turn.
struct Batches {
    bool running;
    bool busyMessageOpen;        // the "still converting" box, nested in a box of the running batch
    unsigned refusedDuringBusy;  // drops released while that box was open, not yet told
    std::size_t waitingCount;
    HDROP waiting[kWaitingDropMax];
    BatchFiles files;
};

Batches batches = {};

const char* separatorChosen(HWND dialog) {
    // The state also carries the focus, pushed and hot flags (a button just clicked keeps the
    // focus, a pointer resting on a themed one makes it hot): only the check bit is the choice.
    LRESULT state = SendDlgItemMessageW(dialog, IDC_TAB, BM_GETSTATE, 0, 0);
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
    showWideFileMessage(dialog, IDS_CONVERT_FAILED, shown);
}

bool isAmong(const FileId* ids, std::size_t count, const FileId& id) {
    for (std::size_t i = 0; i < count; ++i) {
        if (sameFileId(ids[i], id)) {
            return true;
        }
    }
    return false;
}

// Records what the files of the batch are: every list the drop names and can be read by, and
// every table placed so far. The drop's list is read through once for each: the early tables
// come in the order of their files.
void gatherIdentities(BatchFiles* files) {
    DropList names;
    openDropList(files->drop, &names);
    for (UINT i = 0; i < names.count; ++i) {
        char path[kDroppedPathSize] = {};
        wchar_t wide[kDroppedPathSize] = {};
        FsFileInfo info;
        if (readDropName(&names, path, wide) == DroppedPath::Ok &&
            fsProbe(path, &info) == FsProbe::Found && info.kind == FsKind::File) {
            files->inputs[files->inputCount++] = info.id;
        }
    }
    closeDropList(&names);
    openDropList(files->drop, &names);
    std::size_t k = 0;
    for (UINT i = 0; i < names.count && k < files->earlyCount; ++i) {
        char path[kDroppedPathSize] = {};
        wchar_t wide[kDroppedPathSize] = {};
        readDropName(&names, path, wide);
        if (files->early[k] != i) {
            continue;
        }
        ++k;
        char table[kOutputPathSize];
        outputPathFor(files->folder, path, table);
        FsFileInfo info;
        if (fsProbe(table, &info) == FsProbe::Found && info.kind == FsKind::File) {
            files->tables[files->tableCount++] = info.id;
        }
    }
    closeDropList(&names);
    files->known = true;
}

// convertFile asks this only for a table name that leads to an existing file.
ConvertResult checkExistingTable(void* context, const FileId& existing) {
    auto* files = static_cast<BatchFiles*>(context);
    if (!files->known) {
        gatherIdentities(files);
        files->guard.placed = &files->placed;
    }
    if (isAmong(files->inputs, files->inputCount, existing)) {
        return ConvertResult::IsBatchInput;
    }
    if (isAmong(files->tables, files->tableCount, existing)) {
        return ConvertResult::AlreadyWritten;
    }
    return ConvertResult::Ok;
}

void recordPlacedTable(BatchFiles* files, UINT index) {
    if (files->known) {
        files->tables[files->tableCount++] = files->placed;
    } else {
        files->early[files->earlyCount++] = index;
    }
}

enum class FolderText { Ok, TooLong, NotShiftJis };

// Reads the folder field into folder as code page 932, exactly (wide keeps what the field
// holds): TooLong past kFolderTextMax bytes, NotShiftJis for a character that code page 932
// has no exact form of.
FolderText readFolderText(HWND dialog,
                          char (&folder)[kFolderTextSize],
                          wchar_t (&wide)[kFolderTextSize]) {
    HWND field = GetDlgItem(dialog, IDC_OUTDIR);
    // Every character takes a byte or more.
    if (GetWindowTextLengthW(field) > static_cast<int>(kFolderTextMax)) {
        return FolderText::TooLong;
    }
    GetWindowTextW(field, wide, static_cast<int>(kFolderTextSize));
    BOOL defaultUsed = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, folder, sizeof folder, nullptr,
                            &defaultUsed) == 0) {
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? FolderText::TooLong
                                                           : FolderText::NotShiftJis;
    }
    return defaultUsed ? FolderText::NotShiftJis : FolderText::Ok;
}

// The folder of a batch, made; 1 (with its message) when it is refused or cannot be made, before
// anything is created.
int settleFolder(HWND dialog, char (&folder)[kFolderTextSize]) {
    wchar_t wide[kFolderTextSize] = {};
    const FolderText text = readFolderText(dialog, folder, wide);
    if (text == FolderText::TooLong) {
        showStringMessage(dialog, IDS_FOLDER_TOO_LONG);
        return 1;
    }
    if (text == FolderText::NotShiftJis) {
        showWideFileMessage(dialog, IDS_FOLDER_NOT_SHIFT_JIS, wide);
        return 1;
    }
    // The field keeps what the user typed; only this copy loses its trailing separators.
    stripTrailingSeparators(folder);
    if (hasNameWindowsWouldChange(folder)) {
        showFileMessage(dialog, IDS_FOLDER_CHANGED, folder);
        return 1;
    }
    if (makeFolderChain(folder) != 0) {
        showStringMessage(dialog, IDS_OUTDIR_FAILED);
        return 1;
    }
    return 0;
}

int runBatch(HWND dialog, HDROP drop) {
    const char* separator = separatorChosen(dialog);
    char folder[kFolderTextSize] = {};
    if (settleFolder(dialog, folder) != 0) {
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
    BatchFiles& files = batches.files;
    files.drop = drop;
    files.count = count;
    files.folder = folder;
    files.known = false;
    files.inputCount = 0;
    files.tableCount = 0;
    files.earlyCount = 0;
    files.guard = TableGuard{checkExistingTable, &files, nullptr};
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
        const ConvertResult result = convertFile(path, output, separator, &files.guard);
        if (result == ConvertResult::Ok || result == ConvertResult::EmptyInput) {
            recordPlacedTable(&files, i);
        }
        if (result == ConvertResult::AlreadyWritten) {
            showFileMessage(dialog, IDS_ALREADY_WRITTEN, path, output);
        } else if (result == ConvertResult::IsBatchInput) {
            showFileMessage(dialog, IDS_TABLE_IS_DROPPED, path, output);
        } else if (result != ConvertResult::Ok) {
            showFileMessage(dialog, IDS_CONVERT_FAILED, path);
        }
    }
    closeDropList(&names);
    paintStatusLine(dialog);
    DragFinish(drop);
    return 0;
}

// A drop that arrives during a box of the running batch. A drop beyond the waiting ones is
// released; while its box is open, further ones are released and counted, and once it closes
// the user is told how many, so boxes never pile up and no drop goes unmentioned.
int holdDrop(HWND dialog, HDROP drop) {
    if (batches.waitingCount < kWaitingDropMax) {
        batches.waiting[batches.waitingCount++] = drop;
        return 0;
    }
    DragFinish(drop);
    if (batches.busyMessageOpen) {
        ++batches.refusedDuringBusy;
        return 1;
    }
    batches.busyMessageOpen = true;
    showStringMessage(dialog, IDS_STILL_CONVERTING);
    while (batches.refusedDuringBusy > 0) {
        const unsigned refused = batches.refusedDuringBusy;
        batches.refusedDuringBusy = 0;
        showNumberMessage(dialog, IDS_MORE_DROPS_REFUSED, refused);
    }
    batches.busyMessageOpen = false;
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
