// Windows only: the program's one exact conversion each way between its UTF-8 texts and paths
// and the UTF-16 of the wide calls and the window, shared by the file-system seam, the window,
// the tests and the benchmarks.
#pragma once

#include <cstddef>

// Writes the UTF-16 form of the NUL-terminated UTF-8 text into out (size units, NUL included).
// Exact: bytes that are not UTF-8 are refused, never replaced by U+FFFD, so no file is opened by
// a guess at its name. False, with out empty, when they are refused or the text does not fit.
bool wideFromUtf8(const char* text, wchar_t* out, std::size_t size);

// What became of a UTF-16 text turned into UTF-8.
enum class ExactText { Ok, TooLong, Unreadable };

// Writes the UTF-8 form of wide (NUL-terminated) into out (size bytes, NUL included): TooLong
// when it does not fit, Unreadable when wide is no UTF-16 text (a lone surrogate, which no
// character and so no UTF-8 spells); out is empty unless Ok.
ExactText utf8FromWide(const wchar_t* wide, char* out, std::size_t size);
