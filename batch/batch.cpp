// The files of one batch: copies of their paths in one block, their stamps and identities read
// only when a table's name leads to an existing file, and each at most once.

#include "batch/batch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The path of a number the caller passed over: no file of the batch.
constexpr std::size_t kNotNoted = SIZE_MAX;

// Asks what is at path: its stamp, and its identity too when identify is set. False when it
// is no file or cannot be told.
bool askFile(const char* path, FsFileInfo* info, bool identify) {
    const bool told =
        identify ? fsQueryIdAt(path, info) : fsQueryStampAt(path, info) == FsProbe::Found;
    return told && info->kind == FsKind::File;
}

// Copies path into the block and gives where it begins; false when it does not fit.
bool keepPath(BatchFiles* files, const char* path, std::size_t* at) {
    const std::size_t size = std::strlen(path) + 1;
    if (size > files->pathMax - files->pathUsed) {
        return false;
    }
    *at = files->pathUsed;
    std::memcpy(files->paths + files->pathUsed, path, size);
    files->pathUsed += size;
    return true;
}

// Notes entry, with a copy of path, as the next of the count files at list; false, and from
// then on nothing existing can be told, when it does not fit.
bool note(BatchFiles* files,
          BatchFile* list,
          std::size_t* count,
          const char* path,
          BatchFile entry) {
    if (files->lost || *count == files->fileMax || !keepPath(files, path, &entry.path)) {
        files->lost = true;
        return false;
    }
    list[(*count)++] = entry;
    return true;
}

// The stamp of every input not yet asked that can be; the others are none of the batch's files.
void stampInputs(BatchFiles* files) {
    for (std::size_t i = files->inputsAsked; i < files->inputCount; ++i) {
        BatchFile& known = files->inputs[i];
        FsFileInfo info;
        known.stamped = known.path != kNotNoted && askFile(files->paths + known.path, &info, false);
        if (known.stamped) {
            known.stamp = info.stamp;
        }
    }
    files->inputsAsked = files->inputCount;
}

enum class Found { No, Yes, CannotTell };

// The existing file a table's name leads to, its identity read once some stamp is alike.
struct Existing {
    const char* path;
    FsFileInfo* info;
    bool identified;
};

// Whether one of the count files from known is the existing one; *which gets its number.
Found findAmong(const BatchFiles& files,
                BatchFile* known,
                std::size_t count,
                Existing* existing,
                std::size_t* which) {
    for (std::size_t k = 0; k < count; ++k) {
        if (!known[k].stamped || !stampsMayMatch(known[k].stamp, existing->info->stamp)) {
            continue;
        }
        if (!existing->identified && !fsQueryIdAt(existing->path, existing->info)) {
            return Found::CannotTell;
        }
        existing->identified = true;
        if (!known[k].identified) {
            FsFileInfo about;
            if (!askFile(files.paths + known[k].path, &about, true)) {
                return Found::CannotTell;
            }
            known[k].id = about.id;
            known[k].identified = true;
        }
        if (sameFileId(known[k].id, existing->info->id)) {
            *which = k;
            return Found::Yes;
        }
    }
    return Found::No;
}

// Replaces the file the waiting table of input found at its name, unless it is a file of the
// batch: the table is dropped then, and the file kept.
ConvertResult decide(BatchFiles* files, std::size_t input, PendingTable* table) {
    switch (batchClassify(files, input, table->path, &table->found)) {
        case FileOfBatch::Other:
            return replaceTable(table);
        case FileOfBatch::AnotherInput:
            return dropTable(table, ConvertResult::IsBatchInput);
        case FileOfBatch::Table:
            return dropTable(table, ConvertResult::AlreadyWritten);
        case FileOfBatch::TheInput:
        case FileOfBatch::CannotTell:
            break;
    }
    return dropTable(table, ConvertResult::OutputOpenFailed);
}

}  // namespace

bool batchOpen(BatchFiles* files, std::size_t fileCount, std::size_t pathBytes) {
    *files = BatchFiles{};
    const std::size_t most = SIZE_MAX;
    if (fileCount > most / (2 * sizeof(BatchFile))) {
        return false;
    }
    const std::size_t entries = 2 * fileCount * sizeof(BatchFile);
    // The block takes one byte more than the paths: entries + pathBytes + 1 must not wrap.
    if (pathBytes >= most - entries) {
        return false;
    }
    // One block: the entries first, where malloc's alignment serves them, then the paths.
    void* block = std::malloc(entries + pathBytes + 1);
    if (block == nullptr) {
        return false;
    }
    files->block = block;
    files->inputs = static_cast<BatchFile*>(block);
    files->tables = files->inputs + fileCount;
    files->paths = static_cast<char*>(block) + entries;
    files->fileMax = fileCount;
    files->pathMax = pathBytes;
    return true;
}

void batchClose(BatchFiles* files) {
    std::free(files->block);
    *files = BatchFiles{};
}

bool batchNoteInput(BatchFiles* files, std::size_t input, const char* path) {
    if (input < files->inputCount || input >= files->fileMax) {
        files->lost = true;
        return false;
    }
    // The numbers passed over are kept as such, so that every input keeps its caller's number.
    std::size_t count = input;
    for (std::size_t i = files->inputCount; i < input; ++i) {
        files->inputs[i] = BatchFile{kNotNoted, {}, {}, false, false};
    }
    if (!note(files, files->inputs, &count, path, BatchFile{0, {}, {}, false, false})) {
        return false;
    }
    files->inputCount = count;
    return true;
}

bool batchNoteTable(BatchFiles* files, const char* path, FsStamp stamp) {
    return note(files, files->tables, &files->tableCount, path,
                BatchFile{0, stamp, {}, true, false});
}

FileOfBatch batchClassify(BatchFiles* files,
                          std::size_t input,
                          const char* existing,
                          FsFileInfo* info) {
    if (files->lost) {
        return FileOfBatch::CannotTell;
    }
    stampInputs(files);
    Existing asked{existing, info, false};
    std::size_t which = 0;
    switch (findAmong(*files, files->inputs, files->inputCount, &asked, &which)) {
        case Found::Yes:
            return which == input ? FileOfBatch::TheInput : FileOfBatch::AnotherInput;
        case Found::CannotTell:
            return FileOfBatch::CannotTell;
        case Found::No:
            break;
    }
    switch (findAmong(*files, files->tables, files->tableCount, &asked, &which)) {
        case Found::Yes:
            return FileOfBatch::Table;
        case Found::CannotTell:
            return FileOfBatch::CannotTell;
        case Found::No:
            break;
    }
    return FileOfBatch::Other;
}

ConvertResult batchConvert(BatchFiles* files,
                           std::size_t input,
                           const char* outputPath,
                           const char* separator,
                           TextRefusal* refusal) {
    // Never another input's path in place of one that could not be noted.
    if (files->lost || input >= files->inputCount || files->inputs[input].path == kNotNoted) {
        return ConvertResult::InputOpenFailed;
    }
    PendingTable table;
    if (!writeTableBeside(files->paths + files->inputs[input].path, outputPath, separator, &table,
                          refusal)) {
        return table.result;
    }
    const ConvertResult result =
        placeTableNew(&table) ? decide(files, input, &table) : table.result;
    // An empty list beside an old table leaves that table, which is none of this batch's.
    if (table.placed) {
        batchNoteTable(files, outputPath, table.stamp);
    }
    return result;
}
