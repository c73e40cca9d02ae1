// Vandrel.exe started as a user starts it from Downloads: a copy in a folder of its own, beside
// DLLs that carry the names of system DLLs the system, the shell and the common controls load
// (planted_dll.cpp, built under each name), from another current folder. The window is used as a
// user would (a drop, a drop that fails with its message box, the folder chooser, the end), and
// no file of the copy's folder but the copy may be mapped into the process, nor any planted DLL
// run. Under Wine, /proc/<pid>/maps of the process shows every file it has mapped by its Unix
// path, the DLLs among them.
//
// ctest runs it twice: with Wine's own DLL settings, under which Wine takes some of these names
// from the program's folder, and with Wine told to prefer a DLL of each planted name found on
// the search path, as Windows does for a DLL that is no KnownDLL (WINEDLLOVERRIDES, which the
// programs started here inherit: Wine takes it from the Unix environment it was started with,
// not from the one a program passes on).

#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/drop_hook.h"
#include "tests/ui/drops.h"
#include "tests/ui/texts.h"

#include <windows.h>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 20000;

// The pieces of text between separators (one empty piece for an empty text).
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// The planted names, from the build (VANDREL_PLANTED_DLLS: comma-separated, without ".dll").
std::vector<std::string> plantedNames() {
    std::vector<std::string> names;
    for (const std::string& name : split(VANDREL_PLANTED_DLLS, ',')) {
        names.push_back(name + ".dll");
    }
    return names;
}

bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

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

// The planted names that WINEDLLOVERRIDES tells Wine to take from the search path first
// ("name,name=n,b;..."); Windows always does so for a DLL that is no KnownDLL.
std::set<std::string> preferredByWine() {
    char overrides[4096] = {};
    const DWORD length = GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    std::set<std::string> preferred;
    if (length == 0 || length >= sizeof overrides) {
        return preferred;
    }
    for (const std::string& entry : split(overrides, ';')) {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos && entry.compare(equals + 1, 1, "n") == 0) {
            for (const std::string& name : split(entry.substr(0, equals), ',')) {
                preferred.insert(name + ".dll");
            }
        }
    }
    return preferred;
}

// A program started with this process's environment; ended by force if it is still running
// when the test is done with it, so that a hung program fails the test instead of holding it.
struct Started {
    PROCESS_INFORMATION process = {};
    bool ok = false;

