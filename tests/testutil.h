// Helpers shared by the test suites: scratch folders and whole-file reads and writes.
#pragma once

#include <string>
#include <vector>

// The path separator of the platform the tests run on.
#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

// A new empty folder under the system's temporary folder, unique to this call.
std::string makeScratchFolder();

// a + separator + b.
std::string joinPath(const std::string& a, const std::string& b);

// Writes bytes to path, replacing it; false on failure.
bool writeBytes(const std::string& path, const std::string& bytes);

// The whole content of path; *ok (if given) tells whether it could be read.
std::string readBytes(const std::string& path, bool* ok = nullptr);

bool fileExists(const std::string& path);

// What the file system itself holds, asked without going through the code under test.
bool isFolderOnDisk(const std::string& path);

// The names in folder, sorted, without "." and "..".
std::vector<std::string> entriesOf(const std::string& folder);

// Removes path, and everything in it when it is a folder.
void removeTree(const std::string& path);

// A readable rendering of bytes for failure messages: printable ASCII as is, others as \xNN.
std::string showBytes(const std::string& bytes);
