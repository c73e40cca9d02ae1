// The window's two forms of text: UTF-16 as Windows gives and takes it, UTF-8 as the core does.

#include "ui/ui.h"

ExactText utf8FromWide(const wchar_t* wide, char* out, std::size_t size) {
    // Without the flag a lone surrogate would become U+FFFD: a name that no file has.
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, out, static_cast<int>(size),
                            nullptr, nullptr) == 0) {
        out[0] = '\0';
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ExactText::TooLong
                                                           : ExactText::Unreadable;
    }
    return ExactText::Ok;
}

void wideFromUtf8(const char* text, wchar_t* out, std::size_t size) {
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, out, static_cast<int>(size)) == 0) {
        out[0] = L'\0';
    }
}
