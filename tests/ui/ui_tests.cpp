// The main dialog as the user meets it: start state, the live window against its template,
// the keys that end it, the separator buttons, the folder chooser and an unreadable current
// directory.

#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/expect.h"
#include "tests/ui/texts.h"
#include "ui/ui.h"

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
    // A folder whose name ends in a trail byte 0x5C keeps it; a drive root loses its backslash.
    const std::string endsInHyo = scratch.at("start" + texts::kHyo);
    ASSERT_TRUE(CreateDirectoryA(endsInHyo.c_str(), nullptr));
    const struct {
        std::string current;
        std::string field;
    } cases[] = {{endsInHyo, endsInHyo}, {"C:\\", "C:"}};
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
        EXPECT_EQ(state.limit, 260);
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
    LOGFONTA font = {};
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
        GetObjectA(hfont, sizeof font, &font);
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
    EXPECT_EQ(showBytes(font.lfFaceName), showBytes(texts::kFontFace));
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
    // An output path of exactly 200 bytes: folders of two-byte names, then one of x to fill.
    const std::size_t folderSize = 200 - std::string("\\list_csv.csv").size();
    std::string longFolder = joinPath(scratch, "S&G");
    // Each name adds 9 bytes; room is left for a separator and at least one x.
    while (longFolder.size() + 9 + 2 <= folderSize) {
        longFolder = joinPath(longFolder, texts::kHyo + "2024" + texts::kSo);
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
                SendDlgItemMessageA(dialog, IDC_OUTDIR, WM_SETTEXT, 0,
                                    reinterpret_cast<LPARAM>(c.folder.c_str()));
                dropFiles(dialog, {list});
            },
            [&](HWND dialog) {
                HWND line = GetDlgItem(dialog, IDC_STATUS);
                status = windowText(line);
                style = static_cast<DWORD>(GetWindowLongA(line, GWL_STYLE));
                // What the line draws: its own text, font and width, through the same rules.
                char text[1024] = {};
                lstrcpynA(text, status.c_str(), sizeof text - 8);
                RECT r;
                GetClientRect(line, &r);
                HDC dc = GetDC(line);
                HGDIOBJ old = SelectObject(
                    dc, reinterpret_cast<HGDIOBJ>(SendMessageA(line, WM_GETFONT, 0, 0)));
                DrawTextA(
                    dc, text, -1, &r,
                    DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
                SelectObject(dc, old);
                ReleaseDC(line, dc);
                drawn = text;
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
    const std::string chosen = pick + texts::kHyo;  // ends in the byte 0x5C
    ASSERT_TRUE(CreateDirectoryA(chosen.c_str(), nullptr));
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
    DeleteFileA(output.c_str());
    RemoveDirectoryA(chosen.c_str());
}

// A current directory of few characters but more than 260 bytes: GetCurrentDirectoryA cannot
// fill the buffer and reports the size it would need.
TEST(Dialog, CurrentDirectoryTooLongForTheFieldShowsMessage2) {
    const ScratchFolder scratch;
    std::string deep = scratch.path;
    std::string name;
    for (int i = 0; i < 40; ++i) {
        name += texts::kHyo;
    }
    while (deep.size() <= 300) {
        deep = joinPath(deep, name);
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << GetLastError();
    }
    CurrentDirectoryScope scope(deep);
    ASSERT_TRUE(scope.entered) << GetLastError();
    ASSERT_GT(GetCurrentDirectoryA(0, nullptr), 261u);

    StartState state;
    Session s;
    s.steps = {[&](HWND dialog) {
        state = readStartState(dialog);
        pressKey(VK_ESCAPE);
    }};
    runVandrel(&s);
    expectCleanEnd(s);
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(showBytes(s.boxes[0].text), showBytes(texts::kNoCurrentDir));
    EXPECT_EQ(s.boxes[0].caption, texts::kDefaultCaption);
    EXPECT_TRUE(s.boxes[0].ownedByDialog);
    EXPECT_TRUE(s.boxes[0].okButtonOnly);
    EXPECT_FALSE(s.boxes[0].dialogVisible) << "raised during WM_INITDIALOG";
    EXPECT_EQ(state.folder, "");
    EXPECT_NE(state.limit, 260) << "the field keeps the platform's limit";
    EXPECT_TRUE(state.comma);
    EXPECT_EQ(state.status, "");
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
