// The files of one batch of conversions, for the refusals no single conversion can see: a table
// must not replace another file the batch was given (a dropped list) or a table the batch has
// already written. The batch notes its inputs before the first conversion and each table it
// places; a table's name that leads to an existing file is then told apart by stamps first and
// by identities only where the stamps are alike, each file's identity asked at most once. The
// inputs' stamps are read only once a table's name first leads to an existing file.
#pragma once

#include "convert/convert.h"
#include "platform/fs.h"

#include <cstddef>

// One input or table of the batch; the fields are the batch's own.
struct BatchFile {
    std::size_t path;  // where its path begins in BatchFiles::paths
    FsStamp stamp;
    FileId id;
    bool stamped;     // stamp holds the file's stamp (a table's from the start)
    bool identified;  // id holds its identity
};

// What a batch knows of its files, in one block allocated by batchOpen for the whole batch and
// freed by batchClose. The fields are the batch's own: use the functions below.
struct BatchFiles {
    void* block;
    BatchFile* inputs;  // fileMax of them, then fileMax tables
    BatchFile* tables;
    char* paths;  // pathMax bytes: each noted path with its NUL
    std::size_t fileMax;
    std::size_t pathMax;
    std::size_t inputCount;  // one past the highest number noted
    std::size_t tableCount;
    std::size_t pathUsed;
    std::size_t inputsAsked;  // inputs whose stamps have been read (or found unreadable)
    bool lost;  // a note did not fit: nothing existing can be told, nothing is converted
};

// What an existing file at a table's name is to the batch.
enum class FileOfBatch : int {
    Other = 0,         // none of the batch's files: the table may replace it
    TheInput = 1,      // the very input whose table the name is
    AnotherInput = 2,  // another input of the batch
    Table = 3,         // a table the batch has placed
    CannotTell = 4,    // an identity could not be read, or a note did not fit
};

// Makes files ready for a batch of at most fileCount inputs and as many tables, whose paths take
// at most pathBytes bytes in all, each NUL included: one allocation. False when the memory
// cannot be had (files is then empty, and batchClose may still be called).
bool batchOpen(BatchFiles* files, std::size_t fileCount, std::size_t pathBytes);

// Frees what batchOpen allocated; files is empty afterwards. Safe on an empty one.
void batchClose(BatchFiles* files);

// Notes a copy of the path of the batch's input numbered input: the caller's own numbering (a
// drop's, say), each number above the last one noted and below the count batchOpen was given; a
// number passed over is none of the batch's files. Every input is noted before the first
// conversion, so that each table's name is checked against all of them. False when it does not
// fit in what batchOpen was given or its number is out of that order: nothing is noted, and from
// then on every existing file is CannotTell and every conversion is refused.
bool batchNoteInput(BatchFiles* files, std::size_t input, const char* path);

// Notes a copy of the path of a table the batch has placed, with the stamp convertFile reported
// for it. False, and from then on every existing file CannotTell and every conversion refused,
// when it does not fit.
bool batchNoteTable(BatchFiles* files, const char* path, FsStamp stamp);

// What the file at existing, the name of input's table (info holding its kind and stamp, as
// fsQueryStampAt gives them), is to the batch. Inputs are asked before tables; fsQueryIdAt fills
// info->id only when some stamp is alike, and a noted file's stamp and identity are read from
// its path at most once in the batch. An input that cannot be asked (gone, or no file) is none
// of the batch's files.
FileOfBatch batchClassify(BatchFiles* files,
                          std::size_t input,
                          const char* existing,
                          FsFileInfo* info);

// Converts the input noted under number input into the table at outputPath as convertFile does,
// in its steps (convert/convert.h), refusing a name that leads to a file of the batch before
// anything is replaced: the input itself or one that cannot be told gives OutputOpenFailed,
// another input IsBatchInput, a table of the batch AlreadyWritten (neither file touched). A number
// never noted, and every number once a note did not fit, gives InputOpenFailed with nothing opened.
// A table put in place (Ok, or EmptyInput where no table was) is noted.
ConvertResult batchConvert(BatchFiles* files,
                           std::size_t input,
                           const char* outputPath,
                           const char* separator,
                           TextRefusal* refusal);
