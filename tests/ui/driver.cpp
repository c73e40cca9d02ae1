#include "tests/ui/driver.h"

#include "text/sjis.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <shlobj.h>

namespace {

constexpr UINT kTickMs = 20;
constexpr DWORD kChooserSelectMs = 8000;  // Wine selects a chooser item asynchronously

struct Run {
    Session* session = nullptr;
    HHOOK hook = nullptr;
    UINT_PTR stepTimer = 0;
    UINT_PTR watchdog = 0;
    UINT_PTR chooserTimer = 0;
    bool stepRunning = false;
    DWORD started = 0;
    std::vector<HWND> handled;  // boxes and choosers already answered

    HWND chooser = nullptr;
    ChooserAnswer answer;
    DWORD chooserOpened = 0;
    bool selectionSent = false;
};

Run run;

bool isDialogWindow(HWND window) {
    return className(window) == "#32770";
}

struct ChildSearch {
    const char* wantedClass;
    HWND found;
};

BOOL CALLBACK findChildOfClass(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    if (className(child) == search->wantedClass) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

HWND childOfClass(HWND parent, const char* wantedClass) {
    ChildSearch search{wantedClass, nullptr};
    EnumChildWindows(parent, findChildOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct BoxLook {
    int visibleButtons = 0;
    bool okVisible = false;
    bool iconVisible = false;
};

BOOL CALLBACK lookAtBoxChild(HWND child, LPARAM param) {
    auto* look = reinterpret_cast<BoxLook*>(param);
    // The box is not shown yet when it activates: judge its controls by their own style.
    if ((GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) == 0) {
        return TRUE;
    }
    const std::string cls = className(child);
    if (cls == "Button") {
        ++look->visibleButtons;
        if (GetDlgCtrlID(child) == IDOK) {
            look->okVisible = true;
        }
    } else if (cls == "Static") {
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_ICON && SendMessageA(child, STM_GETICON, 0, 0) != 0) {
            look->iconVisible = true;
        }
    }
    return TRUE;
}

void recordBox(HWND box) {
    BoxSeen seen;
    char text[2048] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    seen.text = text;
    seen.caption = windowText(box);
    seen.ownedByDialog = GetWindow(box, GW_OWNER) == run.session->dialog;
    if (run.session->dialog != nullptr) {
        seen.statusLine = controlText(run.session->dialog, 1001);
        seen.dialogVisible = IsWindowVisible(run.session->dialog) != FALSE;
    }
    BoxLook look;
    EnumChildWindows(box, lookAtBoxChild, reinterpret_cast<LPARAM>(&look));
    seen.okButtonOnly = look.visibleButtons == 1 && look.okVisible && !look.iconVisible;
    run.session->boxes.push_back(seen);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// What follows the last backslash that is not the trail byte of a two-byte character.
std::string lastComponent(const std::string& path) {
    std::size_t start = 0;
    for (const char* p = path.c_str(); *p != '\0'; p = nextChar(p)) {
        if (*p == '\\') {
            start = static_cast<std::size_t>(p - path.c_str()) + 1;
        }
    }
    return path.substr(start);
}

std::string selectedTreeText(HWND tree) {
    auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item == nullptr) {
        return std::string();
    }
    char text[MAX_PATH + 1] = {};
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = MAX_PATH;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

void CALLBACK chooserTick(HWND, UINT, UINT_PTR, DWORD) {
    if (run.chooser == nullptr || !IsWindow(run.chooser)) {
        KillTimer(nullptr, run.chooserTimer);
        run.chooserTimer = 0;
        return;
    }
    if (!run.answer.choose) {
        PostMessageA(run.chooser, WM_COMMAND, IDCANCEL, 0);
        run.chooser = nullptr;
        return;
    }
    if (!run.selectionSent) {
        SendMessageA(run.chooser, BFFM_SETSELECTIONA, TRUE,
                     reinterpret_cast<LPARAM>(run.answer.path.c_str()));
        run.selectionSent = true;
        return;
    }
    HWND tree = childOfClass(run.chooser, "SysTreeView32");
    if (tree != nullptr && selectedTreeText(tree) == lastComponent(run.answer.path)) {
        PostMessageA(run.chooser, WM_COMMAND, IDOK, 0);
        run.chooser = nullptr;
        return;
    }
    if (GetTickCount() - run.chooserOpened > kChooserSelectMs) {
        run.session->chooserProblems.push_back("the chooser never selected " + run.answer.path);
        PostMessageA(run.chooser, WM_COMMAND, IDCANCEL, 0);
        run.chooser = nullptr;
    }
}

void answerChooser(HWND chooser) {
    Session* s = run.session;
    const std::size_t index = static_cast<std::size_t>(s->choosersSeen++);
    run.answer = index < s->chooserAnswers.size() ? s->chooserAnswers[index] : ChooserAnswer();
    run.chooser = chooser;
    run.chooserOpened = GetTickCount();
    run.selectionSent = false;
    if (run.chooserTimer == 0) {
        run.chooserTimer = SetTimer(nullptr, 0, 100, chooserTick);
    }
}

BOOL CALLBACK closeOtherDialogs(HWND window, LPARAM) {
    if (window != run.session->dialog && isDialogWindow(window)) {
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    }
    return TRUE;
}

void CALLBACK watchdogTick(HWND, UINT, UINT_PTR, DWORD) {
    if (GetTickCount() - run.started < run.session->timeLimitMs) {
        return;
    }
    // Keep closing whatever is open until the dialog's loop lets WinMain return.
    run.session->timedOut = true;
    EnumThreadWindows(GetCurrentThreadId(), closeOtherDialogs, 0);
    if (run.session->dialog != nullptr) {
        EndDialog(run.session->dialog, 0);
    }
}

void CALLBACK stepTick(HWND, UINT, UINT_PTR, DWORD) {
    Session* s = run.session;
    // A box or chooser owned by the dialog disables it; its nested loop also delivers our timer.
    if (run.stepRunning || s->dialog == nullptr || !IsWindowEnabled(s->dialog)) {
        return;
    }
    if (s->stepsRun >= s->steps.size()) {
        return;
    }
    run.stepRunning = true;
    s->steps[s->stepsRun++](s->dialog);
    run.stepRunning = false;
}

LRESULT CALLBACK cbtHook(int code, WPARAM wParam, LPARAM lParam) {
    Session* s = run.session;
    auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && s->dialog == nullptr && isDialogWindow(window)) {
        // Vandrel's dialog is the only dialog of this thread created without an owner.
        auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        if (create->lpcs->hwndParent == nullptr) {
            s->dialog = window;
        }
    } else if (code == HCBT_ACTIVATE) {
        if (window == s->dialog) {
            if (run.stepTimer == 0) {
                run.stepTimer = SetTimer(nullptr, 0, kTickMs, stepTick);
            }
        } else if (isDialogWindow(window) &&
                   std::find(run.handled.begin(), run.handled.end(), window) == run.handled.end()) {
            run.handled.push_back(window);
            if (childOfClass(window, "SysTreeView32") != nullptr) {
                answerChooser(window);
            } else if (GetDlgItem(window, 0xFFFF) != nullptr) {
                recordBox(window);
            }
        }
    }
    return CallNextHookEx(run.hook, code, wParam, lParam);
}

}  // namespace

void runVandrel(Session* session) {
    run = Run();
    run.session = session;
    run.started = GetTickCount();
    run.hook = SetWindowsHookExA(WH_CBT, cbtHook, nullptr, GetCurrentThreadId());
    run.watchdog = SetTimer(nullptr, 0, 250, watchdogTick);
    session->result =
        WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
    KillTimer(nullptr, run.watchdog);
    if (run.stepTimer != 0) {
        KillTimer(nullptr, run.stepTimer);
    }
    if (run.chooserTimer != 0) {
        KillTimer(nullptr, run.chooserTimer);
    }
    UnhookWindowsHookEx(run.hook);
    // Drop whatever input the script posted after the dialog ended.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    run = Run();
}

void pressKey(UINT virtualKey) {
    HWND focus = GetFocus();
    const UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    const auto down = static_cast<LPARAM>(1 | (scan << 16));
    const auto up = static_cast<LPARAM>(down | (1u << 30) | (1u << 31));
    PostMessageA(focus, WM_KEYDOWN, virtualKey, down);
    PostMessageA(focus, WM_KEYUP, virtualKey, up);
}

void clickButton(HWND dialog, int id) {
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void typeText(HWND dialog, int id, const std::string& bytes) {
    HWND field = GetDlgItem(dialog, id);
    for (char c : bytes) {
        PostMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
}

HGLOBAL makeDrop(const std::vector<std::string>& paths) {
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths) {
        size += path.size() + 1;
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    char* at = reinterpret_cast<char*>(header + 1);
    for (const std::string& path : paths) {
        std::memcpy(at, path.c_str(), path.size() + 1);
        at += path.size() + 1;
    }
    GlobalUnlock(memory);
    return memory;
}

HGLOBAL dropFiles(HWND dialog, const std::vector<std::string>& paths) {
    HGLOBAL drop = makeDrop(paths);
    PostMessageA(dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    return drop;
}

std::string windowText(HWND window) {
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string controlText(HWND dialog, int id) {
    return windowText(GetDlgItem(dialog, id));
}

std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}
