#include "platform/fs.h"

#include <io.h>
#include <windows.h>

namespace {

bool openFileInfo(std::FILE* f, BY_HANDLE_FILE_INFORMATION* info) {
    const intptr_t h = _get_osfhandle(_fileno(f));
    if (h == -1) {
        return false;
    }
    return GetFileInformationByHandle(reinterpret_cast<HANDLE>(h), info) != 0;
}

}  // namespace

bool fsCreateFolder(const char* path) {
    return CreateDirectoryA(path, nullptr) != 0;
}

bool fsIsFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool fsIsOpenFolder(std::FILE* f) {
    BY_HANDLE_FILE_INFORMATION info;
    return openFileInfo(f, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool fsSameFile(std::FILE* f, const char* path) {
    BY_HANDLE_FILE_INFORMATION open;
    if (!openFileInfo(f, &open)) {
        return false;
    }
    // No access rights are asked for: the handle only reads the file's identity, and it shares
    // everything so the input that is already open does not get in its way.
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION named;
    const bool ok = GetFileInformationByHandle(h, &named) != 0;
    CloseHandle(h);
    return ok && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
           open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
}
