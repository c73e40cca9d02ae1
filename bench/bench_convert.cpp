// Conversion speed beside a raw copy of the same file, and peak memory of converting a small and
// a large track list. Run: scripts/bench (or bench_convert directly).
//
// The raw copy is what cat does when its output is no regular file: the input advised as read
// sequentially, then 128 KiB blocks read and written from descriptor to descriptor. (Into a
// regular file cat hands the copy to the kernel with copy_file_range, which no program that looks
// at the bytes can match.) Both take turns in one measurement, round by round, from the same
// state: the input read once beforehand so it is cached for both, each output file removed
// before its run, the order swapped every round. It reports the medians, the spread and the
// median of the rounds' ratios, in wall-clock time and in processor time.
//
// The track lists are generated: realistic Shift-JIS lines whose titles fill the 48-byte field,
// with a note after the full-width colon; and the same list as a UTF-8 editor saves it (without
// the mark, each title padded to the same 48 Shift-JIS bytes), which takes the first pass, the
// rewind and the UTF-8 source besides. Peak memory is read from a fresh process per size
// (this program started again with --convert-only), so nothing of the benchmark itself counts.
//   bench_convert --generate MB PATH    writes the track list of about MB MB to PATH
//   bench_convert --generate-utf8 MB PATH   the same list as UTF-8
//   bench_convert --convert-only IN OUT converts IN into OUT once (for a profiler)
#include "convert/convert.h"
#include "convert/convert_internal.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string gSelf;
std::string gDir;

// Writes a track list of about `megabytes` MB, in Shift-JIS or UTF-8; gives its exact size.
std::size_t generate(const std::string& path, std::size_t megabytes, bool utf8 = false) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    // 夏のアルバム / 山田 太郎
    std::fputs(utf8 ? "[\xE5\xA4\x8F\xE3\x81\xAE\xE3\x82\xA2\xE3\x83\xAB\xE3\x83\x90\xE3\x83\xA0/"
                      "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E]\r\n"
                    : "[\x89\xC4\x82\xCC\x83\x41\x83\x8B\x83\x6F\x83\x80/\x8E\x52\x93\x63 "
                      "\x91\xBE\x98\x59]\r\n",
               f);
    // Each title in cp932 and in UTF-8; spaces fill the field to 48 Shift-JIS bytes.
    const char* titles[][2] = {
        {"\x90\xC2\x8B\xF3\x82\xCC\x83\x5C\x83\x69\x83\x5E",  // 青空のソナタ
         "\xE9\x9D\x92\xE7\xA9\xBA\xE3\x81\xAE\xE3\x82\xBD\xE3\x83\x8A\xE3\x82\xBF"},
        {"\x95\x5C\x8E\xA6\x82\xB3\x82\xEA\x82\xBD\x96\xB2",  // 表示された夢
         "\xE8\xA1\xA8\xE7\xA4\xBA\xE3\x81\x95\xE3\x82\x8C\xE3\x81\x9F\xE5\xA4\xA2"},
        {"\x83\x81\x83\x8D\x83\x66\x83\x42\x81\x5B",  // メロディー
         "\xE3\x83\xA1\xE3\x83\xAD\xE3\x83\x87\xE3\x82\xA3\xE3\x83\xBC"},
    };
    const char* notes[2] = {
        " 4:01 \x8D\xEC\x8B\xC8\x81\x46\x8E\x52\x93\x63 \x91\xBE\x98\x59\r\n",  // 作曲：山田 太郎
        " 4:01 \xE4\xBD\x9C\xE6\x9B\xB2\xEF\xBC\x9A\xE5\xB1\xB1\xE7\x94\xB0 "
        "\xE5\xA4\xAA\xE9\x83\x8E\r\n",
    };
    const char* note = notes[utf8 ? 1 : 0];
    // Both forms hold the same lines: the list ends where its Shift-JIS form reaches the size.
    std::size_t written = 0;
    std::size_t shiftJisSize = 0;
    char line[256];
    for (unsigned n = 1; shiftJisSize < megabytes * 1000000; ++n) {
        const char* const* t = titles[n % 3];
        int len = std::snprintf(line, sizeof line, "%u ", n);
        std::string padded(line, static_cast<std::size_t>(len));
        padded += t[utf8 ? 1 : 0];
        padded.append(kTitleWidth - std::strlen(t[0]), ' ');
        padded += note;
        std::fwrite(padded.data(), 1, padded.size(), f);
        written += padded.size();
        shiftJisSize += static_cast<std::size_t>(len) + kTitleWidth + std::strlen(notes[0]);
    }
    std::fclose(f);
    return written;
}

const std::string& trackList(std::size_t megabytes, bool utf8, std::size_t* size) {
    static std::string paths[4];
    static std::size_t sizes[4];
    const int slot = (megabytes >= 100 ? 1 : 0) + (utf8 ? 2 : 0);
    if (paths[slot].empty()) {
        paths[slot] =
            gDir + "/list-" + std::to_string(megabytes) + (utf8 ? "mb-utf8" : "mb") + ".txt";
        sizes[slot] = generate(paths[slot], megabytes, utf8);
    }
    *size = sizes[slot];
    return paths[slot];
}

