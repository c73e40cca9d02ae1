#include "platform/fs.h"
#include "platform/temp_name.h"
#include "platform/wide.h"

#include <windows.h>
#include <cstddef>
#include <cstring>
#include <cwchar>

namespace {

HANDLE win32Handle(FsFile file) {
    return reinterpret_cast<HANDLE>(file.handle);
}

// ReadFile and WriteFile take a DWORD count.
constexpr std::size_t kLargestTransfer = 1u << 30;

// Room for the longest path the core forms (see kFsNativePathSize).
constexpr std::size_t kWidePathSize = kFsNativePathSize;

bool isSlash(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// A drive path (C:\...) or a share (\\server\share...): absolute, whatever the current directory.
bool isFullyQualified(const wchar_t* path) {
    const bool drive = path[0] != L'\0' && path[1] == L':' && isSlash(path[2]);
    return drive || (isSlash(path[0]) && isSlash(path[1]));
}

// Appends count units of text to out at *at, NUL-terminated; false when they do not fit.
bool append(wchar_t (&out)[kWidePathSize],
            std::size_t* at,
            const wchar_t* text,
            std::size_t count) {
    if (*at + count >= kWidePathSize) {
        return false;
    }
    std::wmemcpy(out + *at, text, count);
    *at += count;
    out[*at] = L'\0';
    return true;
}

// The \\?\ form of a fully qualified path, in which Windows takes every name as it is written:
// "aux.txt" is no device, and "song." and "album.txt " keep their dot and space. It is made from
// the path itself, not by GetFullPathNameW, which would drop them: slashes become backslashes, and
// empty, "." and ".." parts go as Windows resolves them (never above the drive or the share,
// whose server and share names are its root); every other name stays as it is.
bool namespacePath(const wchar_t* path, wchar_t (&out)[kWidePathSize]) {
    std::size_t at = 0;
    const bool share = isSlash(path[0]);
    if (!append(out, &at, L"\\\\?\\", 4) ||
        !(share ? append(out, &at, L"UNC", 3) : append(out, &at, path, 2))) {
        return false;
    }
    std::size_t rootNames = share ? 2 : 0;
    std::size_t root = at;
    for (const wchar_t* p = path + 2;;) {
        while (isSlash(*p)) {
            ++p;
        }
        const wchar_t* name = p;
        while (*p != L'\0' && !isSlash(*p)) {
            ++p;
        }
        const std::size_t length = static_cast<std::size_t>(p - name);
        if (length == 0) {
            break;
        }
        const bool dot =
            rootNames == 0 && name[0] == L'.' && length <= 2 && (length == 1 || name[1] == L'.');
        if (!dot) {
            if (!append(out, &at, L"\\", 1) || !append(out, &at, name, length)) {
                return false;
            }
        } else if (length == 2) {
            while (at > root && out[at - 1] != L'\\') {
                --at;
            }
            at = at > root ? at - 1 : root;
            out[at] = L'\0';
        }
        if (rootNames > 0 && --rootNames == 0) {
            root = at;
        }
    }
    // A drive's root keeps its backslash: "\\?\C:" alone names no folder.
    return share || at > 6 || append(out, &at, L"\\", 1);
}

// The UTF-8 path as the wide functions take it: always the \\?\ form (\\?\UNC\ for a share),
// which also lifts MAX_PATH on every Windows from 7 on. A path in that form (or the \\.\ device
// form) already is taken as it is. A path that is not fully qualified (relative, "\x", "C:x") is
// made absolute against the current directory by GetFullPathNameW first, Windows' own rule; the
// window hands over only absolute paths. False for bytes that are not UTF-8: no file is opened by
// a guess at its name.
bool widePath(const char* path, wchar_t (&out)[kWidePathSize]) {
    wchar_t plain[kWidePathSize];
    if (!wideFromUtf8(path, plain, kWidePathSize)) {
        return false;
    }
    if (std::wcsncmp(plain, L"\\\\?\\", 4) == 0 || std::wcsncmp(plain, L"\\\\.\\", 4) == 0) {
        std::wmemcpy(out, plain, std::wcslen(plain) + 1);
        return true;
    }
    if (isFullyQualified(plain)) {
        return namespacePath(plain, out);
    }
    wchar_t full[kWidePathSize];
    const DWORD length = GetFullPathNameW(plain, kWidePathSize, full, nullptr);
    return length != 0 && length < kWidePathSize && isFullyQualified(full) &&
           namespacePath(full, out);
}

bool stamp(HANDLE h, FsFileInfo* info) {
    // A device (a console, a pipe, a character device) has no stamp or identity to compare.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        info->kind = FsKind::Device;
        info->stamp = FsStamp{0, 0};
        info->readOnly = false;
        return true;
    }
    FILE_BASIC_INFO basic;
    FILE_STANDARD_INFO standard;
    if (GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) == 0 ||
        GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard) == 0) {
        return false;
    }
    info->kind = standard.Directory ? FsKind::Folder : FsKind::File;
    info->stamp.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
    info->stamp.written = basic.LastWriteTime.QuadPart;
    info->readOnly = (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return true;
}

