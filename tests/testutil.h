// Helpers shared by the test suites: scratch folders, the current directory and whole-file
// reads and writes. Paths are UTF-8 on every platform, as in the program; on Windows they go
// through the wide functions. Linking this file on Windows also checks once, before any test,
// that the ANSI code page is 932: the Shift-JIS texts of the tests depend on it.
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

// A new empty scratch folder that is removed, with everything in it, when the scope ends.
struct ScratchFolder {
    std::string path = makeScratchFolder();
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
    std::string at(const std::string& name) const;  // path + separator + name
};

// The current directory; empty when it cannot be read.
std::string currentDirectory();

// Makes path the current directory for one scope and puts the old one back at its end.
struct CurrentDirectoryScope {
    std::string saved = currentDirectory();
    bool entered;  // whether path could be entered
    explicit CurrentDirectoryScope(const std::string& path);
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;
    ~CurrentDirectoryScope();
};

// a + separator + b.
std::string joinPath(const std::string& a, const std::string& b);

// Writes bytes to path, replacing it; false on failure.
bool writeBytes(const std::string& path, const std::string& bytes);

// The whole content of path; *ok (if given) tells whether it could be read.
std::string readBytes(const std::string& path, bool* ok = nullptr);

bool fileExists(const std::string& path);

// Makes one folder whose parent exists; false when it cannot.
bool makeFolder(const std::string& path);

// piece, times times over.
template <typename Text>
Text repeated(const Text& piece, std::size_t times) {
    Text all;
    for (std::size_t i = 0; i < times; ++i) {
        all += piece;
    }
    return all;
}

enum class LinkKind { Hard, Symbolic };

// Makes name another name of target (a symbolic link holds target as given); false when the
// system cannot make such a link (Wine cannot make symbolic ones).
bool makeLink(LinkKind kind, const std::string& target, const std::string& name);

// The folder of the old table no one may replace that ctest's fixture tests/immutable_table.cmake
// makes (immutable, so it needs root and a file system that keeps the mark), named in
// VANDREL_IMMUTABLE_TABLE; empty when this run has none, and kNoImmutableTable says why.
std::string immutableTableFixture();
constexpr const char* kNoImmutableTable =
    "no immutable table could be made for this run (it needs root and a file system that keeps "
    "the mark): run ctest, whose fixture tests/immutable_table.cmake makes one and names it in "
    "VANDREL_IMMUTABLE_TABLE";

// What the file system itself holds, asked without going through the code under test.
bool isFolderOnDisk(const std::string& path);

#ifdef _WIN32
// A UTF-8 path as UTF-16 (a long absolute one in its \\?\ form), and back.
std::wstring widePath(const std::string& path);
std::string utf8Path(const std::wstring& wide);

// Whole-file writes and reads through the wide functions, for names code page 932 cannot spell
// and paths longer than the narrow functions take.
bool writeBytesW(const std::wstring& path, const std::string& bytes);
std::string readBytesW(const std::wstring& path, bool* ok = nullptr);
#endif

// The names in folder, sorted, without "." and "..".
std::vector<std::string> entriesOf(const std::string& folder);

// Removes path, and everything in it when it is a folder, however long its names are and
// whatever characters they hold.
void removeTree(const std::string& path);

// A readable rendering of bytes for failure messages: printable ASCII as is, others as \xNN.
std::string showBytes(const std::string& bytes);
