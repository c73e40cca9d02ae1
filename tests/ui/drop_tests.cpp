// Drops onto the real dialog: HDROPs built as the shell builds them, delivered as WM_DROPFILES
// through the dialog's message loop; outputs checked byte for byte on disk.

#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/drops.h"
#include "tests/ui/expect.h"
#include "tests/ui/texts.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Drop, CommaBatchThenTabBatchThenCommaAgain) {
    Files f;
    const std::string a = f.write("a.txt", trackList("A"));
    const std::string b = f.write("b.txt", trackList("B"));
    const std::string out = f.path("out");
    ASSERT_TRUE(CreateDirectoryW(widePath(out).c_str(), nullptr));
    const std::string outA = joinPath(out, "a_csv.csv"), outB = joinPath(out, "b_csv.csv");
    std::string comma[2], tab[2], commaAgain;
    std::string status;
    HGLOBAL drops[3] = {};
    Session s;
    s.steps = {
        [&](HWND dialog) {
            setFolder(dialog, out);
            drops[0] = dropFiles(dialog, {a, b});
        },
        [&](HWND dialog) {
            comma[0] = readBytes(outA);
            comma[1] = readBytes(outB);
            clickButton(dialog, IDC_TAB);
            focusField(dialog);
        },
        [&](HWND dialog) {
            drops[1] = dropFiles(dialog, {a, b});
        },
        [&](HWND dialog) {
            tab[0] = readBytes(outA);
            tab[1] = readBytes(outB);
            clickButton(dialog, IDC_COMMA);
            focusField(dialog);
        },
        [&](HWND dialog) { drops[2] = dropFiles(dialog, {a}); },
        [&](HWND dialog) {
            commaAgain = readBytes(outA);
            status = controlText(dialog, IDC_STATUS);
            pressKey(VK_ESCAPE);
        },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(showBytes(comma[0]), showBytes(tagTable("A", ",")));
    EXPECT_EQ(showBytes(comma[1]), showBytes(tagTable("B", ",")));
    // The second drop of the same files replaces their tables without asking.
    EXPECT_EQ(showBytes(tab[0]), showBytes(tagTable("A", "\t")));
    EXPECT_EQ(showBytes(tab[1]), showBytes(tagTable("B", "\t")));
    EXPECT_EQ(showBytes(commaAgain), showBytes(tagTable("A", ",")));
    EXPECT_EQ(status, outA);
    for (HGLOBAL drop : drops) {
        EXPECT_TRUE(released(drop));
    }
}

