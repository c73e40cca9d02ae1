#include "tests/ui/driver.h"

#include "res/resource.h"
#include "tests/testutil.h"

#include <algorithm>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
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
    UINT_PTR boxTimer = 0;
    bool stepRunning = false;
    DWORD started = 0;
    std::vector<HWND> handled;  // boxes and choosers already answered

    struct HeldBox {
        HWND box;
        std::size_t index;  // into session->boxes
        DWORD opened;
    };
    std::vector<HeldBox> held;  // boxes waiting for Session::boxHoldMs

    HWND chooser = nullptr;
    ChooserAnswer answer;
    DWORD chooserOpened = 0;
    bool selectionSent = false;
    DWORD selectionSentAt = 0;
    std::wstring asked;              // the folder the chooser was asked to select
    std::wstring reached;            // the folder the chooser is to show selected now
    std::vector<std::wstring> rest;  // the names below it still to open, in order
};

Run run;

bool isDialogWindow(HWND window) {
    return className(window) == "#32770";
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

void CALLBACK boxTick(HWND, UINT, UINT_PTR, DWORD) {
    for (std::size_t i = 0; i < run.held.size();) {
        const Run::HeldBox& h = run.held[i];
        if (GetTickCount() - h.opened < run.session->boxHoldMs || !IsWindowEnabled(h.box)) {
            ++i;
            continue;
        }
        // Answered at once, inside the loop that runs now, as a click would be: a message
        // posted instead could reach the box after another box had disabled it.
        const HWND box = h.box;
        run.held.erase(run.held.begin() + static_cast<std::ptrdiff_t>(i));
        SendMessageA(box, WM_COMMAND, IDOK, 0);
        return;
    }
}

// A held box destroyed before its time was closed by something other than the driver.
void boxDestroyed(HWND window) {
    for (std::size_t i = 0; i < run.held.size(); ++i) {
        if (run.held[i].box == window) {
            run.session->boxes[run.held[i].index].closedUnanswered = true;
            run.held.erase(run.held.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void recordBox(HWND box) {
    BoxSeen seen;
    seen.wideText = windowWideText(GetDlgItem(box, 0xFFFF));
    seen.text = utf8Path(seen.wideText);
    seen.caption = windowText(box);
    seen.window = box;
    seen.owner = GetWindow(box, GW_OWNER);
    seen.ownedByDialog = seen.owner == run.session->dialog;
    if (run.session->dialog != nullptr) {
        seen.dialogEnabled = IsWindowEnabled(run.session->dialog) != FALSE;
        seen.statusLine = controlText(run.session->dialog, IDC_STATUS);
        seen.dialogVisible = IsWindowVisible(run.session->dialog) != FALSE;
    }
    BoxLook look;
    EnumChildWindows(box, lookAtBoxChild, reinterpret_cast<LPARAM>(&look));
    seen.okButtonOnly = look.visibleButtons == 1 && look.okVisible && !look.iconVisible;
    Session* s = run.session;
    s->boxes.push_back(seen);
    const std::size_t index = s->boxes.size() - 1;
    if (index < s->duringBoxes.size() && s->dialog != nullptr) {
        s->duringBoxes[index](s->dialog);
    }
    run.held.push_back({box, index, GetTickCount()});
    if (run.boxTimer == 0) {
        run.boxTimer = SetTimer(nullptr, 0, kTickMs, boxTick);
    }
}

std::wstring lastComponent(const std::wstring& path) {
    return path.substr(path.rfind(L'\\') + 1);
}

// The text of the tree's selected item, in text (MAX_PATH + 1 units); false when none is.
bool selectedTreeText(HWND tree, wchar_t* text) {
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item == nullptr) {
        return false;
    }
    TVITEMW tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = MAX_PATH;
    return SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)) != FALSE;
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
        // The chooser selects a path of fewer than MAX_PATH characters it is given; below that,
        // each folder is opened in the tree and its child chosen, as a user would click down.
        std::wstring path = wideText(run.answer.path);
        while (path.size() >= MAX_PATH) {
            const std::size_t slash = path.rfind(L'\\');
            run.rest.insert(run.rest.begin(), path.substr(slash + 1));
            path.resize(slash);
        }
        run.reached = path;
        run.asked = path;
        SendMessageW(run.chooser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
        run.selectionSent = true;
        run.selectionSentAt = GetTickCount();
        return;
    }
    HWND tree = childOfClass(run.chooser, "SysTreeView32");
    wchar_t selected[MAX_PATH + 1] = {};
    // A chooser still filling its tree may pass over the selection it was asked for: ask again.
    if (run.reached == run.asked && GetTickCount() - run.selectionSentAt > 1500 &&
        (tree == nullptr || !selectedTreeText(tree, selected) ||
         lastComponent(run.reached) != selected)) {
        SendMessageW(run.chooser, BFFM_SETSELECTIONW, TRUE,
                     reinterpret_cast<LPARAM>(run.asked.c_str()));
        run.selectionSentAt = GetTickCount();
        return;
    }
    if (tree != nullptr && selectedTreeText(tree, selected) &&
        lastComponent(run.reached) == selected) {
        if (run.rest.empty()) {
            PostMessageA(run.chooser, WM_COMMAND, IDOK, 0);
            run.chooser = nullptr;
            return;
        }
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        for (auto child = reinterpret_cast<HTREEITEM>(
                 SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
             child != nullptr;
             child = reinterpret_cast<HTREEITEM>(
                 SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
            wchar_t text[MAX_PATH + 1] = {};
            TVITEMW tv = {};
            tv.mask = TVIF_TEXT;
            tv.hItem = child;
            tv.pszText = text;
            tv.cchTextMax = MAX_PATH;
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
            if (run.rest.front() == text) {
                SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child));
                run.reached += L"\\" + run.rest.front();
                run.rest.erase(run.rest.begin());
                return;
            }
        }
        // An item the chooser opened while it was still busy may have been marked as opened with
        // its children missing: closed and reset, it fills them in when opened on the next tick.
        SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET,
                     reinterpret_cast<LPARAM>(item));
    }
    if (GetTickCount() - run.chooserOpened > kChooserSelectMs) {
        run.session->chooserProblems.push_back("the chooser never selected " + run.answer.path +
                                               " (it reached " + utf8Path(run.reached) +
                                               ", selected " + utf8Path(selected) + ")");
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
    run.asked.clear();
    run.reached.clear();
    run.rest.clear();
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
    } else if (code == HCBT_DESTROYWND) {
        boxDestroyed(window);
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

// The timer watchdog runs on the dialog's own thread: a thread that never comes back to its
// message loop (a read that never ends, an open that waits for ever) is beyond it. Past this
// much longer the whole test program is ended, failing the run, instead of hanging in it.
constexpr DWORD kStuckGraceMs = 15000;

struct StuckWatch {
    HANDLE ended;
    DWORD limitMs;
};

DWORD WINAPI watchForStuckRun(void* param) {
    auto* watch = static_cast<StuckWatch*>(param);
    if (WaitForSingleObject(watch->ended, watch->limitMs) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "the dialog's thread never came back to its message loop: ended\n");
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    return 0;
}

}  // namespace

void runVandrel(Session* session) {
    run = Run();
    run.session = session;
    run.started = GetTickCount();
    run.hook = SetWindowsHookExA(WH_CBT, cbtHook, nullptr, GetCurrentThreadId());
    run.watchdog = SetTimer(nullptr, 0, 250, watchdogTick);
    StuckWatch watch{CreateEventW(nullptr, TRUE, FALSE, nullptr),
                     session->timeLimitMs + kStuckGraceMs};
    HANDLE watcher = CreateThread(nullptr, 0, watchForStuckRun, &watch, 0, nullptr);
    session->result =
        WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
    SetEvent(watch.ended);
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    CloseHandle(watch.ended);
    KillTimer(nullptr, run.watchdog);
    if (run.stepTimer != 0) {
        KillTimer(nullptr, run.stepTimer);
    }
    if (run.chooserTimer != 0) {
        KillTimer(nullptr, run.chooserTimer);
    }
    if (run.boxTimer != 0) {
        KillTimer(nullptr, run.boxTimer);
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
    // The flags are put together unsigned: LPARAM is a signed 32-bit long in a 32-bit build.
    const UINT downFlags = 1u | (scan << 16);
    const auto down = static_cast<LPARAM>(downFlags);
    const auto up = static_cast<LPARAM>(downFlags | (1u << 30) | (1u << 31));
    PostMessageA(focus, WM_KEYDOWN, virtualKey, down);
    PostMessageA(focus, WM_KEYUP, virtualKey, up);
}

void typeKey(WORD virtualKey) {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
        key.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

void clickButton(HWND dialog, int id) {
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void typeText(HWND dialog, int id, const std::string& text) {
    HWND field = GetDlgItem(dialog, id);
    for (wchar_t unit : wideText(text)) {
        PostMessageW(field, WM_CHAR, unit, 1);
    }
}

namespace {

// A DROPFILES header, then each path with its terminating NUL, then one more NUL.
template <typename Char>
HGLOBAL makeDropOf(const std::vector<std::basic_string<Char>>& paths, BOOL wide) {
    std::size_t size = sizeof(DROPFILES) + sizeof(Char);
    for (const auto& path : paths) {
        size += (path.size() + 1) * sizeof(Char);
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = wide;
    auto* at = reinterpret_cast<Char*>(header + 1);
    for (const auto& path : paths) {
        std::memcpy(at, path.c_str(), (path.size() + 1) * sizeof(Char));
        at += path.size() + 1;
    }
    GlobalUnlock(memory);
    return memory;
}

HGLOBAL post(HWND dialog, HGLOBAL drop) {
    PostMessageA(dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    return drop;
}

}  // namespace

HGLOBAL makeDrop(const std::vector<std::string>& paths) {
    return makeDropOf(paths, FALSE);
}

HGLOBAL makeWideDrop(const std::vector<std::wstring>& paths) {
    return makeDropOf(paths, TRUE);
}

HGLOBAL dropFiles(HWND dialog, const std::vector<std::string>& paths) {
    std::vector<std::string> narrow;
    for (const std::string& path : paths) {
        const std::wstring wide = wideText(path);
        std::string bytes(2 * wide.size() + 1, '\0');
        BOOL guessed = FALSE;
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, &bytes[0],
                                          static_cast<int>(bytes.size()), nullptr, &guessed);
        EXPECT_TRUE(n > 0 && !guessed) << "code page 932 cannot spell " << showBytes(path);
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) - 1 : 0);
        narrow.push_back(bytes);
    }
    return post(dialog, makeDrop(narrow));
}

HGLOBAL dropWideFiles(HWND dialog, const std::vector<std::wstring>& paths) {
    return post(dialog, makeWideDrop(paths));
}

std::wstring wideText(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) - 1 : 0);
    return wide;
}

namespace {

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

}  // namespace

HWND childOfClass(HWND parent, const char* wantedClass) {
    ChildSearch search{wantedClass, nullptr};
    EnumChildWindows(parent, findChildOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string testFolder() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    path.resize(path.find_last_of('\\'));
    return path;
}

std::string vandrelExePath() {
    return testFolder() + "\\..\\..\\ui\\Vandrel.exe";
}

std::wstring windowWideText(HWND window) {
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, 4096);
    return text;
}

std::string windowText(HWND window) {
    return utf8Path(windowWideText(window));
}

std::string controlText(HWND dialog, int id) {
    return windowText(GetDlgItem(dialog, id));
}

std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}
