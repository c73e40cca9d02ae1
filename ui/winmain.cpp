// Program entry: Vandrel is its one modal dialog.

#include "res/resource.h"
#include "ui/ui.h"

#include <objbase.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    appInstance = instance;
    // The folder chooser hosts shell objects, which need an apartment-threaded COM on the
    // thread that runs it: this one.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Its result is not looked at: a dialog that cannot be created ends the program quietly.
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, mainDialogProc, 0);
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return 0;
}
