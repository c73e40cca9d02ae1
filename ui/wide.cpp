// The window's texts in the core's form: UTF-16 as Windows gives it, turned into UTF-8 exactly.
// The other way, UTF-8 into UTF-16, is platform/wide.h's, which the file-system seam shares.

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
