// The main dialog as the user meets it: start state, the live window against its template,
// the keys that end it, the separator buttons, the folder chooser and an unreadable current
// directory.

#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/expect.h"
#include "tests/ui/texts.h"
#include "ui/ui.h"

#include <algorithm>
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <vector>

namespace {

struct StartState {
    std::string status = "?";
    bool comma = false;
    bool tab = true;
    std::string folder;
    int focusId = 0;
    LRESULT limit = 0;
};

StartState readStartState(HWND dialog) {
    StartState state;
    state.status = controlText(dialog, IDC_STATUS);
    state.comma = IsDlgButtonChecked(dialog, IDC_COMMA) == BST_CHECKED;
    state.tab = IsDlgButtonChecked(dialog, IDC_TAB) == BST_CHECKED;
    state.folder = controlText(dialog, IDC_OUTDIR);
    state.focusId = GetDlgCtrlID(GetFocus());
    state.limit = SendDlgItemMessageA(dialog, IDC_OUTDIR, EM_GETLIMITTEXT, 0, 0);
    return state;
}

TEST(Dialog, StartsWithCommaAndTheCurrentDirectoryAndEnterEndsIt) {
    const ScratchFolder scratch;
    // A folder whose name ends in a character with the Shift-JIS trail byte 0x5C keeps it, and
    // one in any script is shown as it is; a drive root loses its backslash.
    const std::string endsInHyo = scratch.at("start" + texts::kHyoName);
    const std::string anyScript = scratch.at(u8"start Bj\u00F6rk \uD55C\uAD6D \u00A5\U0001F3B5");
    for (const std::string& folder : {endsInHyo, anyScript}) {
        ASSERT_TRUE(CreateDirectoryW(widePath(folder).c_str(), nullptr));
    }
    const struct {
        std::string current;
        std::string field;
    } cases[] = {{endsInHyo, endsInHyo}, {anyScript, anyScript}, {"C:\\", "C:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(showBytes(c.current));
        CurrentDirectoryScope scope(c.current);
        ASSERT_TRUE(scope.entered);
        StartState state;
        Session s;
        s.steps = {[&](HWND dialog) {
            state = readStartState(dialog);
            pressKey(VK_RETURN);  // right after start the field has the focus: Enter ends
        }};
        runVandrel(&s);
        expectCleanEnd(s);
        EXPECT_TRUE(s.boxes.empty());
        EXPECT_EQ(state.status, "");
        EXPECT_TRUE(state.comma);
        EXPECT_FALSE(state.tab);
        EXPECT_EQ(showBytes(state.folder), showBytes(c.field));
        EXPECT_EQ(state.focusId, IDC_OUTDIR);
        // One more than a folder text may have, so that a paste cut by the limit is refused.
        EXPECT_EQ(state.limit, 516);
    }
}

TEST(Dialog, EscapeAndTheCloseBoxEndItToo) {
    const struct {
        const char* name;
        Step end;
    } enders[] = {
        {"Escape", [](HWND) { pressKey(VK_ESCAPE); }},
        {"close box", [](HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& e : enders) {
        SCOPED_TRACE(e.name);
        Session s;
        s.steps = {e.end};
        runVandrel(&s);
        expectCleanEnd(s);
        EXPECT_TRUE(s.boxes.empty());
    }
}

struct LiveControl {
    int id = 0;
    std::string className;
    std::string text;
    RECT pixels = {};
    DWORD style = 0;
    DWORD exStyle = 0;
};

TEST(Dialog, LiveWindowMatchesTheTemplateTable) {
    std::vector<LiveControl> live;
    RECT expectedRects[8] = {};
    DWORD style = 0, exStyle = 0;
    std::string caption, folder = currentDirectory();
    RECT client = {}, expectedClient = {0, 0, 175, 175}, window = {}, work = {};
    LOGFONTW font = {};
    int logPixelsY = 0;
    Session s;
    s.steps = {[&](HWND dialog) {
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            LiveControl c;
            c.id = GetDlgCtrlID(child);
            c.className = className(child);
            c.text = windowText(child);
            GetWindowRect(child, &c.pixels);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&c.pixels), 2);
            c.style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
            c.exStyle = static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE));
            live.push_back(c);
        }
        for (std::size_t i = 0; i < 8; ++i) {
            // Position and size are converted separately, as the dialog manager does.
            const ExpectedControl& c = kControls[i];
            RECT r = {c.x, c.y, c.cx, c.cy};
            MapDialogRect(dialog, &r);
            expectedRects[i] = {r.left, r.top, r.left + r.right, r.top + r.bottom};
        }
        MapDialogRect(dialog, &expectedClient);
        style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE));
        caption = windowText(dialog);
        GetClientRect(dialog, &client);
        GetWindowRect(dialog, &window);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        auto hfont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
        GetObjectW(hfont, sizeof font, &font);
        HDC dc = GetDC(dialog);
        logPixelsY = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(dialog, dc);
        pressKey(VK_ESCAPE);
    }};
    runVandrel(&s);
    expectCleanEnd(s);

    ASSERT_EQ(live.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const ExpectedControl& want = kControls[i];
        const LiveControl& got = live[i];
        SCOPED_TRACE("control " + std::to_string(i + 1));
        // What the running system makes of the template: the dialog manager gives every control
        // WS_EX_NOPARENTNOTIFY and draws an edit's WS_BORDER as WS_EX_CLIENTEDGE; a checked radio
        // button carries WS_TABSTOP; the field holds the current directory.
        DWORD wantStyle = want.style;
        DWORD wantExStyle = want.exStyle | WS_EX_NOPARENTNOTIFY;
        std::string wantText = want.text;
        if (want.id == IDC_OUTDIR) {
            wantStyle &= ~static_cast<DWORD>(WS_BORDER);
            wantExStyle |= WS_EX_CLIENTEDGE;
            wantText = folder;
        } else if (want.id == IDC_COMMA) {
            wantStyle |= WS_TABSTOP;
        }
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.className, want.className);
        EXPECT_EQ(showBytes(got.text), showBytes(wantText));
        EXPECT_EQ(got.style, wantStyle) << std::hex << got.style;
        EXPECT_EQ(got.exStyle, wantExStyle) << std::hex << got.exStyle;
        EXPECT_EQ(got.pixels.left, expectedRects[i].left);
        EXPECT_EQ(got.pixels.top, expectedRects[i].top);
        EXPECT_EQ(got.pixels.right, expectedRects[i].right);
        EXPECT_EQ(got.pixels.bottom, expectedRects[i].bottom);
    }
    EXPECT_EQ(caption, "Vandrel");
    EXPECT_EQ(style & kDialogStyle, kDialogStyle) << std::hex << style;
    EXPECT_EQ(exStyle & kDialogExStyle, kDialogExStyle) << std::hex << exStyle;
    EXPECT_EQ(client.right, expectedClient.right);
    EXPECT_EQ(client.bottom, expectedClient.bottom);
    // Centred on the screen's work area, to a pixel's rounding.
    EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 1);
    EXPECT_EQ(showBytes(utf8Path(font.lfFaceName)), showBytes(texts::kFontFace));
    EXPECT_EQ(font.lfHeight, -MulDiv(9, logPixelsY, 72));
    EXPECT_EQ(font.lfItalic, 0);
    // Laid out in dialog units, the window grows with the font at every scale: no control may
    // then stick out of the client area.
    for (const LiveControl& c : live) {
        SCOPED_TRACE(c.id);
        EXPECT_GE(c.pixels.left, 0);
        EXPECT_GE(c.pixels.top, 0);
        EXPECT_LE(c.pixels.right, client.right);
        EXPECT_LE(c.pixels.bottom, client.bottom);
    }
    // A run meant for another scale (VANDREL_EXPECT_DPI, set by the ctest entry that starts it)
    // must really have had it.
    const char* wanted = std::getenv("VANDREL_EXPECT_DPI");
    EXPECT_EQ(logPixelsY, wanted != nullptr ? std::atoi(wanted) : 96);
}

