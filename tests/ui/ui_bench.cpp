// Times drops of small track lists onto the real window against convertFile alone in a loop
// over the same files, round by round in the same run, at each batch size: into an emptied
// output folder (new tables) and over the tables of the round before (tables replaced). Not a
// test: it prints the figures (medians, lowest and highest of the rounds).
//   xvfb-run -a cmake/wine-run.sh $PWD/<build>/wineprefix <build>/tests/ui/ui_bench.exe
//       [--files=1000,8192] [--rounds=5] [--tables=new|replace|both] [--narrow]
// (from the source folder; the prefix path must be absolute). The drop is wide, as Explorer
// and Wine's X drops give it, unless --narrow.

#include "bench/small_list.h"
#include "convert/convert.h"
#include "outdir/outdir.h"
#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    std::vector<int> sizes = {1000, 8192};
    int rounds = 5;
    bool fresh = true;    // time drops into an emptied output folder
    bool replace = true;  // time drops over the tables of the round before
    bool narrow = false;
};

double seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Drops every file onto the window at once and gives the seconds the batch took, or -1.
double timeDrop(const std::vector<std::string>& files,
                const std::string& out,
                bool narrow,
                int* boxes,
                std::string* status) {
    double took = -1;
    Session s;
    s.timeLimitMs = 1800000;
    s.steps = {[&](HWND dialog) {
        SendDlgItemMessageA(dialog, IDC_OUTDIR, WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(out.c_str()));
        std::vector<std::wstring> wide;
        if (!narrow) {
            for (const std::string& file : files) {
                wide.push_back(wideText(file));
            }
        }
        HGLOBAL drop = narrow ? makeDrop(files) : makeWideDrop(wide);
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        SendMessageA(dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        QueryPerformanceCounter(&to);
        took = seconds(from, to);
        *status = controlText(dialog, IDC_STATUS);
        pressKey(VK_ESCAPE);
    }};
    runVandrel(&s);
    *boxes = static_cast<int>(s.boxes.size());
    return s.timedOut ? -1 : took;
}

double timeCore(const std::vector<std::string>& files, const std::string& out, int* failures) {
    *failures = 0;
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    for (const std::string& file : files) {
        char output[kOutputPathSize];
        outputPathFor(out.c_str(), file.c_str(), output);
        if (convertFile(file.c_str(), output, ",") != ConvertResult::Ok) {
            ++*failures;
        }
    }
    QueryPerformanceCounter(&to);
    return seconds(from, to);
}

std::string listName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "list%04d.txt", i);
    return name;
}

std::string tableName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "list%04d_csv.csv", i);
    return name;
}

void emptyFolder(const std::string& folder) {
    for (const std::string& name : entriesOf(folder)) {
        DeleteFileW(widePath(joinPath(folder, name)).c_str());
    }
}

struct Spread {
    double median, low, high;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return Spread{median, values.front(), values.back()};
}

void printSpread(const char* what,
                 const std::vector<double>& values,
                 double scale,
                 const char* unit) {
    const Spread s = spreadOf(values);
    std::printf("  %-28s median %9.3f %s  (%.3f to %.3f)\n", what, s.median * scale, unit,
                s.low * scale, s.high * scale);
}

// The rounds of one batch size and one kind of output folder. Gives the median drop time per
// file, or -1 when a round went wrong.
double runRounds(const Options& options,
                 const std::vector<std::string>& files,
                 const std::string& outUi,
                 const std::string& outCore,
                 bool fresh) {
    const int count = static_cast<int>(files.size());
    const std::string wantStatus = joinPath(outUi, tableName(count - 1));
    std::vector<double> drops, cores, ratios, shares;
    if (!fresh) {
        // The round before: the tables every timed round replaces.
        int boxes = 0, failures = 0;
        std::string status;
        timeDrop(files, outUi, options.narrow, &boxes, &status);
        timeCore(files, outCore, &failures);
    }
    for (int round = 1; round <= options.rounds; ++round) {
        if (fresh) {
            emptyFolder(outUi);
            emptyFolder(outCore);
        }
        int boxes = 0, failures = 0;
        std::string status;
        // The two take turns in the order, so neither always finds the caches the other left.
        double ui = 0, core = 0;
        if (round % 2 == 1) {
            ui = timeDrop(files, outUi, options.narrow, &boxes, &status);
            core = timeCore(files, outCore, &failures);
        } else {
            core = timeCore(files, outCore, &failures);
            ui = timeDrop(files, outUi, options.narrow, &boxes, &status);
        }
        std::printf(
            "  round %d: drop %.1f ms (%d messages), convertFile alone %.1f ms (%d failures), "
            "%.2fx\n",
            round, ui * 1e3, boxes, core * 1e3, failures, ui / core);
        if (ui < 0 || boxes != 0 || failures != 0 || status != wantStatus) {
            std::printf("  the round went wrong (status line \"%s\"); figures are not valid\n",
                        status.c_str());
            return -1;
        }
        drops.push_back(ui);
        cores.push_back(core);
        ratios.push_back(ui / core);
        shares.push_back((ui - core) / ui);
    }
    int differing = 0;
    for (int i = 0; i < count; ++i) {
        if (readBytes(joinPath(outUi, tableName(i))) !=
            readBytes(joinPath(outCore, tableName(i)))) {
            ++differing;
        }
    }
    std::printf("  %d files, %s, %d rounds:\n", count, fresh ? "new tables" : "tables replaced",
                options.rounds);
    printSpread("drop onto the window", drops, 1e3, "ms");
    printSpread("convertFile alone", cores, 1e3, "ms");
    std::vector<double> perFile;
    for (double d : drops) {
        perFile.push_back(d / count);
    }
    printSpread("drop per file", perFile, 1e6, "us");
    printSpread("drop / convertFile alone", ratios, 1, "x ");
    printSpread("window's share of the drop", shares, 100, "% ");
    std::printf("  tables that differ between the two: %d\n", differing);
    return differing == 0 ? spreadOf(perFile).median : -1;
}

