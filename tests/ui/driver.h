// Runs Vandrel's real dialog (WinMain on the calling thread, from the resources linked into this
// executable) under a script of steps, answers every message box and folder chooser it opens,
// and records what they showed. Every wait is bounded: a run that does not end by itself within
// its time limit is closed and marked timedOut; one whose thread never comes back to its message
// loop ends the test program, failing it.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// One message box as it appeared. Texts are UTF-8, read from the window in their wide form.
struct BoxSeen {
    std::string text;               // the message (static control 0xFFFF)
    std::wstring wideText;          // the same, as the box holds it
    bool closedUnanswered = false;  // gone before the driver answered it (Session::boxHoldMs)
    std::string caption;            // the box's title
    std::string statusLine;         // Vandrel's status line at the moment the box appeared
    bool ownedByDialog = false;
    HWND window = nullptr;       // the box itself (gone once it has closed)
    HWND owner = nullptr;        // the window that owned it
    bool dialogEnabled = false;  // whether Vandrel's window could be used while it was opening
    bool okButtonOnly = false;   // one visible button, IDOK, and no visible icon
    bool dialogVisible = false;  // whether Vandrel's window was already shown
};

// How to answer one opening of the folder chooser: cancel it, or choose path.
struct ChooserAnswer {
    bool choose = false;
    std::string path;  // a folder under C:\ (Wine selects those reliably), in UTF-8
};

// A step runs once the dialog is idle: enabled (no box or chooser open) and every message
// posted by the step before it handled. Steps post input as the user's actions would arrive.
using Step = std::function<void(HWND dialog)>;

struct Session {
    std::vector<Step> steps;
    std::vector<ChooserAnswer> chooserAnswers;  // in order of opening; missing ones cancel
    // duringBoxes[i] runs when the i-th message box has opened, before it is answered: input it
    // posts reaches the dialog while the box is on screen, as a drop from the shell can.
    std::vector<Step> duringBoxes;
    // Each box is answered once it has been open this long and can be answered, as a user
    // clicks only a box that is not disabled by another one over it.
    DWORD boxHoldMs = 0;
    DWORD timeLimitMs = 20000;

    // What the run saw.
    HWND dialog = nullptr;
    std::vector<BoxSeen> boxes;
    int choosersSeen = 0;
    std::vector<std::string> chooserProblems;  // a choice that could not be made
    std::size_t stepsRun = 0;
    bool timedOut = false;
    int result = -1;  // what WinMain returned
};

// Runs WinMain until the dialog ends (a step must end it, e.g. with Escape) or the time limit.
void runVandrel(Session* session);

// Input as it reaches the dialog's message loop.
void pressKey(UINT virtualKey);                               // to the focused control
void clickButton(HWND dialog, int id);                        // BM_CLICK
void typeText(HWND dialog, int id, const std::string& text);  // UTF-8, WM_CHAR per UTF-16 unit
// Posts WM_DROPFILES with a narrow drop of the UTF-8 paths, in code page 932 as the shell gives
// them to an old program (a path it cannot spell exactly fails the test), or a wide one.
HGLOBAL dropFiles(HWND dialog, const std::vector<std::string>& paths);
HGLOBAL dropWideFiles(HWND dialog, const std::vector<std::wstring>& paths);
// A key pressed on the keyboard: it waits in the system's input queue until a message loop
// takes it, and goes to whatever window has the focus then.
void typeKey(WORD virtualKey);

// The shell's form of a drop: a DROPFILES header with fWide FALSE, then the ANSI paths (bytes as
// given), each NUL-terminated, and one more NUL.
HGLOBAL makeDrop(const std::vector<std::string>& paths);
// The same with fWide TRUE and UTF-16 paths, as Explorer and Wine's X drops give them.
HGLOBAL makeWideDrop(const std::vector<std::wstring>& paths);

// A UTF-8 text as the window holds it: UTF-16, a long path never in its \\?\ form.
std::wstring wideText(const std::string& text);

// The folder of this test executable (the build's tests\ui), and Vandrel.exe as the build made
// it, found from there.
std::string testFolder();
std::string vandrelExePath();

// Readers of the live dialog; texts in UTF-8.
std::string controlText(HWND dialog, int id);
std::string windowText(HWND window);
std::wstring windowWideText(HWND window);
std::string className(HWND window);
// The first window of class wantedClass among parent's children at any depth, or null.
HWND childOfClass(HWND parent, const char* wantedClass);
