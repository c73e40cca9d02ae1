// Drops onto the real dialog: HDROPs built as the shell builds them, delivered as WM_DROPFILES
// through the dialog's message loop; outputs checked byte for byte on disk.

#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/expect.h"
#include "tests/ui/texts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A track list whose header tail names it, so that each output shows which input it came from.
std::string trackList(const std::string& tail) {
    return "[Album/" + tail + "]\r\n1 Song\r\n2 " + texts::kSo + texts::kHyo + "\r\n";
}

std::string tagTable(const std::string& tail, const std::string& sep) {
    const std::string rest = sep + tail + sep + "Album" + sep + sep + "-none-\r\n";
    return "Song" + rest + texts::kSo + texts::kHyo + rest;
}

void setFolder(HWND dialog, const std::string& text) {
    SendDlgItemMessageA(dialog, IDC_OUTDIR, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Focus back on the folder field, where it is after start; the Tab button keeps its check.
void focusField(HWND dialog) {
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_OUTDIR)),
                 TRUE);
}

bool released(HGLOBAL drop) {
    return GlobalSize(drop) == 0;
}

void expectFailureBox(const BoxSeen& box, const std::string& text) {
    EXPECT_EQ(showBytes(box.text), showBytes(text));
    EXPECT_EQ(showBytes(box.caption), showBytes(texts::kDefaultCaption));
    EXPECT_TRUE(box.ownedByDialog);
    EXPECT_TRUE(box.okButtonOnly);
}

// One run of the dialog: the folder text is set, paths are dropped, and once the batch is done
// the status line and the field are read and Escape ends the program.
struct DropRun {
    Session session;
    std::string status = "?";
    std::string field = "?";
};

DropRun dropOnce(const std::string& folder, const std::vector<std::string>& paths) {
    DropRun r;
    r.session.steps = {
        [&](HWND dialog) {
            setFolder(dialog, folder);
            dropFiles(dialog, paths);
        },
        [&](HWND dialog) {
            r.status = controlText(dialog, IDC_STATUS);
            r.field = controlText(dialog, IDC_OUTDIR);
            pressKey(VK_ESCAPE);
        },
    };
    runVandrel(&r.session);
    expectCleanEnd(r.session);
    return r;
}

struct Files {
    std::string scratch = makeScratchFolder();
    std::string path(const std::string& name) const {
        return joinPath(scratch, name);
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        EXPECT_TRUE(writeBytes(p, bytes)) << showBytes(p);
        return p;
    }
};