bool parse(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--files=", 8) == 0) {
            options->sizes.clear();
            for (const char* at = arg + 8; *at != '\0';) {
                char* end = nullptr;
                const long n = std::strtol(at, &end, 10);
                if (end == at || n < 1 || n > 100000) {
                    return false;
                }
                options->sizes.push_back(static_cast<int>(n));
                at = *end == ',' ? end + 1 : end;
            }
        } else if (std::strncmp(arg, "--rounds=", 9) == 0) {
            options->rounds = std::atoi(arg + 9);
            if (options->rounds < 1) {
                return false;
            }
        } else if (std::strcmp(arg, "--tables=new") == 0) {
            options->fresh = true;
            options->replace = false;
        } else if (std::strcmp(arg, "--tables=replace") == 0) {
            options->fresh = false;
            options->replace = true;
        } else if (std::strcmp(arg, "--tables=both") == 0) {
            options->fresh = options->replace = true;
        } else if (std::strcmp(arg, "--narrow") == 0) {
            options->narrow = true;
        } else {
            return false;
        }
    }
    return !options->sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, &options)) {
        std::printf(
            "usage: ui_bench [--files=N[,N...]] [--rounds=N] [--tables=new|replace|both] "
            "[--narrow]\n");
        return 2;
    }
    const ScratchFolder folder;
    bool ok = true;
    std::vector<double> perFileFresh, perFileReplace;
    for (int count : options.sizes) {
        const std::string base = joinPath(folder.path, std::to_string(count));
        const std::string in = joinPath(base, "in");
        const std::string outUi = joinPath(base, "ui");
        const std::string outCore = joinPath(base, "core");
        CreateDirectoryW(widePath(base).c_str(), nullptr);
        CreateDirectoryW(widePath(in).c_str(), nullptr);
        CreateDirectoryW(widePath(outUi).c_str(), nullptr);
        CreateDirectoryW(widePath(outCore).c_str(), nullptr);
        std::vector<std::string> files;
        std::size_t bytes = 0;
        for (int i = 0; i < count; ++i) {
            const std::string list = smallTrackList(i);
            files.push_back(joinPath(in, listName(i)));
            if (!writeBytes(files.back(), list)) {
                std::printf("cannot write %s\n", files.back().c_str());
                return 1;
            }
            bytes += list.size();
        }
        std::printf("%d track lists of %zu bytes on average, in %s; a %s drop\n", count,
                    bytes / static_cast<std::size_t>(count), in.c_str(),
                    options.narrow ? "narrow" : "wide");
        if (options.fresh) {
            const double perFile = runRounds(options, files, outUi, outCore, true);
            ok = ok && perFile > 0;
            perFileFresh.push_back(perFile);
        }
        if (options.replace) {
            const double perFile = runRounds(options, files, outUi, outCore, false);
            ok = ok && perFile > 0;
            perFileReplace.push_back(perFile);
        }
        removeTree(base);
    }
    // How the cost of a file grows with the size of the drop, against the first size.
    for (std::size_t i = 1; ok && i < options.sizes.size(); ++i) {
        if (options.fresh) {
            std::printf("drop per file at %d files / at %d files, new tables: %.2f\n",
                        options.sizes[i], options.sizes[0], perFileFresh[i] / perFileFresh[0]);
        }
        if (options.replace) {
            std::printf("drop per file at %d files / at %d files, tables replaced: %.2f\n",
                        options.sizes[i], options.sizes[0], perFileReplace[i] / perFileReplace[0]);
        }
    }
    return ok ? 0 : 1;
}
