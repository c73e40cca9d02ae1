// The few questions the portable core asks of the file system, answered by a Win32 side
// (fs_win32.cpp) and a POSIX side (fs_posix.cpp). Paths are UTF-8 strings: the Win32 side
// calls the wide functions with their UTF-16 form (a path that is not UTF-8 opens nothing), the
// POSIX side hands the bytes to the system as they are.
#pragma once

#include <cstddef>
#include <cstdint>

// Creates one folder whose parent exists. False when it could not be created, also when the
// path already exists.
bool fsCreateFolder(const char* path);

// True when path names an existing folder.
bool fsIsFolder(const char* path);

// A file's identity, the same for every spelling of its path and every link to it: volume
// serial and file index on Windows, device and inode elsewhere.
struct FileId {
    std::uint64_t volume;
    std::uint64_t file;
};
inline bool sameFileId(const FileId& a, const FileId& b) {
    return a.volume == b.volume && a.file == b.file;
}

// An open file: a Win32 HANDLE or a POSIX descriptor.
struct FsFile {
    std::intptr_t handle;
};

enum class FsKind : int {
    File = 0,
    Folder = 1,
    Device = 2,  // neither a file on disk nor a folder: a console, a pipe, a device
};

// Facts that every name of one file shows alike, cheap to ask (no identity): the size and the
// last write time (in 100 ns units).
struct FsStamp {
    std::uint64_t size;
    std::int64_t written;
};

// False only when the stamps show two different files. Write times count as alike within two
// seconds, the steps in which FAT keeps them; stamps alike need identities to tell.
inline bool stampsMayMatch(const FsStamp& a, const FsStamp& b) {
    const std::int64_t apart =
        a.written > b.written ? a.written - b.written : b.written - a.written;
    return a.size == b.size && apart <= 20000000;
}

struct FsFileInfo {
    FileId id;
    FsKind kind;
    FsStamp stamp;
    bool readOnly;  // marked read-only (Windows' attribute; no owner's write bit elsewhere)
};

// Opens an existing file for reading. False when it cannot be opened; a folder may open on
// some systems (never on Windows). Never waits for the other end of a pipe or a device: what
// opens is to be asked (fsQueryStamp) before a byte is read, and only an FsKind::File read.
bool fsOpenForReading(const char* path, FsFile* file);

// The kind and, for a file, the stamp and read-only mark of an open file, without its identity
// (a cheap question everywhere). info->id is left as it is.
bool fsQueryStamp(FsFile file, FsFileInfo* info);

// The identity of an open file (info->id). Under Wine this costs about as much as writing a
// small table: ask only where the stamps leave the answer open.
bool fsQueryId(FsFile file, FsFileInfo* info);

enum class FsProbe : int {
    Missing = 0,  // nothing by that name (a link to nothing counts as nothing)
    Found = 1,    // something is there, links followed
    Failed = 2,   // something may be there, but the system cannot tell what
    // The file system says it takes no name that long. (Wine 8 does not say so: it cuts a name
    // of more than 255 bytes of UTF-8 to fit its Linux file systems.)
    NameTooLong = 3,
};

// The kind, stamp and read-only mark of what path names, links followed, asked by its name in
// one call where the system can (Windows' attributes of a file that is no link, stat elsewhere),
// else through a handle opened for questions alone: never for reading or writing, so neither
// another program's lock nor a device can stop or block it. info->id is left as it is.
FsProbe fsQueryStampAt(const char* path, FsFileInfo* info);

// The identity of what path names, links followed, with its kind and stamp, asked as
// fsQueryStampAt asks (through a handle on Windows, so it costs as fsQueryId does): true only
// when it could be told.
bool fsQueryIdAt(const char* path, FsFileInfo* info);

// Reads up to cap bytes into dst and gives the count; 0 at the end of the file. A failure sets
// *failed and gives 0.
std::size_t fsRead(FsFile file, unsigned char* dst, std::size_t cap, bool* failed);

// Moves the reading position of a file opened with fsOpenForReading back to its first byte, so
// that it can be read a second time. False on failure.
bool fsRewind(FsFile file);

// Writes all len bytes of src; false on failure.
bool fsWrite(FsFile file, const unsigned char* src, std::size_t len);

// Closes the file; false when the system reports a failure on closing.
bool fsClose(FsFile file);

// The longest path the seam is given, in bytes of UTF-8 with its NUL: the core's longest, an
// output path (outdir/outdir.h checks that each of its paths fits).
constexpr std::size_t kFsPathSize = 2320;

// A temporary file's name alone, "vandrel-<process>-<n>.tmp": no table's name (tables end in
// _csv.csv), and it tells whose it is.
constexpr std::size_t kTempNameSize = 48;

// A path as the system's own calls take it: UTF-16 on Windows, always in its \\?\ form, sized for
// the longest (an output path, each byte at most one unit, made absolute below a current
// directory of as many again, the \\?\UNC\ prefix and a temporary file's name); the UTF-8 bytes
// elsewhere.
#ifdef _WIN32
using FsNativeChar = wchar_t;
constexpr std::size_t kFsNativePathSize = 2 * kFsPathSize + 8 + kTempNameSize;
#else
using FsNativeChar = char;
constexpr std::size_t kFsNativePathSize = kFsPathSize + kTempNameSize;
#endif

// A new table being written beside its name, kept until it is placed or removed. Both paths are in
// their native form, made once when it is created.
struct FsTemp {
    FsFile file;
    FsNativeChar path[kFsNativePathSize];   // the temporary file itself
    FsNativeChar table[kFsNativePathSize];  // the table it is to replace
};

// Creates and opens a temporary file in the folder the table's path names, for writing and
// fsQueryStamp. Made with exclusive creation under a fresh name: a name already taken (a
// leftover, another running Vandrel's table being written) is passed over and never touched.
// On Windows it deletes itself unless it is placed, so a process ended at any moment but inside
// the one call that renames it leaves nothing. False when it cannot be made (nothing is left
// then).
bool fsCreateTempBeside(const char* path, FsTemp* temp);

enum class FsPlace : int {
    Placed = 0,
    InUse = 1,     // another program holds the table open (after retries for a moment)
    ReadOnly = 2,  // the table is marked read-only
    Failed = 3,
    NotAllowed = 4,  // the user may not replace the table (its permissions, or it is immutable)
    // fsPlaceTempNew alone: not placed, since something may be at the table's name (or the
    // system would not move it so). The temporary file is kept, whole and as safe from a kill
    // as before, for fsReplaceWithTemp or fsRemoveTemp.
    Taken = 5,
    NameTooLong = 6,  // fsPlaceTempNew alone: the file system takes no name that long
};

// Moves the whole temporary file to its table's name in one step that never replaces anything
// there, and closes it; nothing is looked up first, so a new table costs the one lookup of its
// name. On Windows the move goes through the file's own handle, the deletion mark lifted for
// that call alone. Unless Placed or Taken, the temporary file is removed (left only where the
// removal itself failed).
FsPlace fsPlaceTempNew(FsTemp* temp);

// Moves the whole temporary file over its table in one step and closes it: a link at the table's
// name is itself replaced, and the file it leads to is never written. Never copies across
// volumes. On Windows the move goes through the file's own handle, so it is never without one,
// and the file stays marked for deletion but for each rename tried (a held table is tried again
// for a moment). Unless Placed, the old table is untouched and the temporary file is removed (left
// only where the removal itself failed).
FsPlace fsReplaceWithTemp(FsTemp* temp);

// Closes the temporary file and removes it; false when it could not be removed.
bool fsRemoveTemp(FsTemp* temp);
