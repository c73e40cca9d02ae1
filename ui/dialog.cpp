// The main dialog: its procedure, the default output folder and the folder chooser.

#include "outdir/outdir.h"
#include "res/resource.h"
#include "ui/ui.h"

#include <shlobj.h>

int initOutputFolder(HWND dialog) {
    // Read in its wide form and turned into code page 932 exactly: GetCurrentDirectoryA would
    // guess a character the code page lacks, and a guessed folder is another folder. A
    // directory that does not fit, or cannot be spelt, is not shown.
    wchar_t wide[kFolderTextSize];
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(kFolderTextSize), wide);
    char folder[kFolderTextSize];
    if (length == 0 || length > kFolderTextMax ||
        exactShiftJis(wide, folder, sizeof folder) != ExactText::Ok) {
        showStringMessage(dialog, IDS_NO_CURRENT_DIR);
        return 1;
    }
    stripTrailingSeparators(folder);
    SendDlgItemMessageW(dialog, IDC_OUTDIR, EM_LIMITTEXT, kFolderTextMax, 0);
    SetDlgItemTextA(dialog, IDC_OUTDIR, folder);
    return 0;
}

int browseForFolder(HWND dialog, int controlId) {
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || allocator == nullptr) {
        return 1;
    }
    // No root, title or callback: the chooser starts at the desktop, not at the field's folder.
    BROWSEINFOW info;
    ZeroMemory(&info, sizeof info);
    info.hwndOwner = dialog;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    wchar_t path[MAX_PATH] = {};
    LPITEMIDLIST item = SHBrowseForFolderW(&info);
    if (item == nullptr) {
        allocator->Release();
        return 2;
    }
    // Its result is not needed: on failure the path stays empty and so does the field. The
    // path goes in as the shell gives it; a drop refuses it if code page 932 cannot spell it.
    SHGetPathFromIDListW(item, path);
    allocator->Free(item);
    allocator->Release();
    SetDlgItemTextW(dialog, controlId, path);
    return 0;
}

namespace {

// A dialog shows no icon of its own: the title bar, Alt+Tab and the taskbar take the ones set
// here, each at the size the system draws it. Shared images belong to the system, which frees
// them; they are loaded at the standard sizes, as shared images must be.
void setDialogIcons(HWND dialog) {
    const struct {
        WPARAM kind;
        int width;
        int height;
    } icons[] = {
        {ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
        {ICON_SMALL, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)},
    };
    for (const auto& icon : icons) {
        HANDLE image = LoadImageW(appInstance, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON, icon.width,
                                  icon.height, LR_SHARED);
        SendMessageW(dialog, WM_SETICON, icon.kind, reinterpret_cast<LPARAM>(image));
    }
}

}  // namespace

INT_PTR CALLBACK mainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            setDialogIcons(dialog);
            SetDlgItemTextA(dialog, IDC_STATUS, "");
            CheckDlgButton(dialog, IDC_COMMA, BST_CHECKED);
            initOutputFolder(dialog);
            // Checking the Comma button also made it a tab stop (radio buttons carry WS_TABSTOP
            // while checked), so the first tab stop the dialog manager focuses after TRUE is
            // Comma. The focus belongs in the folder field: move it there once the dialog is up.
            PostMessageW(dialog, WM_NEXTDLGCTL,
                         reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_OUTDIR)), TRUE);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:  // Enter: there is no default button, so the key arrives as IDOK
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    break;
                case IDC_BROWSE:
                    browseForFolder(dialog, IDC_OUTDIR);
                    break;
                default:
                    break;
            }
            return TRUE;
        case WM_DROPFILES:
            onDropFiles(dialog, reinterpret_cast<HDROP>(wParam));
            return FALSE;
        default:
            return FALSE;
    }
}
