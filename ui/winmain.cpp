// Program entry: Vandrel is its one modal dialog.

#include "res/resource.h"
#include "ui/ui.h"

#include <commctrl.h>
#include <objbase.h>

HINSTANCE appInstance = nullptr;

namespace {

// A function of a module already loaded, or null when the module lacks it. The cast goes through
// void (*)(), the one function type every other may be cast from.
template <typename Function>
Function functionOf(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A DLL loaded by name is looked for beside the exe first, then in the current folder: the very
// places a web page saves into when Vandrel is unpacked into Downloads. From here on the whole
// process, the shell's and the common controls' own loads included, looks in the system folder
// alone. SetDefaultDllDirectories came with Windows 8 and with update KB2533623 for Windows 7;
// without it, the current folder at least leaves the search.
void searchSystemFolderOnly() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const auto setDefaultDllDirectories = functionOf<SetDefaultDllDirectoriesFunction>(
        GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (setDefaultDllDirectories != nullptr) {
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    SetDllDirectoryW(L"");
}

// The manifest asks for version 6 of the common controls (themed buttons, fields and statics),
// which want to be loaded before the first window of theirs is made; the manifest's activation
// context picks that version for this load as for an import. They are not imported: the imports
// of an import are resolved before WinMain runs, by a search that starts beside the exe. A failure
// leaves the classic controls, which work just the same. The module stays for the life of the
// process: its window classes are the dialog's.
void loadCommonControls() {
    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    if (controls == nullptr) {
        return;
    }
    using InitCommonControlsExFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto initCommonControlsEx =
        functionOf<InitCommonControlsExFunction>(controls, "InitCommonControlsEx");
    if (initCommonControlsEx != nullptr) {
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_STANDARD_CLASSES};
        initCommonControlsEx(&classes);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // First of all: USER32, SHELL32 and ole32 are delay-loaded, each by the first call into it,
    // so no call into them may come before this one.
    searchSystemFolderOnly();
    appInstance = instance;
    loadCommonControls();
    // The folder chooser hosts shell objects, which need an apartment-threaded COM on the
    // thread that runs it: this one.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A Unicode window, so that its field keeps what the user typed or pasted. Its result is not
    // looked at: a dialog that cannot be created ends the program quietly.
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, mainDialogProc, 0);
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return 0;
}
