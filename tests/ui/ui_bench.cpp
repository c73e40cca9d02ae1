// Times a drop of 1,000 small track lists onto the real window against convertFile alone in a
// loop over the same files, in the same run. Not a test: it prints the figures.
//   xvfb-run -a cmake/wine-run.sh $PWD/<build>/wineprefix <build>/tests/ui/ui_bench.exe
// (from the source folder; the prefix path must be absolute)

#include "bench/small_list.h"
#include "convert/convert.h"
#include "outdir/outdir.h"
#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 1000;
constexpr int kRounds = 3;

double seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Drops every file onto the window at once and gives the seconds the batch took.
double timeDrop(const std::vector<std::string>& files, const std::string& out, int* boxes) {
    double took = -1;
    Session s;
    s.timeLimitMs = 600000;
    s.steps = {[&](HWND dialog) {
        SendDlgItemMessageA(dialog, IDC_OUTDIR, WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(out.c_str()));
        HGLOBAL drop = makeDrop(files);
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        SendMessageA(dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        QueryPerformanceCounter(&to);
        took = seconds(from, to);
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

}  // namespace

int main() {
    const ScratchFolder folder;
    const std::string& scratch = folder.path;
    const std::string in = joinPath(scratch, "in");
    const std::string outUi = joinPath(scratch, "ui");
    const std::string outCore = joinPath(scratch, "core");
    CreateDirectoryA(in.c_str(), nullptr);
    CreateDirectoryA(outUi.c_str(), nullptr);
    CreateDirectoryA(outCore.c_str(), nullptr);
    std::vector<std::string> files;
    std::size_t bytes = 0;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "list%04d.txt", i);
        const std::string list = smallTrackList(i);
        files.push_back(joinPath(in, name));
        if (!writeBytes(files.back(), list)) {
            std::printf("cannot write %s\n", files.back().c_str());
            return 1;
        }
        bytes += list.size();
    }
    std::printf("%d track lists of %zu bytes on average, in %s\n", kFiles, bytes / kFiles,
                in.c_str());

    double bestUi = 1e9, bestCore = 1e9;
    for (int round = 1; round <= kRounds; ++round) {
        int boxes = 0, failures = 0;
        const double ui = timeDrop(files, outUi, &boxes);
        const double core = timeCore(files, outCore, &failures);
        std::printf(
            "round %d: drop onto the window %.1f ms (%d messages), convertFile loop %.1f ms "
            "(%d failures)\n",
            round, ui * 1e3, boxes, core * 1e3, failures);
        if (ui < 0 || boxes != 0 || failures != 0) {
            std::printf("the run went wrong; figures are not valid\n");
            return 1;
        }
        bestUi = ui < bestUi ? ui : bestUi;
        bestCore = core < bestCore ? core : bestCore;
    }
    // Both paths must have written the same tables.
    int differing = 0;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "list%04d_csv.csv", i);
        if (readBytes(joinPath(outUi, name)) != readBytes(joinPath(outCore, name))) {
            ++differing;
        }
    }
    std::printf(
        "best of %d: drop of %d files onto the window %.1f ms (%.1f us a file); "
        "convertFile alone %.1f ms (%.1f us a file); window overhead %.1f ms\n",
        kRounds, kFiles, bestUi * 1e3, bestUi * 1e6 / kFiles, bestCore * 1e3,
        bestCore * 1e6 / kFiles, (bestUi - bestCore) * 1e3);
    std::printf("tables that differ between the two: %d\n", differing);
    return differing == 0 ? 0 : 1;
}
