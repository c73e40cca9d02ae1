// Where tag tables go: the output folder text, the folder chain, the output file names.
// Paths are UTF-8 strings on every platform; each rule works on whole characters, and a
// character's width is the bytes code page 932 gives it (see text/utf8.h), so a path that
// Shift-JIS spells gets the results its Shift-JIS bytes would.
#pragma once

#include "platform/fs.h"

#include <cstddef>

// Every table's name ends in this, so no table is ever named like the track list it came from.
constexpr char kTableSuffix[] = "_csv.csv";

// The longest folder text that comes from the window's field, in UTF-16 units as Windows counts
// them.
constexpr std::size_t kFolderTextMax = 515;
// The widest base name baseNameOf keeps, in code page 932 bytes (a character it lacks counts 2).
constexpr std::size_t kBaseNameMax = 255;

// A UTF-16 unit, or a byte of width, takes at most this many bytes of UTF-8 (a surrogate pair,
// two units, takes four; a character of width 2 at most four).
constexpr std::size_t kUtf8PerUnit = 3;

// Buffers, each named for what it holds and sized for its longest text and the NUL: wide ones
// in UTF-16 units, the others in bytes of UTF-8.
constexpr std::size_t kFolderWideSize = kFolderTextMax + 1;
constexpr std::size_t kFolderPathSize = kFolderTextMax * kUtf8PerUnit + 1;
constexpr std::size_t kBaseNameSize = kBaseNameMax * kUtf8PerUnit + 1;
constexpr std::size_t kOutputPathSize =  // folder, backslash, base name, suffix
    (kFolderPathSize - 1) + 1 + (kBaseNameSize - 1) + (sizeof kTableSuffix - 1) + 1;
// Every path the core forms is one the file-system seam takes.
static_assert(kOutputPathSize <= kFsPathSize && kFolderPathSize <= kFsPathSize,
              "the file-system seam must take every path the core forms");

// Removes the spaces (U+0020) at the start and at the end of the whole folder text in place, as
// the shell's address bar does with what is typed into it.
void stripOuterSpaces(char* text);

// True for a folder text of three characters or fewer (a drive such as C: or C:\, or a short
// relative name): makeFolderChain creates nothing for it.
bool isShortFolderText(const char* folder);

// Removes trailing backslashes and slashes in place, keeping one that follows a character whose
// code page 932 form ends in a lead byte (that byte and the separator were one character).
void stripTrailingSeparators(char* path);

// Creates the folder with its missing parents. 0 when the path has three characters or fewer
// (nothing is created) or names an existing folder afterwards; 1 otherwise, also for a path
// longer than kFolderPathSize - 1 bytes, which is refused untouched.
int makeFolderChain(const char* path);

// The file name of path without its extension, cut to whole characters at most kBaseNameMax
// wide.
void baseNameOf(const char* path, char (&base)[kBaseNameSize]);

// folder + "\" + base name of inputPath + kTableSuffix; whole for any folder of at most
// kFolderPathSize - 1 bytes.
void outputPathFor(const char* folder, const char* inputPath, char (&out)[kOutputPathSize]);

// True when a name in the folder text ends in a space or a dot ("." and ".." themselves
// aside): Windows drops those when it makes or opens the folder, so the folder would be
// another one than the text says.
bool hasNameWindowsWouldChange(const char* folder);

// True when name (a file or folder name) is one that programs opening plain paths take for a
// device on the Windows versions Vandrel runs on, whatever folder it is in: its part before the
// first dot, trailing spaces ignored, is CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9 (also with
// the digits ¹, ² and ³), CONIN$ or CONOUT$, in any case. "aux.txt" and "COM1 .log" are such names,
// "aux_csv.csv" and "COM10" are not.
bool isDeviceName(const char* name);

// Copies the first name in the folder text that isDeviceName takes for a device into name and
// gives true; false, with name empty, when there is none.
bool findDeviceName(const char* folder, char (&name)[kFolderPathSize]);
