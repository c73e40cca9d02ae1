#include "platform/fs.h"

#include <windows.h>
#include <winternl.h>

namespace {

// The file index of an open file (the nFileIndexHigh and nFileIndexLow of
// GetFileInformationByHandle), as NtQueryInformationFile gives it.
struct FileIndex {
    LARGE_INTEGER indexNumber;
};
const auto kFileInternalInformation = static_cast<FILE_INFORMATION_CLASS>(6);

HANDLE win32Handle(FsFile file) {
    return reinterpret_cast<HANDLE>(file.handle);
}

// ReadFile and WriteFile take a DWORD count.
constexpr std::size_t kLargestTransfer = 1u << 30;

}  // namespace

bool fsCreateFolder(const char* path) {
    return CreateDirectoryA(path, nullptr) != 0;
}

bool fsIsFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Both opens share reading and writing, as the C runtime's fopen does: an output that turns out
// to be the input itself must still open, so that its identity can be read and it refused.
bool fsOpenForReading(const char* path, FsFile* file) {
    HANDLE h =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    file->handle = reinterpret_cast<std::intptr_t>(h);
    return h != INVALID_HANDLE_VALUE;
}

bool fsOpenForWriting(const char* path, FsFile* file, bool* created) {
    // Writing alone does not grant reading the attributes the identity query needs.
    HANDLE h =
        CreateFileA(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    *created = h != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS;
    file->handle = reinterpret_cast<std::intptr_t>(h);
    return h != INVALID_HANDLE_VALUE;
}

bool fsQueryOpenFile(FsFile file, FsFileInfo* info) {
    // A device (a console, a pipe, a character device) has no identity to compare.
    if (GetFileType(win32Handle(file)) != FILE_TYPE_DISK) {
        info->id = FileId{0, 0};
        info->kind = FsKind::Device;
        return true;
    }
    // The file index alone: GetFileInformationByHandle would also ask for the volume, which is
    // far slower on some systems and needed only when two indexes agree. The file functions
    // open no folder without FILE_FLAG_BACKUP_SEMANTICS, so what is open here is a file.
    FileIndex internal;
    IO_STATUS_BLOCK status;
    if (NtQueryInformationFile(win32Handle(file), &status, &internal, sizeof internal,
                               kFileInternalInformation) < 0) {
        return false;
    }
    info->id.volume = 0;
    info->id.file = static_cast<std::uint64_t>(internal.indexNumber.QuadPart);
    info->kind = FsKind::File;
    return true;
}

bool fsQueryVolume(FsFile file, FsFileInfo* info) {
    DWORD serial = 0;
    if (GetVolumeInformationByHandleW(win32Handle(file), nullptr, 0, &serial, nullptr, nullptr,
                                      nullptr, 0) == 0) {
        return false;
    }
    info->id.volume = serial;
    return true;
}

bool fsEmptyOpenFile(FsFile file) {
    // A new handle stands at the start, so the end is set there.
    return SetEndOfFile(win32Handle(file)) != 0;
}

std::size_t fsRead(FsFile file, unsigned char* dst, std::size_t cap, bool* failed) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(cap < kLargestTransfer ? cap : kLargestTransfer);
    if (ReadFile(win32Handle(file), dst, want, &got, nullptr) == 0) {
        *failed = true;
        return 0;
    }
    return got;
}

bool fsRewind(FsFile file) {
    LARGE_INTEGER start = {};
    return SetFilePointerEx(win32Handle(file), start, nullptr, FILE_BEGIN) != 0;
}

bool fsWrite(FsFile file, const unsigned char* src, std::size_t len) {
    while (len > 0) {
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(len < kLargestTransfer ? len : kLargestTransfer);
        if (WriteFile(win32Handle(file), src, want, &put, nullptr) == 0 || put == 0) {
            return false;
        }
        src += put;
        len -= put;
    }
    return true;
}

bool fsClose(FsFile file) {
    return CloseHandle(win32Handle(file)) != 0;
}

bool fsRemoveFile(const char* path) {
    return DeleteFileA(path) != 0;
}
