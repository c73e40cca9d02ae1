// Feeds each file named on the command line to the fuzz target once, for builds without
// libFuzzer. A fault shows up as a sanitizer report, a crash or a failed check in the target.
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::FILE* f = std::fopen(argv[i], "rb");
        if (f == nullptr) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 1;
        }
        std::vector<std::uint8_t> data;
        int c;
        while ((c = std::fgetc(f)) != EOF) {
            data.push_back(static_cast<std::uint8_t>(c));
        }
        std::fclose(f);
        LLVMFuzzerTestOneInput(data.data(), data.size());
        ++replayed;
    }
    std::printf("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
