// Where tag tables go: the output folder text, the folder chain, the output file names.
// Paths are Shift-JIS byte strings; the folder text is at most kFolderTextMax bytes.
#pragma once

#include <cstddef>

constexpr std::size_t kFolderTextMax = 260;   // longest folder text (MAX_PATH)
constexpr std::size_t kFolderCopySize = 264;  // makeFolderChain's private copy
constexpr std::size_t kBaseNameSize = 260;    // buffer for baseNameOf
constexpr std::size_t kBaseNameMax = 255;     // longest base name kept
constexpr std::size_t kOutputPathSize = 776;  // buffer for outputPathFor

// Removes trailing backslashes and slashes in place, keeping one that follows a lead byte.
void stripTrailingSeparators(char* path);

// Creates the folder with its missing parents. 0 when the path has three characters or fewer
// (nothing is created) or names an existing folder afterwards; 1 otherwise, also for a path of
// kFolderCopySize bytes or more, which is refused untouched.
int makeFolderChain(const char* path);

// The file name of path without its extension, at most kBaseNameMax bytes of whole characters,
// into base (kBaseNameSize bytes).
void baseNameOf(const char* path, char* base);

// folder + "\" + base name of inputPath + "_csv.csv" into out (kOutputPathSize bytes).
void outputPathFor(const char* folder, const char* inputPath, char* out);
