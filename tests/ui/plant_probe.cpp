// Loads the planted DLLs by name, as a program that does not narrow its DLL search would, from
// the folder they were planted in: the proof that the environment of the planting test would
// run them. Gives the number of them that could not be loaded.

#include <windows.h>
#include <initializer_list>

int main() {
    int missing = 0;
    for (const wchar_t* name : {L"uxtheme.dll", L"dwmapi.dll"}) {
        if (LoadLibraryW(name) == nullptr) {
            ++missing;
        }
    }
    return missing;
}
