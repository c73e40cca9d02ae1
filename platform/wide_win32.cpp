#include "platform/wide.h"

#include <windows.h>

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
