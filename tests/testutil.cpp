#include "tests/testutil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32
namespace {

class CodePageCheck : public ::testing::Environment {
public:
    void SetUp() override {
        // A fatal failure here skips every test and fails the run with this one message.
        ASSERT_EQ(GetACP(), 932u) << "run under a Japanese locale (LANG=ja_JP.UTF-8 for Wine)";
    }
};

const ::testing::Environment* const codePageCheck =
    ::testing::AddGlobalTestEnvironment(new CodePageCheck);

// The \\?\ form lifts the 260-character limit on Windows; Wine takes it too.
void removeWideTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(path.c_str())) {
            RemoveDirectoryW(path.c_str());  // a link to a folder
        }
        return;
    }
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") {
                removeWideTree(path + L"\\" + name);
            }
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace
#endif

#ifdef _WIN32
std::wstring widePath(const std::string& path) {
    std::wstring wide(path.size() + 1, L'\0');
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) - 1 : 0);
    // Real Windows takes a long path only in its \\?\ form (Wine takes either).
    if (wide.size() >= 240 && wide[1] == L':' && wide[2] == L'\\' &&
        wide.find(L'/') == std::wstring::npos) {
        wide = L"\\\\?\\" + wide;
    }
    return wide;
}

std::string utf8Path(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string path(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &path[0], n, nullptr, nullptr);
    path.resize(n > 0 ? static_cast<std::size_t>(n) - 1 : 0);
    return path;
}

bool writeBytesW(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return CloseHandle(file) && ok && written == bytes.size();
}

std::string readBytesW(const std::wstring& path, bool* ok) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ok != nullptr) {
        *ok = file != INVALID_HANDLE_VALUE;
    }
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) {
        bytes.append(buffer, n);
    }
    CloseHandle(file);
    return bytes;
}
#endif

ScratchFolder::~ScratchFolder() {
    removeTree(path);
}

std::string ScratchFolder::at(const std::string& name) const {
    return joinPath(path, name);
}

std::string currentDirectory() {
#ifdef _WIN32
    wchar_t path[4096] = {};
    const DWORD n = GetCurrentDirectoryW(4096, path);
    return n > 0 && n < 4096 ? utf8Path(path) : std::string();
#else
    char path[4096] = {};
    return ::getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string();
#endif
}

CurrentDirectoryScope::CurrentDirectoryScope(const std::string& path)
#ifdef _WIN32
    : entered(SetCurrentDirectoryW(widePath(path).c_str()) != FALSE) {
#else
    : entered(::chdir(path.c_str()) == 0) {
#endif
}

CurrentDirectoryScope::~CurrentDirectoryScope() {
#ifdef _WIN32
    SetCurrentDirectoryW(widePath(saved).c_str());
#else
    if (::chdir(saved.c_str()) != 0) {
        std::perror("chdir back");
    }
#endif
}

std::string makeScratchFolder() {
#ifdef _WIN32
    static unsigned counter = 0;
    wchar_t base[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, base);
    const std::string root = utf8Path(std::wstring(base, n));
    for (;;) {
        char name[64];
        std::snprintf(name, sizeof name, "vandrel-%lu-%u", GetCurrentProcessId(), ++counter);
        std::string path = root + name;
        if (CreateDirectoryW(widePath(path).c_str(), nullptr)) {
            return path;
        }
    }
#else
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vandrel-XXXXXX";
    char* made = mkdtemp(&pattern[0]);
    return made ? std::string(made) : std::string();
#endif
}

std::string joinPath(const std::string& a, const std::string& b) {
    return a + kSep + b;
}

bool writeBytes(const std::string& path, const std::string& bytes) {
#ifdef _WIN32
    return writeBytesW(widePath(path), bytes);
#else
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && wrote;
#endif
}

std::string readBytes(const std::string& path, bool* ok) {
#ifdef _WIN32
    return readBytesW(widePath(path), ok);
#else
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (ok != nullptr) {
        *ok = f != nullptr;
    }
    if (f == nullptr) {
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
    }
    std::fclose(f);
    return out;
#endif
}

std::string immutableTableFixture() {
    const char* fixture = std::getenv("VANDREL_IMMUTABLE_TABLE");
    return fixture != nullptr && fileExists(joinPath(fixture, "made")) ? fixture : "";
}

bool fileExists(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) {
        std::fclose(f);
    }
    return f != nullptr;
#endif
}

bool makeFolder(const std::string& path) {
#ifdef _WIN32
    return CreateDirectoryW(widePath(path).c_str(), nullptr) != 0;
#else
    return mkdir(path.c_str(), 0777) == 0;
#endif
}

bool makeLink(LinkKind kind, const std::string& target, const std::string& name) {
#ifdef _WIN32
    if (kind == LinkKind::Hard) {
        return CreateHardLinkW(widePath(name).c_str(), widePath(target).c_str(), nullptr) != 0;
    }
    return CreateSymbolicLinkW(widePath(name).c_str(), widePath(target).c_str(), 0) != 0;
#else
    return kind == LinkKind::Hard ? link(target.c_str(), name.c_str()) == 0
                                  : symlink(target.c_str(), name.c_str()) == 0;
#endif
}

bool isFolderOnDisk(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((widePath(folder) + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.push_back(utf8Path(found.cFileName));
    } while (FindNextFileW(h, &found));
    FindClose(h);
#else
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        names.push_back(entry->d_name);
    }
    ::closedir(dir);
#endif
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return n == "." || n == ".."; }),
                names.end());
    std::sort(names.begin(), names.end());
    return names;
}

void removeTree(const std::string& path) {
#ifdef _WIN32
    const std::wstring wide = widePath(path);
    if (wide.size() > 2 && wide[1] == L':' && wide.size() < 240) {
        removeWideTree(L"\\\\?\\" + wide);
    } else if (!wide.empty()) {
        removeWideTree(wide);
    }
#else
    // A link is removed itself, never followed.
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        ::unlink(path.c_str());
        return;
    }
    for (const std::string& name : entriesOf(path)) {
        removeTree(joinPath(path, name));
    }
    ::rmdir(path.c_str());
#endif
}

std::string showBytes(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}