    Started(const std::string& exe,
            const std::string& arguments,
            const std::string& currentFolder) {
        std::wstring commandLine = L"\"" + widePath(exe) + L"\" " + widePath(arguments);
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

    bool running() const {
        return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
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

// One line of /proc/<pid>/maps that names a file.
struct Mapping {
    unsigned long long inode;
    std::string path;
};

// The files process procFolder (Z:\proc\<pid>) has mapped, one entry per line; empty when the
// process is gone or not ours to read.
std::vector<Mapping> mappingsOf(const std::string& procFolder) {
    std::vector<Mapping> mappings;
    for (const std::string& line : split(readBytes(procFolder + "\\maps"), '\n')) {
        // address perms offset dev inode path (the path may hold spaces)
        char address[64], perms[8], offset[32], device[32];
        unsigned long long inode = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "%63s %7s %31s %31s %llu %n", address, perms, offset, device,
                        &inode, &used) >= 5 &&
            used > 0 && static_cast<std::size_t>(used) < line.size() &&
            line[static_cast<std::size_t>(used)] == '/') {
            mappings.push_back({inode, line.substr(static_cast<std::size_t>(used))});
        }
    }
    return mappings;
}

// The file index of path, which Wine takes from the file's Unix inode; 0 when it cannot be read.
unsigned long long fileIndexOf(const std::string& path) {
    HANDLE file = CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool read = GetFileInformationByHandle(file, &info) != FALSE;
    CloseHandle(file);
    return read ? (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow
                : 0;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Watches the memory map of the Unix process that runs a Windows program started here, from the
// moment it is found until it has ended: every file mapped from the program's own folder but the
// program itself is noted, with the stage of the run it was first seen in.
struct MapsWatch {
    std::string procFolder;   // Z:\proc\<pid>
    std::string programPath;  // the program's Unix path, as the maps name it
    std::string folder;       // its folder, with a slash at the end
    std::mutex lock;
    std::string stage = "start";
    std::vector<std::string> foreign;  // "<path> (<stage>)"
    std::set<std::string> seen;        // every path mapped in any sample
    int samples = 0;
    std::atomic<bool> stop{false};
    std::thread sampler;

    // Finds the process that maps program (its file index fileIndex) among those in /proc.
    bool find(const std::string& program, unsigned long long fileIndex) {
        const std::string name = program.substr(program.find_last_of('\\') + 1);
        for (const std::string& entry : entriesOf("Z:\\proc")) {
            if (entry.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            const std::string candidate = "Z:\\proc\\" + entry;
            for (const Mapping& mapping : mappingsOf(candidate)) {
                if (mapping.inode == fileIndex && endsWith(mapping.path, "/" + name)) {
                    procFolder = candidate;
                    programPath = mapping.path;
                    folder = programPath.substr(0, programPath.find_last_of('/') + 1);
                    return true;
                }
            }
        }
        return false;
    }

    // One look at the maps; false when there is no process to look at (not found, or gone).
    bool sample() {
        if (procFolder.empty()) {
            return false;
        }
        const std::vector<Mapping> mappings = mappingsOf(procFolder);
        std::lock_guard<std::mutex> held(lock);
        for (const Mapping& mapping : mappings) {
            if (seen.insert(mapping.path).second && mapping.path != programPath &&
                mapping.path.compare(0, folder.size(), folder) == 0) {
                foreign.push_back(mapping.path + " (" + stage + ")");
            }
        }
        samples += mappings.empty() ? 0 : 1;
        return !mappings.empty();
    }

    void start(const Started& program) {
        sampler = std::thread([this, &program] {
            while (!stop && (sample() || program.running())) {
                Sleep(5);
            }
        });
    }

    // Marks the stage the run has reached, after one more look at the maps in the stage before.
    void enter(const std::string& next) {
        sample();
        std::lock_guard<std::mutex> held(lock);
        stage = next;
    }

    void finish() {
        stop = true;
        if (sampler.joinable()) {
            sampler.join();
        }
    }

    ~MapsWatch() {
        finish();
    }

    bool mapped(const std::string& fileName) {
        std::lock_guard<std::mutex> held(lock);
        for (const std::string& path : seen) {
            if (endsWith(path, "/" + fileName)) {
                return true;
            }
        }
        return false;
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
std::string askedText(HWND window, int id) {
    wchar_t text[1024] = {};
    SendMessageTimeoutW(GetDlgItem(window, id), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, kWaitMs, nullptr);
    return utf8Path(text);
}

bool isChooser(HWND window) {
    return className(window) == "#32770" && childOfClass(window, "SysTreeView32") != nullptr;
}

// A message box: a dialog whose message is the static 0xFFFF.
bool isMessageBox(HWND window) {
    return className(window) == "#32770" && IsWindowVisible(window) &&
           GetDlgItem(window, 0xFFFF) != nullptr;
}

// The markers the planted DLLs left in folder, with the program each names.
std::vector<std::string> markersIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const std::string& dll : plantedNames()) {
        const std::string marker = joinPath(folder, dll + ".loaded");
        if (fileExists(marker)) {
            const std::string program = readBytes(marker);
            found.push_back(dll + " (loaded by " +
                            utf8Path(std::wstring(reinterpret_cast<const wchar_t*>(program.data()),
                                                  program.size() / sizeof(wchar_t))) +
                            ")");
        }
    }
    return found;
}

void removeMarkers(const std::string& folder) {
    for (const std::string& dll : plantedNames()) {
        DeleteFileW(widePath(joinPath(folder, dll + ".loaded")).c_str());
    }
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

TEST(PlantedDlls, NeitherMappedNorRunInVandrel) {
    const std::vector<std::string> planted = plantedNames();
    ASSERT_EQ(planted.size(), 24u);
    const ScratchFolder scratch;
    const std::string folder = scratch.at("planted"), current = scratch.at("current");
    ASSERT_TRUE(makeFolder(folder) && makeFolder(current));
    const std::string built = joinPath(testFolder(), "planted");
    std::string names;
    for (const std::string& dll : planted) {
        ASSERT_TRUE(copyInto(joinPath(built, dll), folder, dll)) << dll;
        names += dll + " ";
    }
    ASSERT_TRUE(copyInto(vandrelExePath(), folder, "Vandrel.exe")) << vandrelExePath();
    ASSERT_TRUE(copyInto(joinPath(built, "plant_probe.exe"), folder, "plant_probe.exe"));

    // A program that loads the names without narrowing its search runs planted DLLs: every one
    // Wine is told to prefer, and with Wine's own settings those it takes from the program's
    // folder. Otherwise no marker below would mean anything.
    const std::set<std::string> preferred = preferredByWine();
    {
        const Started probe(joinPath(folder, "plant_probe.exe"), names, current);
        ASSERT_TRUE(probe.ok);
        EXPECT_EQ(probe.exitCode(), 0);
    }
    const std::vector<std::string> ranInProbe = markersIn(folder);
    std::printf(
        "planted DLLs Wine is told to prefer: %zu; planted DLLs the probe ran: %zu of %zu\n",
        preferred.size(), ranInProbe.size(), planted.size());
    ASSERT_FALSE(ranInProbe.empty())
        << "no planted DLL ran where nothing keeps them out; " << folder << " holds "
        << ::testing::PrintToString(entriesOf(folder));
    for (const std::string& dll : planted) {
        EXPECT_TRUE(preferred.count(dll) == 0 || fileExists(joinPath(folder, dll + ".loaded")))
            << dll << ", preferred by Wine, did not run in the probe";
    }
    removeMarkers(folder);
    ASSERT_TRUE(DeleteFileW(widePath(joinPath(folder, "plant_probe.exe")).c_str()));
    ASSERT_TRUE(markersIn(folder).empty());

    const std::string list = scratch.at("disc.txt"), missing = scratch.at("missing.txt");
    ASSERT_TRUE(writeBytes(list, trackList("Disc")));
    const std::string table = joinPath(current, "disc_csv.csv");
    const std::string exe = joinPath(folder, "Vandrel.exe");
    const unsigned long long exeIndex = fileIndexOf(exe);
    ASSERT_NE(exeIndex, 0u);
    const Started vandrel(exe, "", current);
    ASSERT_TRUE(vandrel.ok);
    MapsWatch watch;
    const bool watched = underWine();
    if (watched) {
        ASSERT_TRUE(waitFor([&] { return watch.find(exe, exeIndex) || !vandrel.running(); }) &&
                    vandrel.running())
            << "no process in /proc maps " << exe;
        watch.start(vandrel);
    }
    HWND dialog = nullptr;
    const auto idle = [&] { return IsWindowVisible(dialog) && IsWindowEnabled(dialog); };
    ASSERT_TRUE(waitFor([&] {
        dialog = windowOf(vandrel, [](HWND window) {
            return className(window) == "#32770" && windowText(window) == "Vandrel";
        });
        return dialog != nullptr && idle();
    })) << "the window never appeared";

    // The folder field holds the current folder, where the drop writes its table.
    watch.enter("a drop");
    EXPECT_EQ(showBytes(askedText(dialog, IDC_OUTDIR)), showBytes(current));
    ASSERT_TRUE(dropInto(vandrel, dialog, list));
    EXPECT_TRUE(waitFor([&] { return readBytes(table) == tagTable("Disc", ","); }))
        << showBytes(readBytes(table)) << " status: " << askedText(dialog, IDC_STATUS);
    EXPECT_TRUE(waitFor(idle));

    watch.enter("a failing drop's message box");
    ASSERT_TRUE(dropInto(vandrel, dialog, missing));
    HWND box = nullptr;
    EXPECT_TRUE(waitFor([&] { return (box = windowOf(vandrel, isMessageBox)) != nullptr; }))
        << "no message box for a missing file";
    EXPECT_EQ(showBytes(askedText(box, 0xFFFF)),
              showBytes(texts::message(IDS_CONVERT_FAILED, {missing})));
    watch.enter("a failing drop's message box, open");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(box) && idle(); })) << "the box never closed";

    watch.enter("the folder chooser");
    clickButton(dialog, IDC_BROWSE);
    HWND chooser = nullptr;
    EXPECT_TRUE(waitFor([&] { return (chooser = windowOf(vandrel, isChooser)) != nullptr; }))
        << "the folder chooser never opened";
    watch.enter("the folder chooser, open");
    PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(chooser) && idle(); }))
        << "the folder chooser never closed";
    EXPECT_EQ(showBytes(askedText(dialog, IDC_OUTDIR)), showBytes(current));

    watch.enter("the end");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(vandrel.exitCode(), 0);
    watch.finish();
    const std::vector<std::string> markers = markersIn(folder);
    EXPECT_TRUE(markers.empty()) << "planted DLLs ran: " << ::testing::PrintToString(markers);
    if (watched) {
        std::printf("%d looks at %s; files of %s mapped: %zu\n", watch.samples,
                    watch.procFolder.c_str(), watch.folder.c_str(), watch.foreign.size());
        // The maps name the system's DLLs too, the shell's among them: the watch sees DLLs.
        EXPECT_TRUE(watch.mapped("shell32.dll")) << ::testing::PrintToString(watch.seen);
        EXPECT_TRUE(watch.foreign.empty())
            << "files of the exe's folder were mapped: " << ::testing::PrintToString(watch.foreign);
    }
}

}  // namespace
