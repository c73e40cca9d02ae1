// Program entry: Vandrel is its one modal dialog.

#include "res/resource.h"
#include "ui/ui.h"

#include <commctrl.h>
#include <objbase.h>

HINSTANCE appInstance = nullptr;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    appInstance = instance;
    // The manifest asks for version 6 of the common controls (themed buttons, fields and
    // statics); the platform wants them loaded before the first window of theirs is made. A
    // failure leaves the classic controls, which work just the same.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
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
