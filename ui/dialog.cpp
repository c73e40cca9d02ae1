// The main dialog: its procedure, the default output folder and the folder chooser.

#include "outdir/outdir.h"
#include "res/resource.h"
#include "ui/ui.h"

#include <shlobj.h>

int initOutputFolder(HWND dialog) {
    // Read in its wide form, whatever script its names are in; a directory longer than the field
    // takes, or with a lone surrogate in a name, is not shown.
    wchar_t wide[kFolderWideSize];
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(kFolderWideSize), wide);
    char folder[kFolderPathSize];
    if (length == 0 || length > kFolderTextMax ||
        utf8FromWide(wide, folder, sizeof folder) != ExactText::Ok) {
        showStringMessage(dialog, IDS_NO_CURRENT_DIR);
        return 1;
    }
    stripTrailingSeparators(folder);
    wideFromUtf8(folder, wide, kFolderWideSize);
    // One more than a folder text may have: a paste past the limit is cut to fit, and the cut
    // text would name another folder. Cut to this, it is always too long, and refused.
    SendDlgItemMessageW(dialog, IDC_OUTDIR, EM_LIMITTEXT, kFolderTextMax + 1, 0);
    SetDlgItemTextW(dialog, IDC_OUTDIR, wide);
    return 0;
}

namespace {

// Whether path names the very folder item: a shell may cut a path at MAX_PATH and report it whole
// (Wine's does), and a cut path is another folder, or none. A shorter one was never cut.
bool namesFolder(const wchar_t* path, PCIDLIST_ABSOLUTE item) {
    if (lstrlenW(path) < MAX_PATH - 1) {
        return true;
    }
    PIDLIST_ABSOLUTE named = nullptr;
    if (FAILED(SHParseDisplayName(path, nullptr, &named, 0, nullptr)) || named == nullptr) {
        return false;
    }
    const bool same = ILIsEqual(item, named) != FALSE;
    ILFree(named);
    return same;
}

}  // namespace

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
    LPITEMIDLIST item = SHBrowseForFolderW(&info);
    if (item == nullptr) {
        allocator->Release();
        return 2;
    }
    // The path as long as the field takes, not cut at MAX_PATH as SHGetPathFromIDListW's is.
    // The chooser offers only folders of the file system, so one without a path is one whose
    // path is longer: the field keeps its text rather than lose it to nothing (an empty field
    // would write into the drive's root) or to another folder.
    wchar_t path[kFolderWideSize] = {};
    const bool found = SHGetPathFromIDListEx(item, path, static_cast<DWORD>(kFolderWideSize),
                                             GPFIDL_DEFAULT) != FALSE &&
                       namesFolder(path, item);
    allocator->Free(item);
    allocator->Release();
    if (!found || path[0] == L'\0') {
        showNumberMessage(dialog, IDS_FOLDER_TOO_LONG, static_cast<unsigned>(kFolderTextMax));
        return 3;
    }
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
            SetDlgItemTextW(dialog, IDC_STATUS, L"");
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
