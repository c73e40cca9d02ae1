#include "outdir/outdir.h"

#include "platform/fs.h"
#include "text/sjis.h"

#include <cstdio>
#include <cstring>

namespace {

// Folders up to this many characters (drive roots such as C: and C:\, or short relative names)
// are left alone: there is nothing sensible to create for them.
constexpr std::size_t kShortFolderChars = 3;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

void stripTrailingSeparators(char* path) {
    std::size_t length = std::strlen(path);
    while (length > 0 && isSeparator(path[length - 1])) {
        // After a lead byte the separator is really the trail byte of a two-byte character.
        if (length >= 2 && isLeadByte(static_cast<unsigned char>(path[length - 2]))) {
            return;
        }
        path[--length] = '\0';
    }
}

int makeFolderChain(const char* path) {
    char copy[kFolderTextSize];
    std::size_t length = 0;
    while (length < sizeof copy && path[length] != '\0') {
        copy[length] = path[length];
        ++length;
    }
    if (length == sizeof copy) {
        // Longer than any folder text a caller may pass: a cut copy would name another folder.
        return 1;
    }
    copy[length] = '\0';

    if (charCount(copy) <= kShortFolderChars) {
        return 0;
    }
    if (fsCreateFolder(copy)) {
        return 0;
    }
    // Create each parent in turn. Whether a prefix could be created does not matter (most of
    // them already exist, some such as a bare drive never can): only the end result counts.
    for (char* p = copy;; p = nextChar(p)) {
        const char here = *p;
        if (here == '\0' || isSeparator(here)) {
            *p = '\0';
            fsCreateFolder(copy);
            *p = here;
            if (here == '\0') {
                break;
            }
        }
    }
    return fsIsFolder(copy) ? 0 : 1;
}

void baseNameOf(const char* path, char (&base)[kBaseNameSize]) {
    const char* rest = path;
    if (rest[0] != '\0' && rest[1] == ':') {
        rest += 2;
    }
    const char* name = rest;
    for (const char* p = rest; *p != '\0'; p += looseCharLength(p)) {
        if (isSeparator(*p)) {
            name = p + 1;
        }
    }
    const char* end = nullptr;
    for (const char* p = name; *p != '\0'; p += looseCharLength(p)) {
        if (*p == '.') {
            end = p;
        }
    }
    std::size_t length = end != nullptr ? static_cast<std::size_t>(end - name) : std::strlen(name);
    // Bytes past kBaseNameMax never survive the cut below, so the copy may stop at the buffer.
    if (length > kBaseNameMax) {
        length = kBaseNameMax;
    }
    std::memcpy(base, name, length);
    base[length] = '\0';
    cutToWholeChars(base, kBaseNameMax);
}

void outputPathFor(const char* folder, const char* inputPath, char (&out)[kOutputPathSize]) {
    char base[kBaseNameSize];
    baseNameOf(inputPath, base);
    std::snprintf(out, sizeof out, "%s\\%s%s", folder, base, kTableSuffix);
}

bool hasNameWindowsWouldChange(const char* folder) {
    const char* name = folder;
    // A space or a dot is never the trail byte of a two-byte character (those are 0x40 or more),
    // so the byte before a separator is a whole character.
    for (const char* p = folder;; p = nextChar(p)) {
        if (*p != '\0' && !isSeparator(*p)) {
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(p - name);
        const bool dots =
            (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.');
        if (length > 0 && !dots && (p[-1] == ' ' || p[-1] == '.')) {
            return true;
        }
        if (*p == '\0') {
            return false;
        }
        name = p + 1;
    }
}
