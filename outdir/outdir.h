// Where tag tables go: the output folder text, the folder chain, the output file names.
// Paths are Shift-JIS byte strings; the folder text is at most kFolderTextMax bytes.
#pragma once

#include <cstddef>

// Every table's name ends in this, so no table is ever named like the track list it came from.
constexpr char kTableSuffix[] = "_csv.csv";

// The longest texts, in bytes without the NUL.
constexpr std::size_t kFolderTextMax = 260;   // the folder field's text (MAX_PATH)
constexpr std::size_t kDroppedPathMax = 515;  // a dropped file's path; longer ones are refused
constexpr std::size_t kBaseNameMax = 255;     // a base name as baseNameOf keeps it
constexpr std::size_t kOutputPathMax =        // folder, backslash, base name, suffix
    kFolderTextMax + 1 + kBaseNameMax + (sizeof kTableSuffix - 1);

// Buffers, each named for what it holds and sized for its longest text and the NUL.
constexpr std::size_t kFolderTextSize = kFolderTextMax + 1;
constexpr std::size_t kDroppedPathSize = kDroppedPathMax + 1;  // also the drop's query limit
constexpr std::size_t kBaseNameSize = kBaseNameMax + 1;
constexpr std::size_t kOutputPathSize = kOutputPathMax + 1;

// Removes trailing backslashes and slashes in place, keeping one that follows a lead byte.
void stripTrailingSeparators(char* path);

// Creates the folder with its missing parents. 0 when the path has three characters or fewer
// (nothing is created) or names an existing folder afterwards; 1 otherwise, also for a path
// longer than kFolderTextMax bytes, which is refused untouched.
int makeFolderChain(const char* path);

// The file name of path without its extension, cut to at most kBaseNameMax bytes of whole
// characters.
void baseNameOf(const char* path, char (&base)[kBaseNameSize]);

// folder + "\" + base name of inputPath + kTableSuffix; whole for any folder of at most
// kFolderTextMax bytes.
void outputPathFor(const char* folder, const char* inputPath, char (&out)[kOutputPathSize]);

// True when a name in the folder text ends in a space or a dot ("." and ".." themselves
// aside): Windows drops those when it makes or opens the folder, so the folder would be
// another one than the text says.
bool hasNameWindowsWouldChange(const char* folder);
