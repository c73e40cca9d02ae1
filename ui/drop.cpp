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
static_assert(kBatchFileMax <= kDropNamesKept, "every file of a batch must be readable by index");

// One file of the running batch, as far as it has been asked about: a dropped list or a table
// the batch put in place, by the index of its dropped file.
struct KnownFile {
    UINT index;
    FsStamp stamp;
    bool identified;
    FileId id;
};

// What the running batch knows of its files, for the refusals no single conversion can see: a
// table must not replace one of the drop's own files or a table the batch wrote. A name that
// leads to nothing is neither, so the lists' stamps are read only once a table's name leads to
// an existing file; identities only where stamps are alike, each once.
struct BatchFiles {
    DropList names;  // the drop's list, open while the batch runs
    UINT count;
    const char* folder;
    bool inputsKnown;
    std::size_t inputCount;
    KnownFile inputs[kBatchFileMax];
    std::size_t tableCount;
    KnownFile tables[kBatchFileMax];
    FsStamp placed;  // convertFile's report of the table it placed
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

// The failure message for a path too long to convert names as much of it as fits (wide, as the
// drop's list gives it), marked as cut. The wide form is used: the narrow one of a long path may
// not come back at all.
void showTooLong(HWND dialog, const wchar_t (&wide)[kDroppedWideSize]) {
    wchar_t shown[kDroppedWideSize];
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

// The path a known file of the batch has: the dropped list itself, or its table.
bool pathOf(const BatchFiles& files,
            const KnownFile& known,
            bool table,
            char (&path)[kOutputPathSize]) {
    char dropped[kDroppedPathSize] = {};
    wchar_t wide[kDroppedWideSize] = {};
    if (readDropName(files.names, known.index, dropped, wide) != ExactText::Ok) {
        return false;
    }
    if (table) {
        outputPathFor(files.folder, dropped, path);
    } else {
        std::memcpy(path, dropped, sizeof dropped);
    }
    return true;
}

// Asks what is at path: its stamp, and its identity too when identify is set. False when it
// is no file or cannot be told.
bool askFile(const char* path, FsFileInfo* info, bool identify) {
    FsFile file;
    if (fsOpenToAsk(path, &file) != FsProbe::Found) {
        return false;
    }
    const bool told = identify ? fsQueryId(file, info) : fsQueryStamp(file, info);
    fsClose(file);
    return told && info->kind == FsKind::File;
}

// The stamp of every list the drop names and can be read by.
void gatherInputs(BatchFiles* files) {
    for (UINT i = 0; i < files->count; ++i) {
        KnownFile known = {i, {}, false, {}};
        char path[kOutputPathSize];
        FsFileInfo info;
        if (pathOf(*files, known, false, path) && askFile(path, &info, false)) {
            known.stamp = info.stamp;
            files->inputs[files->inputCount++] = known;
        }
    }
    files->inputsKnown = true;
}

// Whether one of the known files is the existing one (info its stamp, its identity asked here
// once needed): 1 for yes, 0 for no, -1 when it cannot be told.
int isAmong(const BatchFiles& files,
            KnownFile* known,
            std::size_t count,
            bool tables,
            FsFile existing,
            FsFileInfo* info,
            bool* identified) {
    for (std::size_t k = 0; k < count; ++k) {
        if (!stampsMayMatch(known[k].stamp, info->stamp)) {
            continue;
        }
        if (!*identified && !fsQueryId(existing, info)) {
            return -1;
        }
        *identified = true;
        if (!known[k].identified) {
            char path[kOutputPathSize];
            FsFileInfo about;
            if (!pathOf(files, known[k], tables, path) || !askFile(path, &about, true)) {
                return -1;
            }
            known[k].id = about.id;
            known[k].identified = true;
        }
        if (sameFileId(known[k].id, info->id)) {
            return 1;
        }
    }
    return 0;
}

// convertFile asks this only for a table name that leads to an existing file.
ConvertResult checkExistingTable(void* context, FsFile existing, FsFileInfo* info) {
    auto* files = static_cast<BatchFiles*>(context);
    if (!files->inputsKnown) {
        gatherInputs(files);
    }
    bool identified = false;
    const int input =
        isAmong(*files, files->inputs, files->inputCount, false, existing, info, &identified);
    if (input != 0) {
        return input > 0 ? ConvertResult::IsBatchInput : ConvertResult::OutputOpenFailed;
    }
    const int table =
        isAmong(*files, files->tables, files->tableCount, true, existing, info, &identified);
    if (table != 0) {
        return table > 0 ? ConvertResult::AlreadyWritten : ConvertResult::OutputOpenFailed;
    }
    return ConvertResult::Ok;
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

// The folder of a batch, made; 1 (with its message) when it is refused or cannot be made, before
// anything is created.
int settleFolder(HWND dialog, char (&folder)[kFolderPathSize]) {
    wchar_t wide[kFolderWideSize] = {};
    const ExactText text = readFolderText(dialog, folder, wide);
    if (text == ExactText::TooLong) {
        showStringMessage(dialog, IDS_FOLDER_TOO_LONG);
        return 1;
    }
    if (text == ExactText::Unreadable) {
        showWideFileMessage(dialog, IDS_FOLDER_UNREADABLE, wide);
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
    char folder[kFolderPathSize] = {};
    if (settleFolder(dialog, folder) != 0) {
        DragFinish(drop);
        return 1;
    }
    BatchFiles& files = batches.files;
    // A block that holds no whole list of names gives no names, as an empty drop.
    openDropList(drop, &files.names);
    const UINT count = files.names.count;
    if (count > kBatchFileMax) {
        closeDropList(&files.names);
        showNumberMessage(dialog, IDS_TOO_MANY_FILES, kBatchFileMax);
        DragFinish(drop);
        return 1;
    }
    files.count = count;
    files.folder = folder;
    files.inputsKnown = false;
    files.inputCount = 0;
    files.tableCount = 0;
    files.guard = TableGuard{checkExistingTable, &files, &files.placed};
    for (UINT i = 0; i < count; ++i) {
        char path[kDroppedPathSize] = {};
        wchar_t wide[kDroppedWideSize] = {};
        const ExactText read = readDropName(files.names, i, path, wide);
        if (read == ExactText::TooLong) {
            showTooLong(dialog, wide);
            continue;
        }
        if (read == ExactText::Unreadable) {
            showWideFileMessage(dialog, IDS_NAME_UNREADABLE, wide);
            continue;
        }
        char output[kOutputPathSize];
        outputPathFor(folder, path, output);
        // Shown before converting, so during a long file the user sees which one is written.
        setStatusLine(dialog, output);
        TextRefusal refusal = {};
        const ConvertResult result = convertFile(path, output, separator, &files.guard, &refusal);
        if (result == ConvertResult::Ok || result == ConvertResult::EmptyInput) {
            files.tables[files.tableCount++] = KnownFile{i, files.placed, false, {}};
        }
        if (result == ConvertResult::AlreadyWritten) {
            showFileMessage(dialog, IDS_ALREADY_WRITTEN, path, output);
        } else if (result == ConvertResult::IsBatchInput) {
            showFileMessage(dialog, IDS_TABLE_IS_DROPPED, path, output);
        } else if (result == ConvertResult::TableInUse) {
            showFileMessage(dialog, IDS_TABLE_IN_USE, path, output);
        } else if (result == ConvertResult::TableReadOnly) {
            showFileMessage(dialog, IDS_TABLE_READ_ONLY, path, output);
        } else if (result == ConvertResult::NotShiftJisText) {
            showTextNotShiftJis(dialog, wide, refusal.line, refusal.codePoint);
        } else if (result != ConvertResult::Ok) {
            showFileMessage(dialog, IDS_CONVERT_FAILED, path);
        }
    }
    closeDropList(&files.names);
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