// The physical limit: the same bytes copied as cat copies them.
void copyFile(const char* from, const char* to) {
    const int in = ::open(from, O_RDONLY);
    const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || out < 0) {
        std::perror("open");
        std::exit(1);
    }
    ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
    static char block[128 * 1024];
    ssize_t n;
    while ((n = ::read(in, block, sizeof block)) > 0) {
        if (::write(out, block, static_cast<std::size_t>(n)) != n) {
            std::perror("write");
            std::exit(1);
        }
    }
    ::close(out);
    ::close(in);
}

// Reads the whole file once, so that both contenders find it in the page cache.
void warm(const char* path) {
    const int in = ::open(path, O_RDONLY);
    static char block[1024 * 1024];
    while (in >= 0 && ::read(in, block, sizeof block) > 0) {
    }
    ::close(in);
}

struct Times {
    double wallMs;
    double cpuMs;  // user and system time of this process
};

double cpuMsNow() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

template <typename Run>
Times timed(const std::string& out, Run run) {
    ::unlink(out.c_str());
    const double cpu0 = cpuMsNow();
    const auto wall0 = std::chrono::steady_clock::now();
    run();
    const auto wall1 = std::chrono::steady_clock::now();
    return Times{std::chrono::duration<double, std::milli>(wall1 - wall0).count(),
                 cpuMsNow() - cpu0};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The conversion and the raw copy in turns; state.range(1) rounds of one of each.
void BM_ConvertVsCopy(benchmark::State& state) {
    std::size_t size = 0;
    const std::string& in =
        trackList(static_cast<std::size_t>(state.range(0)), state.range(2) != 0, &size);
    const std::string convertOut = gDir + "/convert_csv.csv";
    const std::string copyOut = gDir + "/copy.txt";
    const int rounds = static_cast<int>(state.range(1));
    std::vector<double> convertWall, copyWall, convertCpu, copyCpu, ratioWall, ratioCpu;
    for (auto _ : state) {
        warm(in.c_str());
        for (int round = 0; round < rounds; ++round) {
            Times convert{}, copy{};
            const auto runConvert = [&] {
                convert = timed(convertOut, [&] {
                    if (convertFile(in.c_str(), convertOut.c_str(), ",") != ConvertResult::Ok) {
                        state.SkipWithError("conversion failed");
                    }
                });
            };
            const auto runCopy = [&] {
                copy = timed(copyOut, [&] { copyFile(in.c_str(), copyOut.c_str()); });
            };
            if (round % 2 == 0) {
                runCopy();
                runConvert();
            } else {
                runConvert();
                runCopy();
            }
            convertWall.push_back(convert.wallMs);
            copyWall.push_back(copy.wallMs);
            convertCpu.push_back(convert.cpuMs);
            copyCpu.push_back(copy.cpuMs);
            ratioWall.push_back(convert.wallMs / copy.wallMs);
            ratioCpu.push_back(convert.cpuMs / copy.cpuMs);
        }
    }
    const auto spread = [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };
    state.counters["convert_ms"] = median(convertWall);
    state.counters["copy_ms"] = median(copyWall);
    state.counters["ratio"] = median(ratioWall);
    state.counters["ratio_min"] = *std::min_element(ratioWall.begin(), ratioWall.end());
    state.counters["ratio_max"] = *std::max_element(ratioWall.begin(), ratioWall.end());
    state.counters["convert_spread_ms"] = spread(convertWall);
    state.counters["copy_spread_ms"] = spread(copyWall);
    state.counters["convert_cpu_ms"] = median(convertCpu);
    state.counters["copy_cpu_ms"] = median(copyCpu);
    state.counters["cpu_ratio"] = median(ratioCpu);
    state.counters["input_MB"] = static_cast<double>(size) / 1e6;
}

void BM_PeakMemory(benchmark::State& state) {
    std::size_t size = 0;
    const std::string in =
        trackList(static_cast<std::size_t>(state.range(0)), state.range(1) != 0, &size);
    const std::string out = gDir + "/memory_csv.csv";
    long peakKb = 0;
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>(gSelf.c_str()), const_cast<char*>("--convert-only"),
                        const_cast<char*>(in.c_str()), const_cast<char*>(out.c_str()), nullptr};
        pid_t pid;
        if (posix_spawn(&pid, gSelf.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the converter");
            return;
        }
        int status = 0;
        struct rusage usage;
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the converter failed");
        }
        peakKb = usage.ru_maxrss;
    }
    state.counters["peak_rss_kB"] = static_cast<double>(peakKb);
    state.counters["input_MB"] = static_cast<double>(size) / 1e6;
}

BENCHMARK(BM_ConvertVsCopy)
    ->Args({200, 15, 0})
    ->Args({200, 15, 1})
    ->ArgNames({"MB", "rounds", "utf8"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)
    ->Args({20, 0})
    ->Args({200, 0})
    ->Args({200, 1})
    ->ArgNames({"MB", "utf8"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--convert-only") == 0) {
        return convertFile(argv[2], argv[3], ",") == ConvertResult::Ok ? 0 : 1;
    }
    if (argc == 4 &&
        (std::strcmp(argv[1], "--generate") == 0 || std::strcmp(argv[1], "--generate-utf8") == 0)) {
        generate(argv[3], static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10)),
                 std::strcmp(argv[1], "--generate-utf8") == 0);
        return 0;
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    gSelf = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv[0]);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vandrel-bench-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    gDir = pattern;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string clean = "rm -rf '" + gDir + "'";
    return std::system(clean.c_str()) == 0 ? 0 : 1;
}
