// The status line: the output path of the file being converted. A batch puts every path into it
// before converting the file, but no one reads a thousand paths a second, and painting each one
// costs more than writing a small table: painting is held back to a few times a second, and the
// line is painted whenever a box opens and when the batch ends.
#pragma once

#include <windows.h>

// Puts text (UTF-8, an output path) into the status line of dialog at once; paints it when the last
// painting is kStatusPaintMs or more ago, else leaves it unpainted until then or paintStatusLine.
void setStatusLine(HWND dialog, const char* text);

// Paints the status line now if its painting was held back; otherwise does nothing.
void paintStatusLine();

constexpr DWORD kStatusPaintMs = 250;
