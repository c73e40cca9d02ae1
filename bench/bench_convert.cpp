// Conversion speed beside a raw copy of the same file (and, for a list saved as UTF-8 or UTF-16,
// beside iconv re-encoding it alone), and peak memory of converting a small and a large track
// list. Run: scripts/bench (or bench_convert directly).
//
// The raw copy is what cat does when its output is no regular file: the input advised as read
// sequentially, then 128 KiB blocks read and written from descriptor to descriptor. (Into a
// regular file cat hands the copy to the kernel with copy_file_range, which no program that looks
// at the bytes can match.) The contenders take turns in one measurement, round by round, from the
// same state: the input read once beforehand so it is cached for all, each output file removed
// before its run, the order turned every round. It reports the medians, the spread and the
// median of the rounds' ratios, in wall-clock time and in processor time.
//
// The track lists are generated: realistic Shift-JIS lines whose titles fill the 48-byte field,
// with a note after the full-width colon; and the same list as an editor saves it in UTF-8
// (without the mark) and in UTF-16 (little-endian, with the mark), each title padded to the same
// 48 Shift-JIS bytes, which take the first pass, the rewind and the Unicode source besides. When
// iconv is on the path, those are also re-encoded by `iconv -f UTF-8|UTF-16 -t CP932` into a
// file, a third contender (iconv_ms, iconv_ratio: the conversion's time over iconv's). Peak
// memory is read from a fresh process per size (this program started again with --convert-only),
// so nothing of the benchmark itself counts.
//   bench_convert --generate MB PATH        writes the track list of about MB MB to PATH
//   bench_convert --generate-utf8 MB PATH   the same list as UTF-8
//   bench_convert --generate-utf16 MB PATH  the same list as UTF-16
//   bench_convert --convert-only IN OUT     converts IN into OUT once (for a profiler)
#include "convert/convert.h"
#include "convert/convert_internal.h"
#include "convert/listform.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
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

// The forms a generated list is saved in.
enum Form : int { kShiftJis = 0, kUtf8 = 1, kUtf16 = 2 };

// The UTF-16 LE form of UTF-8 text (well-formed, within the BMP).
std::string utf16FromUtf8(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        std::uint32_t cp = len == 1 ? b : len == 2 ? b & 0x1Fu : b & 0x0Fu;
        for (std::size_t k = 1; k < len; ++k) {
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
        i += len;
    }
    return out;
}

// Writes a track list of about `megabytes` MB in form; gives its exact size.
std::size_t generate(const std::string& path, std::size_t megabytes, Form form) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    const bool unicode = form != kShiftJis;
    std::size_t written = 0;
    const auto put = [&](const std::string& text) {
        const std::string bytes = form == kUtf16 ? utf16FromUtf8(text) : text;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        written += bytes.size();
    };
    if (form == kUtf16) {
        std::fwrite("\xFF\xFE", 1, 2, f);
        written += 2;
    }
    // 夏のアルバム / 山田 太郎
    put(unicode ? "[\xE5\xA4\x8F\xE3\x81\xAE\xE3\x82\xA2\xE3\x83\xAB\xE3\x83\x90\xE3\x83\xA0/"
                  "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E]\r\n"
                : "[\x89\xC4\x82\xCC\x83\x41\x83\x8B\x83\x6F\x83\x80/\x8E\x52\x93\x63 "
                  "\x91\xBE\x98\x59]\r\n");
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
    const char* note = notes[unicode ? 1 : 0];
    // Every form holds the same lines: the list ends where its Shift-JIS form reaches the size.
    std::size_t shiftJisSize = 0;
    char number[16];
    for (unsigned n = 1; shiftJisSize < megabytes * 1000000; ++n) {
        const char* const* t = titles[n % 3];
        const int len = std::snprintf(number, sizeof number, "%u ", n);
        std::string line(number, static_cast<std::size_t>(len));
        line += t[unicode ? 1 : 0];
        line.append(kTitleWidth - std::strlen(t[0]), ' ');
        line += note;
        put(line);
        shiftJisSize += static_cast<std::size_t>(len) + kTitleWidth + std::strlen(notes[0]);
    }
    std::fclose(f);
    return written;
}

const char* const kFormNames[] = {"", "-utf8", "-utf16"};

