// The few questions the portable core asks of the file system, answered by a Win32 side
// (fs_win32.cpp) and a POSIX side (fs_posix.cpp). Paths are byte strings in the system's
// narrow encoding (code page 932 on Japanese Windows).
#pragma once

#include <cstddef>
#include <cstdint>

// Creates one folder whose parent exists. False when it could not be created, also when the
// path already exists.
bool fsCreateFolder(const char* path);

// True when path names an existing folder.
bool fsIsFolder(const char* path);

// A file's identity, the same for every spelling of its path: volume and file index on Windows,
// device and inode elsewhere.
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
    Device = 2,  // neither a file on disk nor a folder; it has no identity to compare
};

// What one query of an open file tells: its kind and, for a File or a Folder, id.file. The
// volume is known at once where the same query tells it (POSIX); on Windows it takes a second,
// much slower question (fsQueryVolume), asked only when two file indexes agree or an identity
// must be kept.
struct FsFileInfo {
    FileId id;
    FsKind kind;
};

// Opens an existing file for reading. False when it cannot be opened; a folder may open on
// some systems (never on Windows).
bool fsOpenForReading(const char* path, FsFile* file);

// Opens path for writing, creating the file when it is missing and never emptying it.
// *created tells whether this call created it. False when it cannot be opened (nothing created).
bool fsOpenForWriting(const char* path, FsFile* file, bool* created);

// The kind and file index of an open file, in one query. False when the system cannot tell.
bool fsQueryOpenFile(FsFile file, FsFileInfo* info);

// Completes info (from fsQueryOpenFile of the same file) with its volume. False when the
// system cannot tell.
bool fsQueryVolume(FsFile file, FsFileInfo* info);

// Empties a file (FsKind::File) just opened for writing, before anything was written to it.
// False on failure.
bool fsEmptyOpenFile(FsFile file);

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

// Removes a file (never a folder); false when it could not be removed.
bool fsRemoveFile(const char* path);
