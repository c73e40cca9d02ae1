// Vandrel.exe started as a user starts it from Downloads: a copy in a folder of its own, beside
// DLLs that carry the names of system DLLs the common controls and the shell load (uxtheme,
// dwmapi), from another current folder. The window is used as a user would (a drop, the folder
// chooser) and none of the planted DLLs may run. Under Wine, ctest adds uxtheme,dwmapi=n,b to
// WINEDLLOVERRIDES, which makes the loader search for those names as Windows does, beside the exe
// first, instead of taking its own; the programs started here inherit it.

#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/drop_hook.h"
#include "tests/ui/drops.h"

#include <windows.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 20000;
const char* const kPlanted[] = {"uxtheme.dll", "dwmapi.dll"};

// Asks done every 50 ms until it holds or ms have passed; whether it held.
bool waitFor(const std::function<bool()>& done, DWORD ms = kWaitMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) {
            return false;
        }
        Sleep(50);
    }
    return true;
}

// A program started with this process's environment; ended by force if it is still running
// when the test is done with it, so that a hung program fails the test instead of holding it.
struct Started {
    PROCESS_INFORMATION process = {};
    bool ok = false;

    Started(const std::string& exe, const std::string& currentFolder) {
        std::wstring commandLine = L"\"" + widePath(exe) + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        ok = CreateProcessW(widePath(exe).c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                            nullptr, widePath(currentFolder).c_str(), &startup, &process) != FALSE;
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    ~Started() {
        if (!ok) {
            return;
        }
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, kWaitMs);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    // The exit code once the program has ended within the wait, else -1.
    long exitCode() const {
        DWORD code = 0;
        if (WaitForSingleObject(process.hProcess, kWaitMs) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process.hProcess, &code)) {
            return -1;
        }
        return static_cast<long>(code);
    }
};

struct WindowSearch {
    DWORD processId;
    std::function<bool(HWND)> wanted;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && search->wanted(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A top-level window of the process that wanted accepts, or null.
HWND windowOf(const Started& program, const std::function<bool(HWND)>& wanted) {
    WindowSearch search{program.process.dwProcessId, wanted, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A control's text in UTF-8, asked of its window procedure (for a window of another process
// GetWindowText gives no control's text); empty when the program does not answer in time.
std::string askedText(HWND dialog, int id) {
    wchar_t text[1024] = {};
    SendMessageTimeoutW(GetDlgItem(dialog, id), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, kWaitMs, nullptr);
    return utf8Path(text);
}

bool isChooser(HWND window) {
    return className(window) == "#32770" && childOfClass(window, "SysTreeView32") != nullptr;
}

// The markers the planted DLLs left in folder, with the program each names.
std::vector<std::string> markersIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const char* dll : kPlanted) {
        const std::string marker = joinPath(folder, std::string(dll) + ".loaded");
        if (fileExists(marker)) {
            const std::string program = readBytes(marker);
            found.push_back(marker + " (loaded by " +
                            utf8Path(std::wstring(reinterpret_cast<const wchar_t*>(program.data()),
                                                  program.size() / sizeof(wchar_t))) +
                            ")");
        }
    }
    return found;
}

// Drops path onto the dialog of program, through the hook that posts it from there; whether
// the dialog took the message.
bool dropInto(const Started& program, HWND dialog, const std::string& path) {
    HHOOK hook = installDropHook(program.process.dwThreadId);
    const ATOM name = GlobalAddAtomW(widePath(path).c_str());
    const bool sent = hook != nullptr && name != 0 &&
                      SendMessageTimeoutW(dialog, RegisterWindowMessageW(kDropMessageName), name, 0,
                                          SMTO_ABORTIFHUNG, kWaitMs, nullptr) != 0;
    GlobalDeleteAtom(name);
    UnhookWindowsHookEx(hook);
    return sent;
}

bool copyInto(const std::string& from, const std::string& folder, const std::string& name) {
    return CopyFileW(widePath(from).c_str(), widePath(joinPath(folder, name)).c_str(), TRUE) !=
           FALSE;
}

TEST(PlantedDlls, NeverRunInVandrel) {
    const ScratchFolder scratch;
    const std::string planted = scratch.at("planted"), current = scratch.at("current");
    ASSERT_TRUE(makeFolder(planted) && makeFolder(current));
    const std::string built = joinPath(testFolder(), "planted");
    for (const char* dll : kPlanted) {
        ASSERT_TRUE(copyInto(joinPath(built, dll), planted, dll)) << dll;
    }
    ASSERT_TRUE(copyInto(vandrelExePath(), planted, "Vandrel.exe")) << vandrelExePath();
    ASSERT_TRUE(copyInto(joinPath(built, "plant_probe.exe"), planted, "plant_probe.exe"));

    // A program that loads the names without narrowing its search runs both planted DLLs:
    // otherwise no marker below would mean anything.
    {
        const Started probe(joinPath(planted, "plant_probe.exe"), current);
        ASSERT_TRUE(probe.ok);
        EXPECT_EQ(probe.exitCode(), 0);
    }
    ASSERT_EQ(markersIn(planted).size(), 2u)
        << "the planted DLLs did not run where nothing keeps them out (under Wine, run the test"
           " through ctest, which prefers them in WINEDLLOVERRIDES); "
        << planted << " holds " << ::testing::PrintToString(entriesOf(planted));
    for (const char* dll : kPlanted) {
        DeleteFileW(widePath(joinPath(planted, std::string(dll) + ".loaded")).c_str());
    }
    ASSERT_TRUE(DeleteFileW(widePath(joinPath(planted, "plant_probe.exe")).c_str()));
    ASSERT_TRUE(markersIn(planted).empty());

    const std::string list = scratch.at("disc.txt");
    ASSERT_TRUE(writeBytes(list, trackList("Disc")));
    const std::string table = joinPath(current, "disc_csv.csv");
    const Started vandrel(joinPath(planted, "Vandrel.exe"), current);
    ASSERT_TRUE(vandrel.ok);
    HWND dialog = nullptr;
    const auto idle = [&] { return IsWindowVisible(dialog) && IsWindowEnabled(dialog); };
    ASSERT_TRUE(waitFor([&] {
        dialog = windowOf(vandrel, [](HWND window) {
            return className(window) == "#32770" && windowText(window) == "Vandrel";
        });
        return dialog != nullptr && idle();
    })) << "the window never appeared";

    // The folder field holds the current folder, where the drop writes its table.
    EXPECT_EQ(showBytes(askedText(dialog, IDC_OUTDIR)), showBytes(current));
    ASSERT_TRUE(dropInto(vandrel, dialog, list));
    EXPECT_TRUE(waitFor([&] { return readBytes(table) == tagTable("Disc", ","); }))
        << showBytes(readBytes(table)) << " status: " << askedText(dialog, IDC_STATUS);
    EXPECT_TRUE(waitFor(idle));

    clickButton(dialog, IDC_BROWSE);
    HWND chooser = nullptr;
    EXPECT_TRUE(waitFor([&] { return (chooser = windowOf(vandrel, isChooser)) != nullptr; }))
        << "the folder chooser never opened";
    PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(chooser) && idle(); }))
        << "the folder chooser never closed";
    EXPECT_EQ(showBytes(askedText(dialog, IDC_OUTDIR)), showBytes(current));

    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(vandrel.exitCode(), 0);
    const std::vector<std::string> markers = markersIn(planted);
    EXPECT_TRUE(markers.empty()) << "a planted DLL ran: " << markers.front();
}

}  // namespace
