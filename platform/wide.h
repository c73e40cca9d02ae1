// Windows only: the one conversion of the program's UTF-8 texts and paths into the UTF-16 that
// the wide calls take, shared by the file-system seam and the window.
#pragma once

#include <cstddef>

// Writes the UTF-16 form of the NUL-terminated UTF-8 text into out (size units, NUL included).
// Exact: bytes that are not UTF-8 are refused, never replaced by U+FFFD, so no file is opened by
// a guess at its name. False, with out empty, when they are refused or the text does not fit.
bool wideFromUtf8(const char* text, wchar_t* out, std::size_t size);
