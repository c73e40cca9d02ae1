// A second process for the convertFile tests: converts argv[1] into argv[2] and exits with the
// result's number, so a test can run a conversion beside its own, or end one half way.
#include "convert/convert.h"

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 100;
    }
    return static_cast<int>(convertFile(argv[1], argv[2], ","));
}
