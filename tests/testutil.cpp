#include "tests/testutil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::string makeScratchFolder() {
#ifdef _WIN32
    static unsigned counter = 0;
    char base[MAX_PATH + 1];
    const DWORD n = GetTempPathA(sizeof base, base);
    std::string root(base, n);
    for (;;) {
        char name[64];
        std::snprintf(name, sizeof name, "vandrel-%lu-%u", GetCurrentProcessId(), ++counter);
        std::string path = root + name;
        if (CreateDirectoryA(path.c_str(), nullptr)) {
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
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && wrote;
}

std::string readBytes(const std::string& path, bool* ok) {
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
}

bool fileExists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) {
        std::fclose(f);
    }
    return f != nullptr;
}

bool isFolderOnDisk(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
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
    if (!isFolderOnDisk(path)) {
#ifdef _WIN32
        DeleteFileA(path.c_str());
#else
        ::unlink(path.c_str());
#endif
        return;
    }
    for (const std::string& name : entriesOf(path)) {
        removeTree(joinPath(path, name));
    }
#ifdef _WIN32
    RemoveDirectoryA(path.c_str());
#else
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