// The running window has the common controls of version 6 that the manifest asks for (themed),
// and the program's icon in both sizes. (Wine makes every process DPI aware, manifest or not:
// the awareness is checked where the system reads it from the manifest.)
TEST(Dialog, RunsThemedAndWithItsIcon) {
    LRESULT ideal = 0;
    SIZE idealSize = {};
    SIZE icons[2] = {};
    const int wanted[2][2] = {{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
                              {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)}};
    Session s;
    s.steps = {[&](HWND dialog) {
        // Only the buttons of version 6 know this message; the classic ones leave it unanswered.
        ideal = SendDlgItemMessageA(dialog, IDC_TAB, BCM_GETIDEALSIZE, 0,
                                    reinterpret_cast<LPARAM>(&idealSize));
        const WPARAM kinds[2] = {ICON_BIG, ICON_SMALL};
        for (int i = 0; i < 2; ++i) {
            auto icon = reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, kinds[i], 0));
            ICONINFO info = {};
            if (icon != nullptr && GetIconInfo(icon, &info)) {
                BITMAP bitmap = {};
                GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
                icons[i] = {bitmap.bmWidth, bitmap.bmHeight};
                DeleteObject(info.hbmColor);
                DeleteObject(info.hbmMask);
            }
        }
        pressKey(VK_ESCAPE);
    }};
    runVandrel(&s);
    expectCleanEnd(s);
    EXPECT_EQ(ideal, TRUE) << "the buttons are not the common controls of version 6";
    EXPECT_GT(idealSize.cx, 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "big" : "small");
        EXPECT_EQ(icons[i].cx, wanted[i][0]);
        EXPECT_EQ(icons[i].cy, wanted[i][1]);
    }
}

