// A second process for the convertFile tests: converts the list named by its first argument into
// the table named by its second and exits with the result's number, so a test can run a
// conversion beside its own, or end one half way. The arguments are read in their wide form and
// turned into UTF-8, the form convertFile takes, so a path in any script comes through.
#include "convert/convert.h"
#include "platform/wide.h"

#include <windows.h>
#include <shellapi.h>

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    static char list[4096];
    static char table[4096];
    if (arguments == nullptr || count != 3 ||
        utf8FromWide(arguments[1], list, sizeof list) != ExactText::Ok ||
        utf8FromWide(arguments[2], table, sizeof table) != ExactText::Ok) {
        return 100;
    }
    LocalFree(arguments);
    return static_cast<int>(convertFile(list, table, ","));
}