TEST(Drop, CommaBatchThenTabBatchThenCommaAgain) {
    Files f;
    const std::string a = f.write("a.txt", trackList("A"));
    const std::string b = f.write("b.txt", trackList("B"));
    const std::string out = f.path("out");
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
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

// The separator is a tab only when the Tab button's state is exactly "checked": right after a
// click the button also has the focus, and that drop still gets commas.
TEST(Drop, TabButtonStillHoldingTheFocusGivesCommas) {
    Files f;
    const std::string a = f.write("a.txt", trackList("A"));
    LRESULT state = 0;
    Session s;
    s.steps = {
        [](HWND dialog) { clickButton(dialog, IDC_TAB); },
        [&](HWND dialog) {
            state = SendDlgItemMessageA(dialog, IDC_TAB, BM_GETSTATE, 0, 0);
            setFolder(dialog, f.scratch);
            dropFiles(dialog, {a});
        },
        [](HWND) { pressKey(VK_ESCAPE); },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    EXPECT_EQ(state, BST_CHECKED | BST_FOCUS);
    EXPECT_EQ(showBytes(readBytes(f.path("a_csv.csv"))), showBytes(tagTable("A", ",")));
}

TEST(Drop, EmptySecondOfThreeGivesOneMessageAndThreeOutputs) {
    Files f;
    const std::string one = f.write("one.txt", trackList("1"));
    const std::string two = f.write("two.txt", "");
    const std::string three = f.write("three.txt", trackList("3"));
    const DropRun r = dropOnce(f.scratch, {one, two, three});
    ASSERT_EQ(r.session.boxes.size(), 1u);
    expectFailureBox(r.session.boxes[0], two + texts::kConvertFailed);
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
    // Typed byte by byte, a two-byte character with trail byte 0x5C included.
    const std::string typed = f.path("new\\deeper\\" + texts::kNo + "x");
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
    // 261 bytes that are fewer characters: the limit counts bytes. Stripped, the text would name
    // a folder that can be made, so only its length refuses it.
    std::string tooLong = f.path("long" + texts::kHyo);
    tooLong.append(261 - tooLong.size(), '\\');
    const struct {
        const char* name;
        std::string folder;
        std::string message;
        std::string missing;  // a table that must not appear
    } cases[] = {
        {"folder under a file", joinPath(aFile, "sub"), texts::kOutdirFailed,
         joinPath(joinPath(aFile, "sub"), "list_csv.csv")},
        {"261 bytes", tooLong, texts::kNoMemory, f.path("long" + texts::kHyo + "\\list_csv.csv")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL drop = nullptr;
        bool freed = false;
        std::string status = "?";
        Session s;
        s.steps = {
            [&](HWND dialog) {
                SendDlgItemMessageA(dialog, IDC_OUTDIR, EM_LIMITTEXT, 0, 0);
                setFolder(dialog, c.folder);
                drop = dropFiles(dialog, {list});
            },
            [&](HWND dialog) {
                freed = released(drop);
                status = controlText(dialog, IDC_STATUS);
                pressKey(VK_ESCAPE);
            },
        };
        runVandrel(&s);
        expectCleanEnd(s);
        ASSERT_EQ(s.boxes.size(), 1u);
        expectFailureBox(s.boxes[0], c.message);
        EXPECT_TRUE(freed);
        EXPECT_EQ(status, "") << "nothing was converted";
        EXPECT_FALSE(fileExists(c.missing));
    }
}

TEST(Drop, FolderTextOfExactly260BytesIsAccepted) {
    Files f;
    const std::string list = f.write("list.txt", trackList("L"));
    const std::string folder = f.path("edge" + texts::kHyo);
    std::string text = folder;
    text.append(260 - text.size(), '\\');  // trailing separators go before the folder is used
    LRESULT length = 0;
    std::string field;
    Session s;
    s.steps = {
        [&](HWND dialog) {
            SendDlgItemMessageA(dialog, IDC_OUTDIR, EM_LIMITTEXT, 0, 0);
            setFolder(dialog, text);
            length = SendDlgItemMessageA(dialog, IDC_OUTDIR, WM_GETTEXTLENGTH, 0, 0);
            dropFiles(dialog, {list});
        },
        [&](HWND dialog) {
            field = controlText(dialog, IDC_OUTDIR);
            pressKey(VK_ESCAPE);
        },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(length, 260);
    EXPECT_EQ(field, text) << "the field keeps what was typed";
    EXPECT_EQ(showBytes(readBytes(joinPath(folder, "list_csv.csv"))),
              showBytes(tagTable("L", ",")));
}

TEST(Drop, EveryFailingFileGetsItsMessageAndTheBatchGoesOn) {
    Files f;
    const std::string first = f.write("a.txt", trackList("first"));
    const std::string folder = f.path("a folder");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string missing = f.path("missing.txt");
    const std::string blocked = f.write("blocked.txt", trackList("B"));
    const std::string out = f.path("out");
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
    // A folder where the table should go: the output cannot be opened.
    ASSERT_TRUE(CreateDirectoryA(joinPath(out, "blocked_csv.csv").c_str(), nullptr));
    const std::string second = f.write("a.lst", trackList("second"));
    const DropRun r = dropOnce(out, {first, folder, missing, blocked, second});
    ASSERT_EQ(r.session.boxes.size(), 3u);
    expectFailureBox(r.session.boxes[0], folder + texts::kConvertFailed);
    expectFailureBox(r.session.boxes[1], missing + texts::kConvertFailed);
    expectFailureBox(r.session.boxes[2], blocked + texts::kConvertFailed);
    // a.txt and a.lst share a base name: the later one's table replaces the earlier one's.
    EXPECT_EQ(showBytes(readBytes(joinPath(out, "a_csv.csv"))), showBytes(tagTable("second", ",")));
    EXPECT_FALSE(fileExists(joinPath(out, "a folder_csv.csv")));
    EXPECT_EQ(r.status, joinPath(out, "a_csv.csv"));
}

TEST(Drop, ShiftJisNamesWithBackslashTrailBytes) {
    Files f;
    const std::string inputs = f.path("in" + texts::kNo);
    ASSERT_TRUE(CreateDirectoryA(inputs.c_str(), nullptr));
    const std::string so = joinPath(inputs, texts::kSo + ".txt");
    const std::string hyoNo = joinPath(inputs, texts::kHyo + texts::kNo + ".lst");
    ASSERT_TRUE(writeBytes(so, trackList("so")));
    ASSERT_TRUE(writeBytes(hyoNo, trackList("hyono")));
    // The real separator after 表 goes; 表's own 0x5C stays.
    const std::string out = f.path("out" + texts::kHyo);
    const std::string typed = out + "\\";
    const DropRun r = dropOnce(typed, {so, hyoNo});
    EXPECT_TRUE(r.session.boxes.empty());
    EXPECT_EQ(showBytes(r.field), showBytes(typed));
    EXPECT_EQ(showBytes(readBytes(joinPath(out, texts::kSo + "_csv.csv"))),
              showBytes(tagTable("so", ",")));
    EXPECT_EQ(showBytes(readBytes(joinPath(out, texts::kHyo + texts::kNo + "_csv.csv"))),
              showBytes(tagTable("hyono", ",")));
}

TEST(Drop, DriveRootFieldWritesIntoTheRoot) {
    Files f;
    const std::string list = f.write("vandrel-root-test.txt", trackList("R"));
    const std::string output = "C:\\vandrel-root-test_csv.csv";
    DeleteFileA(output.c_str());
    const DropRun r = dropOnce("C:", {list});
    EXPECT_TRUE(r.session.boxes.empty());
    EXPECT_EQ(showBytes(readBytes(output)), showBytes(tagTable("R", ",")));
    DeleteFileA(output.c_str());
}

// Three characters or fewer are neither created nor refused: with no drive Q: every file of the
// batch fails on its own, since its table cannot be opened.
TEST(Drop, MissingDriveIsNotRefusedButEveryFileFails) {
    Files f;
    const std::string a = f.write("a.txt", trackList("A"));
    const std::string b = f.write("b.txt", trackList("B"));
    const DropRun r = dropOnce("Q:", {a, b});
    ASSERT_EQ(r.session.boxes.size(), 2u);
    expectFailureBox(r.session.boxes[0], a + texts::kConvertFailed);
    expectFailureBox(r.session.boxes[1], b + texts::kConvertFailed);
    EXPECT_EQ(r.status, "Q:\\b_csv.csv");
}

}  // namespace