// The status line holds the whole output path, whatever it draws: an & stays a character, and a
// path too long for the line keeps its file name and loses the middle of its folder to "...".
TEST(Dialog, StatusLineHoldsTheWholePathAndShowsItsFileName) {
    const std::string scratch = makeScratchFolder();
    // An output path of exactly 200 bytes of UTF-8: folders of names with kanji, then one of x
    // to fill.
    const std::size_t folderSize = 200 - std::string("\\list_csv.csv").size();
    std::string longFolder = joinPath(scratch, "S&G");
    // Each name adds 11 bytes; room is left for a separator and at least one x.
    while (longFolder.size() + 11 + 2 <= folderSize) {
        longFolder = joinPath(longFolder, texts::kHyoName + "2024" + texts::kSoName);
    }
    longFolder = joinPath(longFolder, std::string(folderSize - longFolder.size() - 1, 'x'));
    const struct {
        const char* name;
        std::string folder;
    } cases[] = {{"S&G", joinPath(scratch, "S&G")}, {"200 bytes", longFolder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = joinPath(scratch, "list.txt");
        ASSERT_TRUE(writeBytes(list, "[A/B]\r\n1 T\r\n"));
        const std::string output = joinPath(c.folder, "list_csv.csv");
        std::string status, drawn;
        DWORD style = 0;
        Session s;
        s.steps = {
            [&](HWND dialog) {
                SetDlgItemTextW(dialog, IDC_OUTDIR, wideText(c.folder).c_str());
                dropFiles(dialog, {list});
            },
            [&](HWND dialog) {
                HWND line = GetDlgItem(dialog, IDC_STATUS);
                status = windowText(line);
                style = static_cast<DWORD>(GetWindowLongA(line, GWL_STYLE));
                // What the line draws: its own text, font and width, through the same rules.
                wchar_t text[1024] = {};
                lstrcpynW(text, wideText(status).c_str(), 1024 - 8);
                RECT r;
                GetClientRect(line, &r);
                HDC dc = GetDC(line);
                HGDIOBJ old = SelectObject(
                    dc, reinterpret_cast<HGDIOBJ>(SendMessageA(line, WM_GETFONT, 0, 0)));
                DrawTextW(
                    dc, text, -1, &r,
                    DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
                SelectObject(dc, old);
                ReleaseDC(line, dc);
                drawn = utf8Path(text);
                pressKey(VK_ESCAPE);
            },
        };
        runVandrel(&s);
        expectCleanEnd(s);
        EXPECT_TRUE(s.boxes.empty());
        EXPECT_EQ(showBytes(status), showBytes(output));
        if (c.folder == longFolder) {
            EXPECT_EQ(output.size(), 200u);
        }
        EXPECT_EQ(style & (SS_NOPREFIX | SS_PATHELLIPSIS), DWORD{SS_NOPREFIX | SS_PATHELLIPSIS});
        EXPECT_EQ(readBytes(output), "T,B,A,,-none-\r\n");
        const std::string tail = "\\list_csv.csv";
        ASSERT_GE(drawn.size(), tail.size());
        EXPECT_EQ(drawn.substr(drawn.size() - tail.size()), tail) << showBytes(drawn);
        if (c.folder == longFolder) {
            EXPECT_NE(drawn.find("..."), std::string::npos) << showBytes(drawn);
        }
    }
}

TEST(Dialog, SeparatorButtonsExcludeEachOther) {
    bool afterTab[2] = {}, afterComma[2] = {};
    Session s;
    s.steps = {
        [](HWND dialog) { clickButton(dialog, IDC_TAB); },
        [&](HWND dialog) {
            afterTab[0] = IsDlgButtonChecked(dialog, IDC_COMMA) == BST_CHECKED;
            afterTab[1] = IsDlgButtonChecked(dialog, IDC_TAB) == BST_CHECKED;
            clickButton(dialog, IDC_COMMA);
        },
        [&](HWND dialog) {
            afterComma[0] = IsDlgButtonChecked(dialog, IDC_COMMA) == BST_CHECKED;
            afterComma[1] = IsDlgButtonChecked(dialog, IDC_TAB) == BST_CHECKED;
            pressKey(VK_ESCAPE);
        },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    EXPECT_FALSE(afterTab[0]);
    EXPECT_TRUE(afterTab[1]);
    EXPECT_TRUE(afterComma[0]);
    EXPECT_FALSE(afterComma[1]);
}

TEST(Dialog, FolderChooserCancelledKeepsTheFieldAndChosenReplacesIt) {
    char pick[64];
    std::snprintf(pick, sizeof pick, "C:\\vandrel-pick-%lu", GetCurrentProcessId());
    // Names in any script, and the last one ends in a character whose Shift-JIS trail byte is
    // 0x5C.
    const std::string chosen =
        pick + std::string(u8" Bj\u00F6rk \uD55C\uAD6D \u00A5\U0001F3B5") + texts::kHyoName;
    ASSERT_TRUE(CreateDirectoryW(widePath(chosen).c_str(), nullptr));
    const ScratchFolder scratch;
    const std::string list = scratch.at("list.txt");
    ASSERT_TRUE(writeBytes(list, "[A/B]\r\n1 T\r\n"));
    const std::string output = chosen + "\\list_csv.csv";

    std::string typed, afterCancel, afterChoice;
    Session s;
    s.chooserAnswers = {ChooserAnswer{}, ChooserAnswer{true, chosen}};
    s.steps = {
        [](HWND dialog) {
            SendDlgItemMessageA(dialog, IDC_OUTDIR, EM_SETSEL, 0, -1);
            typeText(dialog, IDC_OUTDIR, "typed");
        },
        [&](HWND dialog) {
            typed = controlText(dialog, IDC_OUTDIR);
            clickButton(dialog, IDC_BROWSE);
        },
        [&](HWND dialog) {
            afterCancel = controlText(dialog, IDC_OUTDIR);
            clickButton(dialog, IDC_BROWSE);
        },
        [&](HWND dialog) {
            afterChoice = controlText(dialog, IDC_OUTDIR);
            dropFiles(dialog, {list});
        },
        [](HWND) { pressKey(VK_ESCAPE); },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    EXPECT_EQ(s.choosersSeen, 2);
    EXPECT_TRUE(s.chooserProblems.empty()) << s.chooserProblems.front();
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(typed, "typed");
    EXPECT_EQ(afterCancel, "typed");
    EXPECT_EQ(showBytes(afterChoice), showBytes(chosen));
    EXPECT_EQ(readBytes(output), "T,B,A,,-none-\r\n");
    DeleteFileW(widePath(output).c_str());
    RemoveDirectoryW(widePath(chosen).c_str());
}

// A folder whose path passes MAX_PATH comes back whole, or, where the shell cuts its path (Wine's
// does, and calls it whole), not at all: the field then keeps what it held and the user is told,
// as for a path longer than the field takes. A cut path would name another folder, or none.
TEST(Dialog, FolderChooserNeverGivesALongPathCut) {
    char pick[64];
    std::snprintf(pick, sizeof pick, "C:\\vandrel-deep-%lu", GetCurrentProcessId());
    removeTree(pick);
    std::string deep = pick;
    ASSERT_TRUE(CreateDirectoryW(widePath(deep).c_str(), nullptr));
    // Names of 100 characters with one beyond the Basic Multilingual Plane.
    const std::string name = std::string(u8"\U0001F3B5") + std::string(98, 'd');
    while (wideText(deep).size() <= 300) {
        deep = joinPath(deep, name);
        ASSERT_TRUE(CreateDirectoryW(widePath(deep).c_str(), nullptr)) << GetLastError();
    }
    std::string afterChoice;
    Session s;
    s.chooserAnswers = {ChooserAnswer{true, deep}};
    s.steps = {
        [](HWND dialog) { SetDlgItemTextW(dialog, IDC_OUTDIR, L"C:\\typed"); },
        [](HWND dialog) { clickButton(dialog, IDC_BROWSE); },
        [&](HWND dialog) {
            afterChoice = controlText(dialog, IDC_OUTDIR);
            pressKey(VK_ESCAPE);
        },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    removeTree(pick);
    EXPECT_EQ(s.choosersSeen, 1);
    EXPECT_TRUE(s.chooserProblems.empty()) << s.chooserProblems.front();
    if (s.boxes.empty()) {
        EXPECT_EQ(showBytes(afterChoice), showBytes(deep));
    } else {
        ASSERT_EQ(s.boxes.size(), 1u);
        EXPECT_EQ(showBytes(s.boxes[0].text), showBytes(texts::folderTooLong()));
        EXPECT_TRUE(s.boxes[0].ownedByDialog);
        EXPECT_EQ(afterChoice, "C:\\typed");
    }
}

// Starts the dialog in the folder current (wide, as a name may be no text) and reads its start
// state; the current directory is put back afterwards.
StartState startIn(const std::wstring& current, Session* s) {
    StartState state;
    const std::string saved = currentDirectory();
    EXPECT_TRUE(SetCurrentDirectoryW(current.c_str())) << GetLastError();
    s->steps = {[&](HWND dialog) {
        state = readStartState(dialog);
        pressKey(VK_ESCAPE);
    }};
    runVandrel(s);
    SetCurrentDirectoryW(widePath(saved).c_str());
    expectCleanEnd(*s);
    return state;
}

// The same, expecting IDS_NO_CURRENT_DIR ("カレントパスの取得に失敗しました") and an empty field of
// the platform's limit.
void expectNoCurrentDirIn(const std::wstring& current) {
    Session s;
    const StartState state = startIn(current, &s);
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(showBytes(s.boxes[0].text), showBytes(texts::message(IDS_NO_CURRENT_DIR)));
    EXPECT_EQ(s.boxes[0].caption, texts::kDefaultCaption);
    EXPECT_TRUE(s.boxes[0].ownedByDialog);
    EXPECT_TRUE(s.boxes[0].okButtonOnly);
    EXPECT_FALSE(s.boxes[0].dialogVisible) << "raised during WM_INITDIALOG";
    EXPECT_EQ(state.folder, "");
    EXPECT_NE(state.limit, 516) << "the field keeps the platform's limit";
    EXPECT_TRUE(state.comma);
    EXPECT_EQ(state.status, "");
}

// A current directory of more characters than the field holds.
TEST(Dialog, CurrentDirectoryTooLongForTheFieldShowsTheNoCurrentDirMessage) {
    const ScratchFolder scratch;
    std::wstring deep = wideText(scratch.path);
    while (deep.size() <= 520) {
        deep += L"\\" + std::wstring(80, L'\u8868');
        ASSERT_TRUE(CreateDirectoryW(widePath(utf8Path(deep)).c_str(), nullptr)) << GetLastError();
    }
    expectNoCurrentDirIn(deep);
}

// The longest current directory the field takes is shown whole; one more character is too many.
TEST(Dialog, CurrentDirectoryOf515CharactersIsShownAnd516IsNot) {
    const ScratchFolder scratch;
    std::string base = scratch.path;
    while (wideText(base).size() < 513) {
        base = joinPath(base,
                        std::string(std::min<std::size_t>(200, 512 - wideText(base).size()), 'c'));
        ASSERT_TRUE(CreateDirectoryW(widePath(base).c_str(), nullptr)) << GetLastError();
    }
    ASSERT_EQ(wideText(base).size(), 513u);
    const std::string longest = joinPath(base, "a"), tooLong = joinPath(base, "ab");
    for (const std::string& folder : {longest, tooLong}) {
        ASSERT_TRUE(CreateDirectoryW(widePath(folder).c_str(), nullptr)) << GetLastError();
    }
    expectNoCurrentDirIn(wideText(tooLong));

    Session s;
    const StartState state = startIn(wideText(longest), &s);
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(wideText(state.folder).size(), 515u);
    EXPECT_TRUE(state.folder == longest) << "the field does not show the directory whole";
}

// A current directory with a name that is no text: a lone surrogate, which no UTF-8 spells.
TEST(Dialog, CurrentDirectoryThatIsNoTextShowsTheNoCurrentDirMessage) {
    const ScratchFolder scratch;
    const std::wstring lone = wideText(scratch.path) + L"\\x\xD800";
    if (!CreateDirectoryW(lone.c_str(), nullptr)) {
        GTEST_SKIP() << "this file system cannot hold a name with a lone surrogate (Wine keeps "
                        "names in UTF-8): the case is Windows' own";
    }
    expectNoCurrentDirIn(lone);
}

TEST(Dialog, AStringThatCannotBeLoadedShowsAnEmptyBox) {
    Session s;
    s.steps = {[](HWND dialog) { showStringMessage(dialog, 3); },  // the table has no id 3
               [](HWND) { pressKey(VK_ESCAPE); }};
    runVandrel(&s);
    expectCleanEnd(s);
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].text, "");
    EXPECT_TRUE(s.boxes[0].ownedByDialog);
    EXPECT_TRUE(s.boxes[0].okButtonOnly);
}

// The status line's pixels, as the screen shows them or as the control paints its present text.
std::vector<DWORD> statusPixels(HWND dialog, bool painted) {
    HWND line = GetDlgItem(dialog, IDC_STATUS);
    RECT r;
    GetClientRect(line, &r);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.right;
    info.bmiHeader.biHeight = -r.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(line);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (painted) {
        SendMessageA(line, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
                     PRF_CLIENT | PRF_ERASEBKGND);
    } else {
        BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
    }
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(first, first + r.right * r.bottom);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(line, screen);
    return pixels;
}

// Painting the line is held back while a batch runs; what the screen shows when a box opens
// and when the batch has ended is still the output the line holds.
TEST(Dialog, StatusLineIsPaintedForEachBoxAndWhenTheBatchEnds) {
    const ScratchFolder scratch;
    // After the box, many files in quick succession: the last one's output falls within the
    // time the painting is held back.
    std::vector<std::string> files = {scratch.at("first.txt"), scratch.at("empty.txt")};
    for (int i = 0; i < 50; ++i) {
        files.push_back(scratch.at("later" + std::to_string(i) + ".txt"));
    }
    for (const std::string& file : files) {
        ASSERT_TRUE(writeBytes(file, file == files[1] ? "" : "[A/B]\r\n1 T\r\n"));
    }
    const std::string out = scratch.at("out");
    std::vector<DWORD> blank, duringBox, duringBoxPainted, after, afterPainted;
    std::string textDuringBox;
    bool visibleDuringBox = false, visibleAfter = false;
    Session s;
    s.steps = {
        [&](HWND dialog) {
            blank = statusPixels(dialog, false);
            SendDlgItemMessageA(dialog, IDC_OUTDIR, WM_SETTEXT, 0,
                                reinterpret_cast<LPARAM>(out.c_str()));
            dropFiles(dialog, files);
        },
        [&](HWND dialog) {
            visibleAfter = IsWindowVisible(GetDlgItem(dialog, IDC_STATUS)) != FALSE;
            after = statusPixels(dialog, false);
            afterPainted = statusPixels(dialog, true);
            pressKey(VK_ESCAPE);
        },
    };
    s.duringBoxes = {[&](HWND dialog) {
        visibleDuringBox = IsWindowVisible(GetDlgItem(dialog, IDC_STATUS)) != FALSE;
        textDuringBox = controlText(dialog, IDC_STATUS);
        duringBox = statusPixels(dialog, false);
        duringBoxPainted = statusPixels(dialog, true);
    }};
    runVandrel(&s);
    expectCleanEnd(s);
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(textDuringBox, joinPath(out, "empty_csv.csv"));
    EXPECT_TRUE(visibleDuringBox);
    EXPECT_TRUE(duringBox == duringBoxPainted) << "the box opened over an unpainted line";
    EXPECT_TRUE(visibleAfter);
    EXPECT_TRUE(after == afterPainted) << "the line does not show its last output";
    EXPECT_FALSE(after == blank) << "the line shows nothing";
    EXPECT_FALSE(after == duringBox) << "the line still shows the output before the last";
}

}  // namespace
