// Loads the DLLs its arguments name, by name, as a program that does not narrow its DLL search
// would, from the folder they were planted in: the proof that the environment of the planting
// test would run them. Gives the number of them that could not be loaded.

#include <windows.h>

int main(int argc, char** argv) {
    int missing = 0;
    for (int i = 1; i < argc; ++i) {
        if (LoadLibraryA(argv[i]) == nullptr) {
            ++missing;
        }
    }
    return missing;
}
