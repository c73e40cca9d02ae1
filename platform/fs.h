// The few questions the portable core asks of the file system, answered by a Win32 side
// (fs_win32.cpp) and a POSIX side (fs_posix.cpp). Paths are byte strings in the system's
// narrow encoding (code page 932 on Japanese Windows).
#pragma once

#include <cstdio>

// Creates one folder whose parent exists. False when it could not be created, also when the
// path already exists.
bool fsCreateFolder(const char* path);

// True when path names an existing folder.
bool fsIsFolder(const char* path);

// True when the open stream f is a folder rather than a file.
bool fsIsOpenFolder(std::FILE* f);

// True when path names the very file that is open as f, however the path is spelt (judged by
// file identity: volume and file index on Windows, device and inode elsewhere). False when path
// names nothing or something else.
bool fsSameFile(std::FILE* f, const char* path);