// The list of that size and form, generated on first use.
const std::string& trackList(std::size_t megabytes, Form form, std::size_t* size) {
    static std::map<std::pair<std::size_t, int>, std::pair<std::string, std::size_t>> lists;
    std::pair<std::string, std::size_t>& list = lists[{megabytes, form}];
    if (list.first.empty()) {
        list.first = gDir + "/list-" + std::to_string(megabytes) + "mb" + kFormNames[form] + ".txt";
        list.second = generate(list.first, megabytes, form);
    }
    *size = list.second;
    return list.first;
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

// The iconv on the path, or empty when there is none.
std::string findIconv() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        const std::string candidate = dirs.substr(start, end - start) + "/iconv";
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// Re-encodes the list as code page 932 with iconv, as a user would from a shell: iconv -f
// UTF-8 (or UTF-16, which takes the mark) -t CP932 in > out. False when it fails.
bool runIconv(const std::string& iconv, Form form, const char* in, const char* to) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, to, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const char* from = form == kUtf16 ? "UTF-16" : "UTF-8";
    char* argv[] = {const_cast<char*>(iconv.c_str()),
                    const_cast<char*>("-f"),
                    const_cast<char*>(from),
                    const_cast<char*>("-t"),
                    const_cast<char*>("CP932"),
                    const_cast<char*>(in),
                    nullptr};
    pid_t pid;
    const bool started = posix_spawn(&pid, iconv.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::size_t readDescriptor(void* handle, unsigned char* dst, std::size_t cap, bool* failed) {
    const ssize_t n = ::read(*static_cast<int*>(handle), dst, cap);
    *failed = n < 0;
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The first pass alone (the form and the refusals decided, nothing written): what converting a
// Unicode list in one pass would save at most.
void firstPass(const char* path) {
    int fd = ::open(path, O_RDONLY);
    if (fd < 0 || scanListForm(ByteSource{readDescriptor, &fd}).failed) {
        std::perror(path);
        std::exit(1);
    }
    ::close(fd);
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
    double cpuMs;  // user and system time
};

// User and system time of this process and of the children it has waited for (iconv).
double cpuMsNow() {
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        struct rusage usage;
        getrusage(who, &usage);
        total += ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    return total;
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

// The conversion, the raw copy and (for a Unicode list, when there is one) iconv in turns;
// state.range(1) rounds of one of each.
void BM_ConvertVsCopy(benchmark::State& state) {
    std::size_t size = 0;
    const Form form = static_cast<Form>(state.range(2));
    const std::string& in = trackList(static_cast<std::size_t>(state.range(0)), form, &size);
    const std::string convertOut = gDir + "/convert_csv.csv";
    const std::string copyOut = gDir + "/copy.txt";
    const std::string iconvOut = gDir + "/iconv.txt";
    const std::string iconv = form != kShiftJis ? findIconv() : std::string();
    const int rounds = static_cast<int>(state.range(1));
    std::vector<double> convertWall, copyWall, iconvWall, convertCpu, copyCpu, iconvCpu;
    std::vector<double> ratioWall, ratioCpu, iconvRatio, firstPassWall;
    for (auto _ : state) {
        warm(in.c_str());
        for (int round = 0; round < rounds; ++round) {
            Times convert{}, copy{}, recode{};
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
            const auto runIconvOnce = [&] {
                if (!iconv.empty()) {
                    recode = timed(iconvOut, [&] {
                        if (!runIconv(iconv, form, in.c_str(), iconvOut.c_str())) {
                            state.SkipWithError("iconv failed");
                        }
                    });
                }
            };
            // Each contender goes first, second and last in turn.
            const std::function<void()> runs[] = {runCopy, runConvert, runIconvOnce};
            for (int k = 0; k < 3; ++k) {
                runs[(round + k) % 3]();
            }
            if (form != kShiftJis) {
                firstPassWall.push_back(timed(copyOut, [&] { firstPass(in.c_str()); }).wallMs);
            }
            convertWall.push_back(convert.wallMs);
            copyWall.push_back(copy.wallMs);
            convertCpu.push_back(convert.cpuMs);
            copyCpu.push_back(copy.cpuMs);
            ratioWall.push_back(convert.wallMs / copy.wallMs);
            ratioCpu.push_back(convert.cpuMs / copy.cpuMs);
            if (!iconv.empty()) {
                iconvWall.push_back(recode.wallMs);
                iconvCpu.push_back(recode.cpuMs);
                iconvRatio.push_back(convert.wallMs / recode.wallMs);
            }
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
    if (!iconvWall.empty()) {
        state.counters["iconv_ms"] = median(iconvWall);
        state.counters["iconv_cpu_ms"] = median(iconvCpu);
        state.counters["iconv_ratio"] = median(iconvRatio);
        state.counters["iconv_ratio_max"] = *std::max_element(iconvRatio.begin(), iconvRatio.end());
    }
    if (!firstPassWall.empty()) {
        state.counters["first_pass_ms"] = median(firstPassWall);
    }
    state.counters["input_MB"] = static_cast<double>(size) / 1e6;
}

void BM_PeakMemory(benchmark::State& state) {
    std::size_t size = 0;
    const std::string in = trackList(static_cast<std::size_t>(state.range(0)),
                                     static_cast<Form>(state.range(1)), &size);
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

// form: 0 Shift-JIS, 1 UTF-8, 2 UTF-16.
BENCHMARK(BM_ConvertVsCopy)
    ->Args({200, 15, kShiftJis})
    ->Args({100, 15, kUtf8})
    ->Args({100, 15, kUtf16})
    ->ArgNames({"MB", "rounds", "form"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)
    ->Args({20, kShiftJis})
    ->Args({200, kShiftJis})
    ->Args({100, kUtf8})
    ->Args({100, kUtf16})
    ->ArgNames({"MB", "form"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--convert-only") == 0) {
        return convertFile(argv[2], argv[3], ",") == ConvertResult::Ok ? 0 : 1;
    }
    const char* const generators[] = {"--generate", "--generate-utf8", "--generate-utf16"};
    for (const Form form : {kShiftJis, kUtf8, kUtf16}) {
        if (argc == 4 && std::strcmp(argv[1], generators[form]) == 0) {
            generate(argv[3], static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10)), form);
            return 0;
        }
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