// Marks the file to be deleted when its last handle closes (the handle needs DELETE access), or
// clears the mark. Named by position: the member's name is also a macro of windows.h.
bool markForDeletion(HANDLE h, bool deleted) {
    FILE_DISPOSITION_INFO disposition = {static_cast<BOOLEAN>(deleted ? TRUE : FALSE)};
    return SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) !=
           0;
}

// Nobody else needs the file while it is written: without sharing, no other program opens it, and
// another Vandrel's search for a fresh name passes over it. It is marked at once, so whatever
// ends the process before it is placed, the system deletes it. Writing alone does not grant
// reading the attributes its stamp is taken from.
TempTry createExclusive(FsTemp* temp) {
    HANDLE h = CreateFileW(temp->path, GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE, 0, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? TempTry::Taken
                                                                           : TempTry::Failed;
    }
    if (!markForDeletion(h, true)) {
        CloseHandle(h);
        DeleteFileW(temp->path);
        return TempTry::Failed;
    }
    temp->file.handle = reinterpret_cast<std::intptr_t>(h);
    return TempTry::Made;
}

// The rename's variable-length record: the target's full path follows the fixed part.
union RenameRecord {
    FILE_RENAME_INFO info;
    unsigned char bytes[sizeof(FILE_RENAME_INFO) + kWidePathSize * sizeof(wchar_t)];
};

// Indexers and virus scanners open a new or changed file for a moment: a held table is tried
// again after each of these pauses (half a second in all) before the user is told.
constexpr DWORD kHeldTablePauses[] = {20, 40, 80, 160, 200};

// Why the rename onto table was refused. Windows gives the one refusal for a table marked
// read-only, one another program holds open, and one the user may not delete (Wine gives it for
// any open handle and for an immutable file). Replacing a table deletes it, so the table is opened
// for deleting with every sharing allowed, which measures each: a holder that does not share
// deleting gives a sharing violation, a table the user may not delete access denied. Asking to
// write its attributes too makes an immutable file say so under Wine, which grants DELETE on it.
// A table that opens so is held by a program that shares deleting (or runs from it): tried again.
FsPlace refusedBecause(const wchar_t* table) {
    const DWORD attributes = GetFileAttributesW(table);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return FsPlace::InUse;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FsPlace::Failed;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return FsPlace::ReadOnly;
    }
    HANDLE h = CreateFileW(table, DELETE | FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return FsPlace::InUse;
    }
    return GetLastError() == ERROR_ACCESS_DENIED ? FsPlace::NotAllowed : FsPlace::InUse;
}

// Fills record with the rename of a temporary file to table; gives the record's size.
DWORD renameRecord(const wchar_t* table, bool replace, RenameRecord* record) {
    const std::size_t length = std::wcslen(table);
    record->info.ReplaceIfExists = replace ? TRUE : FALSE;
    record->info.RootDirectory = nullptr;
    record->info.FileNameLength = static_cast<DWORD>(length * sizeof(wchar_t));
    std::memcpy(record->bytes + offsetof(FILE_RENAME_INFO, FileName), table,
                (length + 1) * sizeof(wchar_t));
    return static_cast<DWORD>(offsetof(FILE_RENAME_INFO, FileName) +
                              (length + 1) * sizeof(wchar_t));
}