// Handles the dialog's messages for up to limitMs, until the Tab button's state holds flag.
bool awaitTabState(HWND dialog, LRESULT flag, DWORD limitMs) {
    const DWORD start = GetTickCount();
    while ((SendDlgItemMessageA(dialog, IDC_TAB, BM_GETSTATE, 0, 0) & flag) == 0) {
        if (GetTickCount() - start > limitMs) {
            return false;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    return true;
}

// The pointer comes to rest on the Tab button, as the user's would after clicking it; a themed
// button then shows itself hot.
void restPointerOnTab(HWND dialog) {
    HWND tab = GetDlgItem(dialog, IDC_TAB);
    RECT r;
    GetClientRect(tab, &r);
    POINT centre = {r.right / 2, r.bottom / 2};
    ClientToScreen(tab, &centre);
    SetCursorPos(centre.x, centre.y);
    PostMessageA(tab, WM_MOUSEMOVE, 0, MAKELPARAM(r.right / 2, r.bottom / 2));
}

// Whatever else the Tab button's state holds beside its check (the focus right after a click,
// the pushed look, the hot look under the pointer), the drop writes tabs.
TEST(Drop, TabCheckedGivesTabsWhateverElseItsStateHolds) {
    const struct {
        const char* name;
        LRESULT flag;  // the state bit the case adds to BST_CHECKED
        Step arrange;  // runs after the click on Tab
    } cases[] = {
        {"focused", BST_FOCUS, [](HWND) {}},
        {"pushed", BST_PUSHED,
         [](HWND dialog) {
             focusField(dialog);
             PostMessageA(GetDlgItem(dialog, IDC_TAB), BM_SETSTATE, TRUE, 0);
         }},
        {"hot", BST_HOT,
         [](HWND dialog) {
             focusField(dialog);
             restPointerOnTab(dialog);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        const std::string a = f.write("a.txt", trackList("A"));
        LRESULT state = 0;
        bool arrived = false;
        Session s;
        s.steps = {
            [](HWND dialog) { clickButton(dialog, IDC_TAB); },
            c.arrange,
            [&](HWND dialog) {
                arrived = awaitTabState(dialog, c.flag, 3000);
                state = SendDlgItemMessageA(dialog, IDC_TAB, BM_GETSTATE, 0, 0);
                setFolder(dialog, f.scratch);
                dropFiles(dialog, {a});
            },
            [](HWND) { pressKey(VK_ESCAPE); },
        };
        runVandrel(&s);
        expectCleanEnd(s);
        EXPECT_TRUE(arrived) << "state " << std::hex << state;
        EXPECT_EQ(state & (BST_CHECKED | c.flag), BST_CHECKED | c.flag) << std::hex << state;
        EXPECT_EQ(showBytes(readBytes(f.path("a_csv.csv"))), showBytes(tagTable("A", "\t")));
    }
}

TEST(Drop, EmptySecondOfThreeGivesOneMessageAndThreeOutputs) {
    Files f;
    const std::string one = f.write("one.txt", trackList("1"));
    const std::string two = f.write("two.txt", "");
    const std::string three = f.write("three.txt", trackList("3"));
    const DropRun r = dropOnce(f.scratch, {one, two, three});
    ASSERT_EQ(r.session.boxes.size(), 1u);
    expectFailureBox(r.session.boxes[0], texts::message(IDS_CONVERT_FAILED, {two}));
    // The status line was set before the failing file was converted.
    EXPECT_EQ(r.session.boxes[0].statusLine, f.path("two_csv.csv"));
    EXPECT_EQ(showBytes(readBytes(f.path("one_csv.csv"))), showBytes(tagTable("1", ",")));
    bool made = false;
    EXPECT_EQ(readBytes(f.path("two_csv.csv"), &made), "");
    EXPECT_TRUE(made) << "an empty input leaves an empty table";
    EXPECT_EQ(showBytes(readBytes(f.path("three_csv.csv"))), showBytes(tagTable("3", ",")));
    EXPECT_EQ(r.status, f.path("three_csv.csv"));
}

TEST(Drop, TypedFolderThatDoesNotExistIsCreatedWithItsParents) {
    Files f;
    const std::string list = f.write("list.txt", trackList("L"));
    // Typed key by key, a character whose Shift-JIS trail byte is 0x5C included.
    const std::string typed = f.path("new\\deeper\\" + texts::kNoName + "x");
    const std::string output = joinPath(typed, "list_csv.csv");
    std::string field;
    Session s;
    s.steps = {
        [&](HWND dialog) {
            SendDlgItemMessageA(dialog, IDC_OUTDIR, EM_SETSEL, 0, -1);
            typeText(dialog, IDC_OUTDIR, typed);
        },
        [&](HWND dialog) {
            field = controlText(dialog, IDC_OUTDIR);
            dropFiles(dialog, {list});
        },
        [](HWND) { pressKey(VK_ESCAPE); },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(showBytes(field), showBytes(typed));
    EXPECT_EQ(showBytes(readBytes(output)), showBytes(tagTable("L", ",")));
}

TEST(Drop, RefusedDropsConvertNothingAndAreReleased) {
    Files f;
    const std::string list = f.write("list.txt", trackList("L"));
    const std::string aFile = f.write("file.txt", "x");
    // 516 characters, one more than the field takes, in more bytes. Stripped, the text would name
    // a folder that can be made, so only its length refuses it.
    std::string tooLong = f.path("long" + texts::kHyoName);
    tooLong.append(516 - wideText(tooLong).size(), '\\');
    const struct {
        const char* name;
        std::string folder;
        std::string message;
        std::string missing;  // a table that must not appear
    } cases[] = {
        {"folder under a file", joinPath(aFile, "sub"), texts::message(IDS_OUTDIR_FAILED),
         joinPath(joinPath(aFile, "sub"), "list_csv.csv")},
        {"516 characters", tooLong, texts::folderTooLong(),
         f.path("long" + texts::kHyoName + "\\list_csv.csv")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DropRun r = dropOnce(c.folder, {list}, true);
        ASSERT_EQ(r.session.boxes.size(), 1u);
        expectFailureBox(r.session.boxes[0], c.message);
        EXPECT_TRUE(r.released);
        EXPECT_EQ(r.status, "") << "nothing was converted";
        EXPECT_FALSE(fileExists(c.missing));
    }
}

TEST(Drop, FolderTextOfExactly515CharactersIsAccepted) {
    Files f;
    const std::string list = f.write("list.txt", trackList("L"));
    const std::string folder = f.path("edge" + texts::kHyoName);
    std::string text = folder;
    // Trailing separators go before the folder is used.
    text.append(515 - wideText(text).size(), '\\');
    const DropRun r = dropOnce(text, {list}, true);
    EXPECT_TRUE(r.session.boxes.empty());
    EXPECT_EQ(wideText(r.field).size(), 515u);
    EXPECT_EQ(r.field, text) << "the field keeps what was typed";
    EXPECT_EQ(showBytes(readBytes(joinPath(folder, "list_csv.csv"))),
              showBytes(tagTable("L", ",")));
}

TEST(Drop, EveryFailingFileGetsItsMessageAndTheBatchGoesOn) {
    Files f;
    const std::string first = f.write("a.txt", trackList("first"));
    const std::string folder = f.path("a folder");
    ASSERT_TRUE(CreateDirectoryW(widePath(folder).c_str(), nullptr));
    const std::string missing = f.path("missing.txt");
    const std::string blocked = f.write("blocked.txt", trackList("B"));
    const std::string out = f.path("out");
    ASSERT_TRUE(CreateDirectoryW(widePath(out).c_str(), nullptr));
    // A folder where the table should go: the output cannot be opened.
    ASSERT_TRUE(CreateDirectoryW(widePath(joinPath(out, "blocked_csv.csv")).c_str(), nullptr));
    const std::string second = f.write("a.lst", trackList("second"));
    const DropRun r = dropOnce(out, {first, folder, missing, blocked, second});
    ASSERT_EQ(r.session.boxes.size(), 4u);
    expectFailureBox(r.session.boxes[0], texts::message(IDS_CONVERT_FAILED, {folder}));
    expectFailureBox(r.session.boxes[1], texts::message(IDS_CONVERT_FAILED, {missing}));
    expectFailureBox(r.session.boxes[2], texts::message(IDS_CONVERT_FAILED, {blocked}));
    // a.txt and a.lst share a base name: the later one is not converted, and says so.
    expectFailureBox(r.session.boxes[3],
                     texts::message(IDS_ALREADY_WRITTEN, {second, joinPath(out, "a_csv.csv")}));
    EXPECT_EQ(showBytes(readBytes(joinPath(out, "a_csv.csv"))), showBytes(tagTable("first", ",")));
    EXPECT_EQ(showBytes(readBytes(second)), showBytes(trackList("second")));
    EXPECT_FALSE(fileExists(joinPath(out, "a folder_csv.csv")));
    EXPECT_EQ(r.status, joinPath(out, "a_csv.csv"));
}

TEST(Drop, ShiftJisNamesWithBackslashTrailBytes) {
    Files f;
    const std::string inputs = f.path("in" + texts::kNoName);
    ASSERT_TRUE(makeFolder(inputs));
    const std::string so = joinPath(inputs, texts::kSoName + ".txt");
    const std::string hyoNo = joinPath(inputs, texts::kHyoName + texts::kNoName + ".lst");
    ASSERT_TRUE(writeBytes(so, trackList("so")));
    ASSERT_TRUE(writeBytes(hyoNo, trackList("hyono")));
    // The real separator after 表 goes; 表's own 0x5C stays.
    const std::string out = f.path("out" + texts::kHyoName);
    const std::string typed = out + "\\";
    const DropRun r = dropOnce(typed, {so, hyoNo});
    EXPECT_TRUE(r.session.boxes.empty());
    EXPECT_EQ(showBytes(r.field), showBytes(typed));
    EXPECT_EQ(showBytes(readBytes(joinPath(out, texts::kSoName + "_csv.csv"))),
              showBytes(tagTable("so", ",")));
    EXPECT_EQ(showBytes(readBytes(joinPath(out, texts::kHyoName + texts::kNoName + "_csv.csv"))),
              showBytes(tagTable("hyono", ",")));
}

TEST(Drop, DriveRootFieldWritesIntoTheRoot) {
    Files f;
    const std::string list = f.write("vandrel-root-test.txt", trackList("R"));
    const std::string output = "C:\\vandrel-root-test_csv.csv";
    DeleteFileW(widePath(output).c_str());
    const DropRun r = dropOnce("C:", {list});
    EXPECT_TRUE(r.session.boxes.empty());
    EXPECT_EQ(showBytes(readBytes(output)), showBytes(tagTable("R", ",")));
    DeleteFileW(widePath(output).c_str());
}

// Three characters or fewer are neither created nor refused: with no drive Q: every file of the
// batch fails on its own, since its table cannot be opened.
TEST(Drop, MissingDriveIsNotRefusedButEveryFileFails) {
    Files f;
    const std::string a = f.write("a.txt", trackList("A"));
    const std::string b = f.write("b.txt", trackList("B"));
    const DropRun r = dropOnce("Q:", {a, b});
    ASSERT_EQ(r.session.boxes.size(), 2u);
    expectFailureBox(r.session.boxes[0], texts::message(IDS_CONVERT_FAILED, {a}));
    expectFailureBox(r.session.boxes[1], texts::message(IDS_CONVERT_FAILED, {b}));
    EXPECT_EQ(r.status, "Q:\\b_csv.csv");
}

// The short-folder rule is about the whole folder text: "out" alone names a folder of the
// current directory, made only by the user, while a longer text makes its short last folder.
TEST(Drop, AShortFolderTextIsNeverMadeButALongOneMakesItsShortLastFolder) {
    Files f;
    const std::string list = f.write("list.txt", trackList("L"));
    const CurrentDirectoryScope here(f.scratch);
    ASSERT_TRUE(here.entered);

    const DropRun missing = dropOnce("out", {list});
    ASSERT_EQ(missing.session.boxes.size(), 1u);
    expectFailureBox(missing.session.boxes[0], texts::message(IDS_CONVERT_FAILED, {list}));
    EXPECT_FALSE(isFolderOnDisk(f.path("out")));

    ASSERT_TRUE(CreateDirectoryW(widePath(f.path("out")).c_str(), nullptr));
    const DropRun existing = dropOnce("out", {list});
    EXPECT_TRUE(existing.session.boxes.empty());
    EXPECT_EQ(showBytes(readBytes(f.path("out\\list_csv.csv"))), showBytes(tagTable("L", ",")));

    const std::string cd1 = f.path("tags\\CD1");
    const DropRun full = dropOnce(cd1, {list});
    EXPECT_TRUE(full.session.boxes.empty());
    EXPECT_EQ(showBytes(readBytes(joinPath(cd1, "list_csv.csv"))), showBytes(tagTable("L", ",")));
}

}  // namespace
