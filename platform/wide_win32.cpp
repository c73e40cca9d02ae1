/*
 * Converts NUL-terminated text between UTF-8 and UTF-16 into the caller's buffer, failing on
 * malformed input rather than substituting characters.
 */
#include "platform/wide.h"

#include <windows.h>

// The length -1 includes the terminator, so "abc" needs a size of 4.
bool wideFromUtf8(const char* text, wchar_t* out, std::size_t size) {
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, out, static_cast<int>(size)) ==
        0) {
        if (size > 0) {
            out[0] = L'\0';
        }
        return false;
    }
    return true;
}

ExactText utf8FromWide(const wchar_t* wide, char* out, std::size_t size) {
    // Without the flag a lone surrogate would become U+FFFD: a name that no file has.
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, out, static_cast<int>(size),
                            nullptr, nullptr) == 0) {
        if (size > 0) {
            out[0] = '\0';
        }
        // Read before any other Windows call can replace the error code.
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ExactText::TooLong
                                                           : ExactText::Unreadable;
    }
    return ExactText::Ok;
}