// One rename of the temporary file h as record says, closing it once moved. The mark goes only
// for the rename itself: the table placed is to stay, and a file not moved is marked again at
// once, so a process ended while it waits for a holder leaves nothing. Through its own handle: no
// moment between closing and moving leaves it without one. No copy either way: beside the table
// a rename never crosses a volume. On failure *error is the rename's error, or 0 when the mark
// could not be lifted or set again.
bool renameTemp(HANDLE h, RenameRecord* record, DWORD size, DWORD* error) {
    *error = 0;
    if (!markForDeletion(h, false)) {
        return false;
    }
    if (SetFileInformationByHandle(h, FileRenameInfo, &record->info, size) != 0) {
        CloseHandle(h);
        return true;
    }
    const DWORD refusal = GetLastError();
    if (markForDeletion(h, true)) {
        *error = refusal;
    }
    return false;
}

// Opens what path names, links followed, for questions alone (its stamp, its identity).
FsProbe openToAsk(const char* path, FsFile* file) {
    wchar_t wide[kWidePathSize];
    if (!widePath(path, wide)) {
        return FsProbe::Failed;
    }
    // Attributes alone: no share mode of another program's handle stands in the way.
    HANDLE h = CreateFileW(wide, FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    file->handle = reinterpret_cast<std::intptr_t>(h);
    if (h != INVALID_HANDLE_VALUE) {
        return FsProbe::Found;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return FsProbe::Missing;
    }
    return error == ERROR_FILENAME_EXCED_RANGE ? FsProbe::NameTooLong : FsProbe::Failed;
}

}  // namespace

bool fsCreateFolder(const char* path) {
    wchar_t wide[kWidePathSize];
    return widePath(path, wide) && CreateDirectoryW(wide, nullptr) != 0;
}

bool fsIsFolder(const char* path) {
    wchar_t wide[kWidePathSize];
    if (!widePath(path, wide)) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Shares reading, writing and deleting: another program may go on with the file as it likes,
// Vandrel only reads it. Opening a device or a pipe does not wait (under Wine neither does a
// FIFO); GetFileType then tells it from a file.
bool fsOpenForReading(const char* path, FsFile* file) {
    wchar_t wide[kWidePathSize];
    HANDLE h = INVALID_HANDLE_VALUE;
    if (widePath(path, wide)) {
        h = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                        nullptr);
    }
    file->handle = reinterpret_cast<std::intptr_t>(h);
    return h != INVALID_HANDLE_VALUE;
}

bool fsQueryStamp(FsFile file, FsFileInfo* info) {
    return stamp(win32Handle(file), info);
}

bool fsQueryId(FsFile file, FsFileInfo* info) {
    if (!stamp(win32Handle(file), info)) {
        return false;
    }
    if (info->kind == FsKind::Device) {
        info->id = FileId{0, 0};
        return true;
    }
    // Of the documented ways to a file's identity this one is there on every Windows, and
    // works on a mount without a drive letter under Wine (where GetVolumeInformationByHandleW
    // fails). Its 64-bit index is unique on NTFS and FAT; where a file system promises less,
    // two files can only look like one, which refuses a table and never loses one.
    BY_HANDLE_FILE_INFORMATION about;
    if (GetFileInformationByHandle(win32Handle(file), &about) == 0) {
        return false;
    }
    info->id.volume = about.dwVolumeSerialNumber;
    info->id.file = (static_cast<std::uint64_t>(about.nFileIndexHigh) << 32) | about.nFileIndexLow;
    return true;
}

