#include "outdir/outdir.h"

#include "platform/fs.h"
#include "text/utf8.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Separators, the colon, the dot and the space are ASCII, and in UTF-8 an ASCII byte is always a
// character of its own, never part of another: a byte search finds them where a walk over the
// characters would.

namespace {

// Folders up to this many characters (drive roots such as C: and C:\, or short relative names)
// are left alone: there is nothing sensible to create for them.
constexpr std::size_t kShortFolderChars = 3;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when the length bytes at text are word (upper case ASCII), in any case.
bool isWord(const char* text, std::size_t length, const char* word) {
    std::size_t i = 0;
    while (i < length && word[i] != '\0' && asciiUpper(text[i]) == word[i]) {
        ++i;
    }
    return i == length && word[i] == '\0';
}

// The digits COM and LPT take: 0 to 9, and the superscripts ¹, ² and ³ (C2 B9, C2 B2 and C2 B3
// in UTF-8), which Windows counts as digits too.
bool isPortDigit(const char* text, std::size_t length) {
    if (length == 1) {
        return text[0] >= '0' && text[0] <= '9';
    }
    return length == 2 && text[0] == '\xC2' &&
           (text[1] == '\xB9' || text[1] == '\xB2' || text[1] == '\xB3');
}

// isDeviceName over the length bytes of one name.
bool isDeviceStem(const char* name, std::size_t length) {
    std::size_t stem = 0;
    while (stem < length && name[stem] != '.') {
        ++stem;
    }
    while (stem > 0 && name[stem - 1] == ' ') {
        --stem;
    }
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (isWord(name, stem, device)) {
            return true;
        }
    }
    return stem > 3 && (isWord(name, 3, "COM") || isWord(name, 3, "LPT")) &&
           isPortDigit(name + 3, stem - 3);
}

}  // namespace

void stripTrailingSeparators(char* path) {
    const std::size_t length = std::strlen(path);
    std::size_t run = length;  // where the trailing separators begin
    while (run > 0 && isSeparator(path[run - 1])) {
        --run;
    }
    if (run == length) {
        return;
    }
    // In Shift-JIS a separator after a character that ends in a lead byte is read as that
    // byte's partner: the first separator stays with such a character, the rest go.
    std::uint32_t before = kNotUtf8;
    for (const char* p = path; p < path + run;) {
        const PathChar c = pathCharAt(p);
        before = c.codePoint;
        p += c.length;
    }
    path[run > 0 && endsInLeadByte(before) ? run + 1 : run] = '\0';
}

void stripOuterSpaces(char* text) {
    std::size_t start = 0;
    while (text[start] == ' ') {
        ++start;
    }
    std::size_t end = std::strlen(text);
    while (end > start && text[end - 1] == ' ') {
        --end;
    }
    std::memmove(text, text + start, end - start);
    text[end - start] = '\0';
}

bool isShortFolderText(const char* folder) {
    return pathCharCount(folder) <= kShortFolderChars;
}

int makeFolderChain(const char* path) {
    char copy[kFolderPathSize];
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

    if (isShortFolderText(copy)) {
        return 0;
    }
    if (fsCreateFolder(copy)) {
        return 0;
    }
    // Create each parent in turn. Whether a prefix could be created does not matter (most of
    // them already exist, some such as a bare drive never can): only the end result counts.
    for (char* p = copy;; ++p) {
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
    // A drive prefix is two bytes in Shift-JIS, the second a colon: a character one byte wide
    // and the colon.
    if (rest[0] != '\0') {
        const PathChar first = pathCharAt(rest);
        if (shiftJisWidth(first.codePoint) == 1 && rest[first.length] == ':') {
            rest += first.length + 1;
        }
    }
    const char* name = rest;
    for (const char* p = rest; *p != '\0'; ++p) {
        if (isSeparator(*p)) {
            name = p + 1;
        }
    }
    const char* dot = std::strrchr(name, '.');
    const std::size_t whole =
        dot != nullptr ? static_cast<std::size_t>(dot - name) : std::strlen(name);
    const std::size_t length = widthLength(name, whole, kBaseNameMax);
    std::memcpy(base, name, length);
    base[length] = '\0';
}

void outputPathFor(const char* folder, const char* inputPath, char (&out)[kOutputPathSize]) {
    char base[kBaseNameSize];
    baseNameOf(inputPath, base);
    std::snprintf(out, sizeof out, "%s\\%s%s", folder, base, kTableSuffix);
}

bool hasNameWindowsWouldChange(const char* folder) {
    const char* name = folder;
    for (const char* p = folder;; ++p) {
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

bool isDeviceName(const char* name) {
    return isDeviceStem(name, std::strlen(name));
}

bool findDeviceName(const char* folder, char (&name)[kFolderPathSize]) {
    name[0] = '\0';
    const char* start = folder;
    for (const char* p = folder;; ++p) {
        if (*p != '\0' && !isSeparator(*p)) {
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(p - start);
        if (isDeviceStem(start, length) && length < sizeof name) {
            std::memcpy(name, start, length);
            name[length] = '\0';
            return true;
        }
        if (*p == '\0') {
            return false;
        }
        start = p + 1;
    }
}
