// Many small track lists in one process: convertFile on lists of about 1 KB against a plain
// fopen/fread/fwrite copy of the same files, 1,000 and then 8,192 of them, each round into fresh
// output folders, the two taking turns to go first. Under Wine a name that does not exist yet
// costs a read of its whole folder, so the cost per file grows with the folder. Not a test: it
// prints the medians, their ratio and the cost per file.
// Run: scripts/bench (under Wine for the Windows build), or bench_many [files[,files...]] [rounds].
#include "bench/small_list.h"
#include "convert/convert.h"
#include "platform/fs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/wide.h"

#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

// Paths are UTF-8, as the core takes them: the temporary folder is read in its wide form, which
// holds a user name in any script, and each call below that takes a path takes its wide form.
#ifdef _WIN32
std::wstring wide(const char* path) {
    wchar_t out[MAX_PATH * 4];
    return wideFromUtf8(path, out, sizeof out / sizeof out[0]) ? out : L"";
}
#endif

std::string scratchFolder() {
#ifdef _WIN32
    wchar_t base[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, base);
    char utf8[MAX_PATH * 4];
    if (n == 0 || utf8FromWide(base, utf8, sizeof utf8) != ExactText::Ok) {
        std::fprintf(stderr, "cannot read the temporary folder\n");
        std::exit(1);
    }
    std::string path = std::string(utf8) + "vandrel-bench-" + std::to_string(GetCurrentProcessId());
#else
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vandrel-bench-" +
                       std::to_string(static_cast<long>(getpid()));
#endif
    if (!fsCreateFolder(path.c_str())) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        std::exit(1);
    }
    return path;
}

void removeFolder(const char* path) {
#ifdef _WIN32
    RemoveDirectoryW(wide(path).c_str());
#else
    rmdir(path);
#endif
}

std::FILE* openFile(const char* path, const char* mode) {
#ifdef _WIN32
    const wchar_t wideMode[] = {static_cast<wchar_t>(mode[0]), static_cast<wchar_t>(mode[1]),
                                L'\0'};
    return _wfopen(wide(path).c_str(), wideMode);
#else
    return std::fopen(path, mode);
#endif
}

bool copyFile(const char* from, const char* to) {
    std::FILE* in = openFile(from, "rb");
    if (in == nullptr) {
        return false;
    }
    std::FILE* out = openFile(to, "wb");
    if (out == nullptr) {
        std::fclose(in);
        return false;
    }
    static char block[64 * 1024];
    std::size_t n;
    bool ok = true;
    while ((n = std::fread(block, 1, sizeof block, in)) > 0) {
        ok = ok && std::fwrite(block, 1, n, out) == n;
    }
    ok = std::fclose(out) == 0 && ok;
    std::fclose(in);
    return ok;
}

double secondsSince(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Converts and copies the first count lists into fresh folders, rounds times, and prints the
// medians; false when a file fails.
bool timeCount(const std::string& root,
               const std::string& lists,
               const std::vector<std::string>& names,
               int count,
               int rounds) {
    std::vector<double> convertTimes;
    std::vector<double> copyTimes;
    std::vector<std::string> made;
    bool ok = true;
    for (int round = 0; ok && round < rounds; ++round) {
        const std::string suffix = std::to_string(count) + "-" + std::to_string(round);
        const std::string convertDir = root + kSep + "convert" + suffix;
        const std::string copyDir = root + kSep + "copy" + suffix;
        fsCreateFolder(convertDir.c_str());
        fsCreateFolder(copyDir.c_str());
        made.push_back(convertDir);
        made.push_back(copyDir);
        for (int turn = 0; ok && turn < 2; ++turn) {
            const bool converting = (round + turn) % 2 == 0;
            const auto from = std::chrono::steady_clock::now();
            for (int i = 0; ok && i < count; ++i) {
                const std::string& name = names[static_cast<std::size_t>(i)];
                const std::string in = lists + kSep + name + ".txt";
                if (converting) {
                    const std::string out = convertDir + kSep + name + "_csv.csv";
                    ok = convertFile(in.c_str(), out.c_str(), ",") == ConvertResult::Ok;
                } else {
                    ok = copyFile(in.c_str(), (copyDir + kSep + name + ".txt").c_str());
                }
                if (!ok) {
                    std::fprintf(stderr, "%s of %s failed\n", converting ? "conversion" : "copy",
                                 in.c_str());
                }
            }
            (converting ? convertTimes : copyTimes).push_back(secondsSince(from));
        }
    }
    if (ok) {
        const double convertMedian = median(convertTimes);
        const double copyMedian = median(copyTimes);
        std::printf("%d files, %d rounds (medians)\n", count, rounds);
        std::printf("convertFile: %8.1f ms  %7.1f us a file\n", convertMedian * 1e3,
                    convertMedian * 1e6 / count);
        std::printf("plain copy:  %8.1f ms  %7.1f us a file\n", copyMedian * 1e3,
                    copyMedian * 1e6 / count);
        std::printf("ratio:       %8.2f\n", convertMedian / copyMedian);
    }
    for (const std::string& dir : made) {
        for (int i = 0; i < count; ++i) {
            const std::string& name = names[static_cast<std::size_t>(i)];
            std::remove((dir + kSep + name +
                         (dir.find("convert") != std::string::npos ? "_csv.csv" : ".txt"))
                            .c_str());
        }
        removeFolder(dir.c_str());
    }
    return ok;
}

// The file counts of "1000,8192", each at least 1; empty when the text is no such list.
std::vector<int> fileCounts(const char* text) {
    std::vector<int> counts;
    for (const char* p = text;;) {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        if (end == p || n < 1 || n > 1000000 || (*end != ',' && *end != '\0')) {
            return {};
        }
        counts.push_back(static_cast<int>(n));
        if (*end == '\0') {
            return counts;
        }
        p = end + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<int> counts = fileCounts(argc > 1 ? argv[1] : "1000,8192");
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    if (counts.empty() || rounds < 1) {
        std::fprintf(stderr, "usage: bench_many [files[,files...]] [rounds]\n");
        return 2;
    }
    const int files = *std::max_element(counts.begin(), counts.end());
    const std::string root = scratchFolder();
    const std::string lists = root + kSep + "lists";
    fsCreateFolder(lists.c_str());
    std::vector<std::string> names;
    bool ok = true;
    for (int i = 0; ok && i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "list%04d", i);
        names.push_back(name);
        const std::string path = lists + kSep + name + ".txt";
        std::FILE* f = openFile(path.c_str(), "wb");
        const std::string bytes = smallTrackList(i);
        ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = (f == nullptr || std::fclose(f) == 0) && ok;
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
        }
    }
    for (std::size_t c = 0; ok && c < counts.size(); ++c) {
        if (c > 0) {
            std::printf("\n");
        }
        ok = timeCount(root, lists, names, counts[c], rounds);
        std::fflush(stdout);
    }
    for (const std::string& name : names) {
        std::remove((lists + kSep + name + ".txt").c_str());
    }
    removeFolder(lists.c_str());
    removeFolder(root.c_str());
    return ok ? 0 : 1;
}