FsProbe fsQueryStampAt(const char* path, FsFileInfo* info) {
    wchar_t wide[kWidePathSize];
    if (!widePath(path, wide)) {
        return FsProbe::Failed;
    }
    // The attributes, the size and the write time, by name: no handle to open and close. A
    // reparse point (a link) describes itself, not the file it leads to, and what the call
    // cannot describe (a device, a FIFO under Wine) refuses it: both are asked through a handle.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExW(wide, GetFileExInfoStandard, &data) != 0) {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            info->kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FsKind::Folder
                                                                                 : FsKind::File;
            info->stamp.size =
                (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            info->stamp.written = static_cast<std::int64_t>(
                (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                data.ftLastWriteTime.dwLowDateTime);
            info->readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
            return FsProbe::Found;
        }
    } else {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return FsProbe::Missing;
        }
        if (error == ERROR_FILENAME_EXCED_RANGE) {
            return FsProbe::NameTooLong;
        }
    }
    FsFile file;
    const FsProbe found = openToAsk(path, &file);
    if (found == FsProbe::Found) {
        const bool told = stamp(win32Handle(file), info);
        CloseHandle(win32Handle(file));
        return told ? FsProbe::Found : FsProbe::Failed;
    }
    return found;
}

bool fsQueryIdAt(const char* path, FsFileInfo* info) {
    FsFile file;
    if (openToAsk(path, &file) != FsProbe::Found) {
        return false;
    }
    const bool told = fsQueryId(file, info);
    CloseHandle(win32Handle(file));
    return told;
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

bool fsCreateTempBeside(const char* path, FsTemp* temp) {
    // The rename takes the table's full path, its \\?\ form; the temporary file goes into the
    // same folder, after the last backslash of that form.
    if (!widePath(path, temp->table)) {
        return false;
    }
    std::size_t folder = 0;
    for (std::size_t i = 0; temp->table[i] != L'\0'; ++i) {
        temp->path[i] = temp->table[i];
        if (temp->table[i] == L'\\') {
            folder = i + 1;
        }
    }
    temp->path[folder] = L'\0';
    if (folder + kTempNameSize > kWidePathSize) {
        return false;
    }
    return createUnderFreshName(temp, temp->path + folder,
                                static_cast<unsigned long>(GetCurrentProcessId()), createExclusive);
}

FsPlace fsPlaceTempNew(FsTemp* temp) {
    RenameRecord record;
    const DWORD size = renameRecord(temp->table, false, &record);
    DWORD error = 0;
    if (renameTemp(win32Handle(temp->file), &record, size, &error)) {
        return FsPlace::Placed;
    }
    // A name taken comes back as ERROR_ALREADY_EXISTS; any other refusal is left to the question
    // of what is there, as one that replaces would meet it.
    if (error == 0 || error == ERROR_FILENAME_EXCED_RANGE) {
        fsRemoveTemp(temp);
        return error == 0 ? FsPlace::Failed : FsPlace::NameTooLong;
    }
    return FsPlace::Taken;
}

FsPlace fsReplaceWithTemp(FsTemp* temp) {
    RenameRecord record;
    const DWORD size = renameRecord(temp->table, true, &record);
    constexpr std::size_t pauses = sizeof kHeldTablePauses / sizeof kHeldTablePauses[0];
    FsPlace why = FsPlace::Failed;
    for (std::size_t pause = 0;; ++pause) {
        DWORD error = 0;
        if (renameTemp(win32Handle(temp->file), &record, size, &error)) {
            return FsPlace::Placed;
        }
        const bool refused = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                             error == ERROR_ACCESS_DENIED;
        why = refused ? refusedBecause(temp->table) : FsPlace::Failed;
        if (why != FsPlace::InUse || pause == pauses) {
            break;
        }
        Sleep(kHeldTablePauses[pause]);
    }
    fsRemoveTemp(temp);
    return why;
}

bool fsRemoveTemp(FsTemp* temp) {
    // Marked, its last handle takes it along; unmarked, it goes by its name once closed.
    HANDLE h = win32Handle(temp->file);
    const bool marked = markForDeletion(h, true);
    const bool closed = CloseHandle(h) != 0;
    return (marked && closed) || DeleteFileW(temp->path) != 0;
}
