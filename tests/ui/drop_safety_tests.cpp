// Drops that once converted the wrong file, destroyed one or ran inside another: paths too long
// for the drop's buffer, names in any script and names that are no text, two files of one drop
// with one table, links from a table to its input, drops and keys arriving during a batch. Every
// input must be byte-identical afterwards.

#include "res/resource.h"
#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/drops.h"
#include "tests/ui/expect.h"
#include "tests/ui/texts.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Wine cannot make symbolic links: ctest's link fixture makes them and names their folder.
constexpr const char* kNoLinkFixture =
    "the symbolic links come from the link fixture, which ctest makes: run "
    "scripts/lib/wine-ctest.sh <build> -R ui_tests, or make them with tests/link_fixture.cmake "
    "and name their folder in VANDREL_LINK_FIXTURE";

// A folder below scratch whose path is exactly length bytes long, made of ASCII names.
std::string folderOfLength(const std::string& scratch, std::size_t length) {
    std::string path = scratch;
    while (path.size() < length) {
        const std::size_t room = length - path.size() - 1;
        // No component shorter than two bytes is left for last, and none is over 200.
        std::size_t take = room > 200 ? (room - 200 < 2 ? 150 : 200) : room;
        path += "\\" + std::string(take, 'p');
        if (!CreateDirectoryW(widePath(path).c_str(), nullptr)) {
            ADD_FAILURE() << "cannot make a folder of " << path.size() << " bytes";
            return path;
        }
    }
    return path;
}

// One dialog run: the folder text is set and one drop is posted, the narrow or the wide form.
Session dropAs(bool wide, const std::string& folder, const std::vector<std::string>& paths) {
    Session s;
    s.steps = {
        [=](HWND dialog) {
            setFolder(dialog, folder);
            if (wide) {
                std::vector<std::wstring> widePaths;
                for (const std::string& p : paths) {
                    widePaths.push_back(wideText(p));
                }
                dropWideFiles(dialog, widePaths);
            } else {
                dropFiles(dialog, paths);
            }
        },
        [](HWND) { pressKey(VK_ESCAPE); },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    return s;
}

TEST(DropPaths, APathLongerThanTheDropBufferIsRefusedNeverCutShort) {
    Files f;
    const std::string out = f.path("out");
    ASSERT_TRUE(CreateDirectoryW(widePath(out).c_str(), nullptr));
    // The longest path taken is 515 bytes: cut there, the long name below spells a.txt.
    const std::string folder = folderOfLength(f.scratch, 515 - std::string("\\a.txt").size());
    const std::string shorter = folder + "\\a.txt";
    const std::string longer = shorter + ".second-version.txt";
    ASSERT_EQ(shorter.size(), 515u);
    ASSERT_TRUE(writeBytes(shorter, trackList("short")));
    ASSERT_TRUE(writeBytes(longer, trackList("long")));
    const std::string table = joinPath(out, "a_csv.csv");
    const std::string longTable = joinPath(out, "a.txt.second-version_csv.csv");
    // The box names as much of the path as fits, and marks the cut.
    const std::string shown =
        texts::message(IDS_CONVERT_FAILED, {longer.substr(0, 514) + u8"\u2026"});
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide drop" : "narrow drop");
        DeleteFileW(widePath(table).c_str());
        const Session refused = dropAs(wide, out, {longer});
        ASSERT_EQ(refused.boxes.size(), 1u);
        expectFailureBox(refused.boxes[0], shown);
        EXPECT_FALSE(fileExists(table)) << "the cut path was converted";
        EXPECT_FALSE(fileExists(longTable));

        // Taken whole, and opened whole, past MAX_PATH.
        const Session taken = dropAs(wide, out, {shorter});
        EXPECT_TRUE(taken.boxes.empty());
        EXPECT_EQ(showBytes(readBytes(table)), showBytes(tagTable("short", ",")));
    }
    EXPECT_EQ(showBytes(readBytes(shorter)), showBytes(trackList("short")));
    EXPECT_EQ(showBytes(readBytes(longer)), showBytes(trackList("long")));
}

// A path too long is named in its box as far as it fits, never with half a surrogate pair.
TEST(DropPaths, APathCutForItsBoxKeepsEachSurrogatePairWhole) {
    const std::wstring note = L"\U0001F3B5";
    const struct {
        std::size_t before;  // units before the pair
        std::size_t shown;   // units shown before the mark of the cut
    } cases[] = {{510, 513}, {509, 514}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const std::wstring path = L"C:\\" + std::wstring(c.before, L'x') + note + L"yyyy.txt";
        Session s;
        s.steps = {
            [&](HWND dialog) { dropWideFiles(dialog, {path}); },
            [](HWND) { pressKey(VK_ESCAPE); },
        };
        runVandrel(&s);
        expectCleanEnd(s);
        ASSERT_EQ(s.boxes.size(), 1u);
        EXPECT_TRUE(s.boxes[0].wideText ==
                    texts::wideMessage(IDS_CONVERT_FAILED, {path.substr(0, c.shown) + L"\u2026"}))
            << showBytes(s.boxes[0].text);
    }
}

// The longest folder text, made of names in another script, and a base name in it too: a table of
// 604 characters, in a folder chain the drop makes, shown whole in the status line. (Each name
// stays within 255 bytes of UTF-8: a Linux file system holds no longer one, and Wine cuts it.)
TEST(DropPaths, TheLongestFolderTextGivesItsTable) {
    Files f;
    const std::string hangul = u8"\uD55C\uAD6D\uC5B4";
    std::string folder = f.scratch;
    while (wideText(folder).size() + 1 + 130 < 515) {
        folder = joinPath(folder, repeated<std::string>(hangul, 20) +
                                      repeated<std::string>("x", 70));  // 130 units
    }
    folder += "\\" + repeated<std::string>("z", 515 - wideText(folder).size() - 1);
    ASSERT_EQ(wideText(folder).size(), 515u);
    const std::string base = repeated<std::string>(u8"\uD55C", 80);
    const std::string list = f.write(base + ".txt", trackList("longest"));
    const std::string table = joinPath(folder, base + "_csv.csv");
    ASSERT_EQ(wideText(table).size(), 604u);
    std::string status;
    Session s;
    s.steps = {
        [&](HWND dialog) {
            setFolder(dialog, folder);
            dropWideFiles(dialog, {wideText(list)});
        },
        [&](HWND dialog) {
            status = controlText(dialog, IDC_STATUS);
            pressKey(VK_ESCAPE);
        },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_TRUE(status == table) << "the status line does not show the table whole";
    EXPECT_EQ(showBytes(readBytes(table)), showBytes(tagTable("longest", ",")));
    EXPECT_TRUE(entriesOf(folder) == std::vector<std::string>{base + "_csv.csv"});
}

// Names in scripts code page 932 lacks: accents, Hangul, simplified Chinese, U+00A5 (whose best
// fit is a backslash) and characters beyond the Basic Multilingual Plane (surrogate pairs).
const std::string kBeyonce = u8"Beyonc\u00E9";
const std::string kMotorhead = u8"Mot\u00F6rhead";
const std::string kHangul = u8"\uD55C\uAD6D\uC5B4";  // 한국어
const std::string kChinese = u8"\u97F3\u4E50";       // 音乐
const std::string kYen = u8"\u00A5";
const std::string kNote = u8"\U0001F3B5";    // a musical note
const std::string kKanjiB = u8"\U00020BB7";  // a kanji of plane 2

// Each list converted into the table its own name gives, named as it is, in a folder named so
// too; a list that gives no table is named as it is in its box.
void expectEachListItsOwnTable(const std::string& inputs, const std::string& out) {
    const struct {
        std::string list;   // below inputs
        std::string table;  // below out
        const char* tail;   // which list a table came from
    } cases[] = {
        {kBeyonce + "\\Lemonade.txt", "Lemonade_csv.csv", "accent"},
        {kMotorhead + "\\Ace " + kMotorhead + ".txt", "Ace " + kMotorhead + "_csv.csv", "umlaut"},
        {kHangul + "\\" + kHangul + ".txt", kHangul + "_csv.csv", "hangul"},
        {kChinese + "\\" + kChinese + ".lst", kChinese + "_csv.csv", "chinese"},
        {"yen\\a" + kYen + "b.txt", "a" + kYen + "b_csv.csv", "yen"},
        {kNote + "\\" + kNote + " " + kKanjiB + ".txt", kNote + " " + kKanjiB + "_csv.csv",
         "pairs"},
    };
    std::vector<std::wstring> dropped;
    std::vector<std::string> tables;
    for (const auto& c : cases) {
        const std::string list = joinPath(inputs, c.list);
        makeFolder(list.substr(0, list.rfind('\\')));
        ASSERT_TRUE(writeBytes(list, trackList(c.tail))) << showBytes(list);
        dropped.push_back(wideText(list));
        tables.push_back(c.table);
    }
    // b.txt in a folder a: where a best fit of a¥b.txt would lead.
    makeFolder(joinPath(inputs, "yen\\a"));
    ASSERT_TRUE(writeBytes(joinPath(inputs, "yen\\a\\b.txt"), trackList("twin")));
    // An empty list fails, and its box names it.
    const std::string empty = joinPath(inputs, kHangul + "\\" + kNote + kHangul + ".txt");
    ASSERT_TRUE(writeBytes(empty, ""));
    dropped.push_back(wideText(empty));
    const std::string emptyTable = joinPath(out, kNote + kHangul + "_csv.csv");
    tables.push_back(kNote + kHangul + "_csv.csv");

    std::string status;
    Session s;
    s.steps = {
        [&](HWND dialog) {
            setFolder(dialog, out);
            dropWideFiles(dialog, dropped);
        },
        [&](HWND dialog) {
            status = controlText(dialog, IDC_STATUS);
            pressKey(VK_ESCAPE);
        },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    ASSERT_EQ(s.boxes.size(), 1u);
    expectFailureBox(s.boxes[0], texts::message(IDS_CONVERT_FAILED, {empty}));
    EXPECT_TRUE(s.boxes[0].wideText == wideText(texts::message(IDS_CONVERT_FAILED, {empty})));
    EXPECT_EQ(showBytes(s.boxes[0].statusLine), showBytes(emptyTable));
    EXPECT_EQ(showBytes(status), showBytes(emptyTable));
    for (const auto& c : cases) {
        SCOPED_TRACE(showBytes(c.table));
        EXPECT_EQ(showBytes(readBytes(joinPath(out, c.table))), showBytes(tagTable(c.tail, ",")));
        EXPECT_EQ(showBytes(readBytes(joinPath(inputs, c.list))), showBytes(trackList(c.tail)));
    }
    EXPECT_EQ(readBytes(emptyTable), "");
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(entriesOf(out), tables);
}

TEST(DropPaths, NamesInAnyScriptAreConvertedIntoTablesNamedAsTheyAre) {
    Files f;
    expectEachListItsOwnTable(f.scratch, f.path(kBeyonce + " " + kHangul + " " + kNote));
}

// The same below a chain of folders whose path passes 260 characters, the tables in a folder
// made there.
TEST(DropPaths, NamesInAnyScriptBelowAFolderOf300CharactersAreConverted) {
    Files f;
    std::string deep = f.scratch;
    const std::string name = kBeyonce + " " + kHangul + " " + kChinese + " " + kYen + kNote;
    while (wideText(deep).size() < 300) {
        deep = joinPath(deep, name);
        ASSERT_TRUE(makeFolder(deep)) << wideText(deep).size();
    }
    expectEachListItsOwnTable(deep, joinPath(deep, u8"tables \uD55C"));
}

// Two names that differ only in a character code page 932 lacks (which a best fit would turn
// into the other one): each list gives its own table, whether its twin is dropped with it or
// not.
TEST(DropPaths, TwinsThatDifferInOneCharacterEachGetTheirOwnTable) {
    const struct {
        std::string name, twin;  // lists below the scratch folder
        std::string table, twinTable;
    } cases[] = {
        {u8"Bj\u00F6rk.txt", "Bjork.txt", u8"Bj\u00F6rk_csv.csv", "Bjork_csv.csv"},
        {u8"Caf\u00E9 Bleu.txt", "Cafe Bleu.txt", u8"Caf\u00E9 Bleu_csv.csv", "Cafe Bleu_csv.csv"},
        {"odd" + kYen + "yen.txt", "odd\\yen.txt", "odd" + kYen + "yen_csv.csv", "yen_csv.csv"},
        // The same letter decomposed (o and a combining diaeresis): another name to Windows.
        {u8"Bjo\u0308rk.txt", u8"Bj\u00F6rk.txt", u8"Bjo\u0308rk_csv.csv", u8"Bj\u00F6rk_csv.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(showBytes(c.name));
        Files f;
        makeFolder(f.path("odd"));
        const std::string name = f.write(c.name, trackList("name"));
        const std::string twin = f.write(c.twin, trackList("twin"));
        const std::string alone = f.path("alone"), both = f.path("both");
        EXPECT_TRUE(dropAs(true, alone, {name}).boxes.empty());
        EXPECT_EQ(entriesOf(alone), std::vector<std::string>{c.table});
        EXPECT_EQ(showBytes(readBytes(joinPath(alone, c.table))), showBytes(tagTable("name", ",")));

        EXPECT_TRUE(dropAs(true, both, {twin, name}).boxes.empty());
        EXPECT_EQ(showBytes(readBytes(joinPath(both, c.table))), showBytes(tagTable("name", ",")));
        EXPECT_EQ(showBytes(readBytes(joinPath(both, c.twinTable))),
                  showBytes(tagTable("twin", ",")));
        EXPECT_EQ(entriesOf(both).size(), 2u);
        EXPECT_EQ(showBytes(readBytes(name)), showBytes(trackList("name")));
        EXPECT_EQ(showBytes(readBytes(twin)), showBytes(trackList("twin")));
    }
}

// A name that is no text, as no shell gives it but a program can put into a drop: a lone
// surrogate in a wide name, bytes code page 932 does not assign in a narrow one. It is refused by
// name, nothing is opened or written for it, and the batch goes on.
TEST(DropPaths, ANameThatIsNoTextIsRefusedAndTheBatchGoesOn) {
    Files f;
    const std::string out = f.path("out");
    const std::string good = f.write("good.txt", trackList("good"));
    const std::wstring lone = wideText(f.scratch) + L"\\x\xD800y.txt";
    // What a replacement of the lone surrogate would open.
    f.write(u8"x\uFFFDy.txt", trackList("guess"));
    const std::string unassigned = f.scratch + "\\n\x85\x40.txt";
    const struct {
        const char* name;
        HGLOBAL(*make)
        (const std::wstring& lone, const std::string& unassigned, const std::string& good);
    } cases[] = {
        {"wide",
         [](const std::wstring& l, const std::string&, const std::string& g) {
             return makeWideDrop({l, wideText(g)});
         }},
        {"narrow",
         [](const std::wstring&, const std::string& u, const std::string& g) {
             return makeDrop({u, g});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeTree(out);
        HGLOBAL drop = c.make(lone, unassigned, good);
        Session s;
        s.steps = {
            [&](HWND dialog) {
                setFolder(dialog, out);
                PostMessageW(dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
            },
            [](HWND) { pressKey(VK_ESCAPE); },
        };
        runVandrel(&s);
        expectCleanEnd(s);
        ASSERT_EQ(s.boxes.size(), 1u);
        const std::wstring& shown = s.boxes[0].wideText;
        if (std::string(c.name) == "wide") {
            EXPECT_TRUE(shown == texts::wideMessage(IDS_NAME_UNREADABLE, {lone}))
                << showBytes(s.boxes[0].text);
        } else {
            // The bytes are shown as code page 932 reads them: the path around them is whole,
            // and the text after it.
            const std::wstring after = texts::wideMessage(IDS_NAME_UNREADABLE, {L""});
            const std::wstring before = wideText(f.scratch + "\\n");
            ASSERT_GT(shown.size(), before.size() + after.size());
            EXPECT_TRUE(shown.compare(0, before.size(), before) == 0) << showBytes(s.boxes[0].text);
            EXPECT_TRUE(shown.compare(shown.size() - after.size(), after.size(), after) == 0 &&
                        shown.compare(shown.size() - after.size() - 4, 4, L".txt") == 0)
                << showBytes(s.boxes[0].text);
        }
        EXPECT_EQ(showBytes(s.boxes[0].caption), showBytes(texts::kDefaultCaption));
        EXPECT_TRUE(s.boxes[0].okButtonOnly);
        EXPECT_EQ(entriesOf(out), std::vector<std::string>{"good_csv.csv"});
        EXPECT_EQ(showBytes(readBytes(joinPath(out, "good_csv.csv"))),
                  showBytes(tagTable("good", ",")));
        EXPECT_TRUE(released(drop));
    }
}

TEST(DropPaths, AWideDropOfNamesCodePage932SpellsConvertsThem) {
    Files f;
    const std::string out = f.path("out");
    // ソ, 表 and 能: trail bytes 0x5C, which must not be taken for separators.
    const std::string name = texts::kSoName + texts::kHyoName + texts::kNoName;
    const std::string list = f.write(name + ".txt", trackList("sjis"));
    const Session s = dropAs(true, out, {list});
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(showBytes(readBytes(joinPath(out, name + "_csv.csv"))),
              showBytes(tagTable("sjis", ",")));
    EXPECT_EQ(showBytes(readBytes(list)), showBytes(trackList("sjis")));
}

TEST(DropBatch, ADropWritesEachTableAtMostOnce) {
    const struct {
        const char* name;
        std::vector<std::string> inputs;  // below the scratch folder, in drop order
        std::size_t refused;              // the index of the one refused
        std::string table;                // the table it would have replaced, below out
        std::string tableFrom;            // the input whose table it must stay
    } cases[] = {
        {"two discs with list.txt",
         {"disc1\\list.txt", "disc2\\list.txt"},
         1,
         "list_csv.csv",
         "disc1\\list.txt"},
        {"a.txt with a.csv", {"a.txt", "a.csv"}, 1, "a_csv.csv", "a.txt"},
        {"spellings that differ in case",
         {"disc1\\List.txt", "disc2\\list.txt"},
         1,
         "list_csv.csv",
         "disc1\\List.txt"},
        {"three files, the third converted after the box",
         {"disc1\\a.txt", "disc2\\a.txt", "c.txt"},
         1,
         "a_csv.csv",
         "disc1\\a.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        CreateDirectoryW(widePath(f.path("disc1")).c_str(), nullptr);
        CreateDirectoryW(widePath(f.path("disc2")).c_str(), nullptr);
        const std::string out = f.path("out");
        std::vector<std::string> paths;
        for (const std::string& input : c.inputs) {
            paths.push_back(f.write(input, trackList(input)));
        }
        const DropRun r = dropOnce(out, paths);
        ASSERT_EQ(r.session.boxes.size(), 1u);
        expectFailureBox(
            r.session.boxes[0],
            texts::message(IDS_ALREADY_WRITTEN, {paths[c.refused], joinPath(out, c.table)}));
        EXPECT_EQ(showBytes(readBytes(joinPath(out, c.table))),
                  showBytes(tagTable(c.tableFrom, ",")));
        if (c.inputs.size() == 3) {
            EXPECT_EQ(showBytes(readBytes(joinPath(out, "c_csv.csv"))),
                      showBytes(tagTable("c.txt", ",")));
            EXPECT_EQ(r.status, joinPath(out, "c_csv.csv"));
        }
        for (std::size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(showBytes(readBytes(paths[i])), showBytes(trackList(c.inputs[i])));
        }
    }
}

// A table that is the input itself through a link is never emptied, also when the output path
// is longer than 260 bytes (a folder of 251 bytes or more).
TEST(DropLinks, ATableLinkedToItsInputLeavesTheInputWhole) {
    const std::size_t lengths[] = {250, 251, 260};
    const std::string list = "[A/B]\r\n1 x\r\n";  // what the symbolic-link fixture holds
    std::vector<std::string> folders;
    Files f;
    for (std::size_t length : lengths) {
        const std::string folder =
            f.path(std::string(length - f.scratch.size() - 1, length % 2 == 0 ? 'h' : 'H'));
        ASSERT_EQ(folder.size(), length);
        ASSERT_TRUE(CreateDirectoryW(widePath(folder).c_str(), nullptr));
        ASSERT_TRUE(writeBytesW(widePath(folder + "\\a.txt"), list));
        ASSERT_TRUE(CreateHardLinkW(widePath(folder + "\\a_csv.csv").c_str(),
                                    widePath(folder + "\\a.txt").c_str(), nullptr));
        folders.push_back(folder);
    }
    // Wine cannot make symbolic links: the build makes them, folders named as link_fixture.cmake
    // names them.
    const char* fixture = std::getenv("VANDREL_LINK_FIXTURE");
    if (fixture == nullptr) {
        GTEST_SKIP() << kNoLinkFixture;
    }
    const std::string root = fixture;
    for (std::size_t length : lengths) {
        folders.push_back(root + "\\f" + std::string(length - root.size() - 2, 'x'));
    }
    for (const std::string& folder : folders) {
        SCOPED_TRACE(showBytes(folder));
        const std::string input = folder + "\\a.txt";
        ASSERT_EQ(showBytes(readBytesW(widePath(input))), showBytes(list));
        const DropRun r = dropOnce(folder, {input});
        ASSERT_EQ(r.session.boxes.size(), 1u);
        expectFailureBox(r.session.boxes[0], texts::message(IDS_CONVERT_FAILED, {input}));
        EXPECT_EQ(showBytes(readBytesW(widePath(input))), showBytes(list));
    }
}

TEST(DropBatch, MoreFilesThanABatchTracksAreRefusedWhole) {
    Files f;
    const std::string first = f.write("first.txt", trackList("first"));
    const std::string out = f.path("out");
    std::vector<std::string> paths = {first};
    for (int i = 1; i <= 8192; ++i) {
        paths.push_back(f.path("missing" + std::to_string(i) + ".txt"));
    }
    HGLOBAL drop = nullptr;
    bool freed = false;
    Session s;
    s.steps = {
        [&](HWND dialog) {
            setFolder(dialog, out);
            drop = dropFiles(dialog, paths);
        },
        [&](HWND) {
            freed = released(drop);
            pressKey(VK_ESCAPE);
        },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    ASSERT_EQ(s.boxes.size(), 1u);
    expectFailureBox(s.boxes[0], texts::message(IDS_TOO_MANY_FILES, {}, 8192u));
    EXPECT_TRUE(freed);
    EXPECT_TRUE(entriesOf(out).empty());
    EXPECT_EQ(showBytes(readBytes(first)), showBytes(trackList("first")));
}

TEST(DropBatch, ADropDuringABoxRunsAfterTheBatchWithTheFolderOfThatMoment) {
    Files f;
    const std::string out1 = f.path("out1"), out2 = f.path("out2");
    const std::string one = f.write("one.txt", trackList("one"));
    const std::string two = f.write("two.txt", trackList("two"));
    const std::string missing1 = f.path("missing1.txt"), missing2 = f.path("missing2.txt"),
                      missing3 = f.path("missing3.txt");
    HGLOBAL drops[2] = {};
    Session s;
    s.duringBoxes = {[&](HWND dialog) {
        setFolder(dialog, out2);
        drops[1] = dropFiles(dialog, {missing3, two});
    }};
    s.steps = {
        [&](HWND dialog) {
            setFolder(dialog, out1);
            drops[0] = dropFiles(dialog, {missing1, one, missing2});
        },
        [](HWND) { pressKey(VK_ESCAPE); },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    // The first batch ends before the second begins.
    ASSERT_EQ(s.boxes.size(), 3u);
    expectFailureBox(s.boxes[0], texts::message(IDS_CONVERT_FAILED, {missing1}));
    expectFailureBox(s.boxes[1], texts::message(IDS_CONVERT_FAILED, {missing2}));
    expectFailureBox(s.boxes[2], texts::message(IDS_CONVERT_FAILED, {missing3}));
    EXPECT_EQ(s.boxes[2].statusLine, joinPath(out2, "missing3_csv.csv"));
    EXPECT_EQ(showBytes(readBytes(joinPath(out1, "one_csv.csv"))), showBytes(tagTable("one", ",")));
    EXPECT_EQ(showBytes(readBytes(joinPath(out2, "two_csv.csv"))), showBytes(tagTable("two", ",")));
    EXPECT_EQ(entriesOf(out1), std::vector<std::string>{"one_csv.csv"});
    EXPECT_EQ(entriesOf(out2), std::vector<std::string>{"two_csv.csv"});
    EXPECT_TRUE(released(drops[0]));
    EXPECT_TRUE(released(drops[1]));
}

TEST(DropBatch, KeysTypedBeforeAFailureBoxDoNotCloseIt) {
    Files f;
    const std::string missing = f.path("missing.txt");
    Session s;
    s.boxHoldMs = 400;
    s.steps = {
        [&](HWND dialog) {
            setFolder(dialog, f.scratch);
            dropFiles(dialog, {missing, missing});
            // Typed while the batch is busy: they wait for the next message loop, the box's.
            typeKey(VK_ESCAPE);
            typeKey(VK_RETURN);
            typeKey(VK_SPACE);
        },
        [](HWND) { pressKey(VK_ESCAPE); },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    ASSERT_EQ(s.boxes.size(), 2u);
    for (const BoxSeen& box : s.boxes) {
        expectFailureBox(box, texts::message(IDS_CONVERT_FAILED, {missing}));
        EXPECT_FALSE(box.closedUnanswered) << "a key typed before the box opened closed it";
    }
}

// The folder "hard" below f, as the link fixture's folders are made but with a hard link: the
// list a.txt, the file other with its bytes, and a_csv.csv another name of other.
std::string hardLinkedFolder(const Files& f, const std::string& other, const std::string& bytes) {
    const std::string hard = f.path("hard");
    EXPECT_TRUE(CreateDirectoryW(widePath(hard).c_str(), nullptr));
    EXPECT_TRUE(writeBytes(hard + "\\a.txt", "[A/a]\r\n1 x\r\n"));
    EXPECT_TRUE(writeBytes(joinPath(hard, other), bytes));
    EXPECT_TRUE(CreateHardLinkW(widePath(hard + "\\a_csv.csv").c_str(),
                                widePath(joinPath(hard, other)).c_str(), nullptr));
    return hard;
}

// A table whose name leads to another list of the same drop (a hard or symbolic link to it, or
// the list itself) is refused with a message; that list is still converted, and no file of the
// folder changes but the new tables.
TEST(DropLinks, ATableThatIsAnotherFileOfTheDropIsRefused) {
    const char* fixture = std::getenv("VANDREL_LINK_FIXTURE");
    if (fixture == nullptr) {
        GTEST_SKIP() << kNoLinkFixture;
    }
    Files f;
    const std::string hard = hardLinkedFolder(f, "b.txt", "[B/b]\r\n1 y\r\n");
    // x_csv.csv, a track list of its own, dropped with x.txt
    const std::string named = f.path("named");
    ASSERT_TRUE(CreateDirectoryW(widePath(named).c_str(), nullptr));
    ASSERT_TRUE(writeBytes(named + "\\x.txt", "[X/x]\r\n1 x\r\n"));
    ASSERT_TRUE(writeBytes(named + "\\x_csv.csv", "[Y/y]\r\n1 y\r\n"));
    const struct {
        const char* name;
        std::string folder;
        std::string first, second;  // dropped in this order; the first one's table is refused
        std::string refusedTable;
        std::string newTable, newTableBytes;  // what the second one gives
    } cases[] = {
        {"hard link", hard, "a.txt", "b.txt", "a_csv.csv", "b_csv.csv", "y,b,B,,-none-\r\n"},
        {"symbolic link", std::string(fixture) + "\\pair", "a.txt", "b.txt", "a_csv.csv",
         "b_csv.csv", "y,b,B,,-none-\r\n"},
        {"the list itself", named, "x.txt", "x_csv.csv", "x_csv.csv", "x_csv_csv.csv",
         "y,y,Y,,-none-\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = snapshot(c.folder);
        ASSERT_FALSE(before.empty());
        const std::string first = joinPath(c.folder, c.first);
        const DropRun r = dropOnce(c.folder, {first, joinPath(c.folder, c.second)});
        ASSERT_EQ(r.session.boxes.size(), 1u);
        expectFailureBox(
            r.session.boxes[0],
            texts::message(IDS_TABLE_IS_DROPPED, {first, joinPath(c.folder, c.refusedTable)}));
        auto after = snapshot(c.folder);
        const auto table = std::find_if(after.begin(), after.end(),
                                        [&](const auto& e) { return e.first == c.newTable; });
        ASSERT_NE(table, after.end());
        EXPECT_EQ(table->second, showBytes(c.newTableBytes));
        after.erase(table);
        EXPECT_EQ(after, before);
    }
}

// A table name that is a link to a file no drop names gets the table; that file keeps its
// bytes.
TEST(DropLinks, ATableNameLinkedToAnotherFileIsReplacedAndThatFileKept) {
    const char* fixture = std::getenv("VANDREL_LINK_FIXTURE");
    if (fixture == nullptr) {
        GTEST_SKIP() << kNoLinkFixture;
    }
    Files f;
    const std::string hard = hardLinkedFolder(f, "keep.txt", "not a table\r\n");
    for (const std::string& folder : {hard, std::string(fixture) + "\\keep"}) {
        SCOPED_TRACE(folder);
        const DropRun r = dropOnce(folder, {joinPath(folder, "a.txt")});
        EXPECT_TRUE(r.session.boxes.empty());
        EXPECT_EQ(showBytes(readBytes(joinPath(folder, "a_csv.csv"))),
                  showBytes("x,a,A,,-none-\r\n"));
        EXPECT_EQ(showBytes(readBytes(joinPath(folder, "keep.txt"))), showBytes("not a table\r\n"));
        EXPECT_EQ(showBytes(readBytes(joinPath(folder, "a.txt"))), showBytes("[A/a]\r\n1 x\r\n"));
        EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"a.txt", "a_csv.csv", "keep.txt"}));
    }
}

// The disk fills up part-way through a table: the old table of that name keeps every byte,
// and nothing is left beside it.
TEST(DropVolumes, ADiskThatFillsUpLeavesTheOldTableWhole) {
    const char* small = std::getenv("VANDREL_SMALL_VOLUME");
    if (small == nullptr || !fileExists(joinPath(small, "mounted"))) {
        GTEST_SKIP() << "no small file system could be mounted for this run (it needs root): "
                        "the full-disk case is not tested";
    }
    const std::string volume = small;
    Files f;
    std::string rows = "[A/B]\r\n";
    for (int i = 1; i <= 20000; ++i) {
        rows += std::to_string(i) + " title of a track\r\n";
    }
    const std::string list = f.write("big.txt", rows);
    const std::string table = joinPath(volume, "big_csv.csv");
    ASSERT_TRUE(writeBytes(table, std::string(16 * 1024, 'o')));
    const auto before = snapshot(volume);
    const DropRun r = dropOnce(volume, {list});
    ASSERT_EQ(r.session.boxes.size(), 1u);
    expectFailureBox(r.session.boxes[0], texts::message(IDS_CONVERT_FAILED, {list}));
    EXPECT_EQ(snapshot(volume), before);
    EXPECT_EQ(showBytes(readBytes(list)), showBytes(rows));
    DeleteFileW(widePath(table).c_str());
}

// A table held open by another program (here this one, without FILE_SHARE_DELETE, as a
// spreadsheet holds it) and a read-only table: each box names the table and says why, the old
// tables keep every byte, and nothing else is left in the folder.
TEST(DropVolumes, AHeldOrReadOnlyTableIsToldAndKeptWhole) {
    Files f;
    const std::string held = f.write("held.txt", trackList("H"));
    const std::string locked = f.write("locked.txt", trackList("L"));
    const std::string out = f.path("out");
    ASSERT_TRUE(makeFolder(out));
    const std::string heldTable = joinPath(out, "held_csv.csv");
    const std::string lockedTable = joinPath(out, "locked_csv.csv");
    ASSERT_TRUE(writeBytes(heldTable, "old held table"));
    ASSERT_TRUE(writeBytes(lockedTable, "old read-only table"));
    ASSERT_NE(SetFileAttributesW(widePath(lockedTable).c_str(), FILE_ATTRIBUTE_READONLY), 0);
    HANDLE holder =
        CreateFileW(widePath(heldTable).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const auto before = snapshot(out);
    const DropRun r = dropOnce(out, {held, locked});
    CloseHandle(holder);
    ASSERT_EQ(r.session.boxes.size(), 2u);
    expectFailureBox(r.session.boxes[0], texts::message(IDS_TABLE_IN_USE, {held, heldTable}));
    expectFailureBox(r.session.boxes[1],
                     texts::message(IDS_TABLE_READ_ONLY, {locked, lockedTable}));
    EXPECT_EQ(snapshot(out), before);
    SetFileAttributesW(widePath(lockedTable).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// An old table no one may replace (immutable, from ctest's fixture): its box names it and says
// that the user may not replace it, it keeps every byte, nothing is left beside it, and the
// batch goes on.
TEST(DropVolumes, ATableTheUserMayNotReplaceIsToldAndKeptWhole) {
    const std::string fixture = immutableTableFixture();
    if (fixture.empty()) {
        GTEST_SKIP() << kNoImmutableTable;
    }
    const std::string out = joinPath(fixture, "tables");
    const std::string lockedTable = joinPath(out, "locked_csv.csv");
    Files f;
    const std::string locked = f.write("locked.txt", trackList("L"));
    const std::string other = f.write("other.txt", trackList("O"));
    const auto before = snapshot(out);
    const DropRun r = dropOnce(out, {locked, other});
    ASSERT_EQ(r.session.boxes.size(), 1u);
    expectFailureBox(r.session.boxes[0],
                     texts::message(IDS_TABLE_NOT_ALLOWED, {locked, lockedTable}));
    const std::string otherTable = joinPath(out, "other_csv.csv");
    EXPECT_EQ(showBytes(readBytes(otherTable)), showBytes(tagTable("O", ",")));
    DeleteFileW(widePath(otherTable).c_str());
    EXPECT_EQ(snapshot(out), before);
}

// An output folder on a file system mounted without a drive letter of its own (/dev/shm, seen
// through Z:): tables are written there, an old one replaced, and a link to the input refused.
TEST(DropVolumes, AFolderOnAMountWithoutADriveLetterWorks) {
    const std::string shm = "Z:\\dev\\shm";
    if (!isFolderOnDisk(shm)) {
        GTEST_SKIP() << "no /dev/shm here: the second mount is not tested";
    }
    const std::string folder = shm + "\\vandrel-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(widePath(folder).c_str(), nullptr));
    const std::string a = joinPath(folder, "a.txt"), b = joinPath(folder, "b.txt");
    ASSERT_TRUE(writeBytes(a, trackList("a")));
    ASSERT_TRUE(writeBytes(b, trackList("b")));
    ASSERT_TRUE(CreateHardLinkW(widePath(joinPath(folder, "a_csv.csv")).c_str(),
                                widePath(a).c_str(), nullptr));
    ASSERT_TRUE(writeBytes(joinPath(folder, "b_csv.csv"), "old table"));
    const DropRun r = dropOnce(folder, {a, b});
    ASSERT_EQ(r.session.boxes.size(), 1u);
    expectFailureBox(r.session.boxes[0], texts::message(IDS_CONVERT_FAILED, {a}));
    EXPECT_EQ(showBytes(readBytes(a)), showBytes(trackList("a")));
    EXPECT_EQ(showBytes(readBytes(joinPath(folder, "a_csv.csv"))), showBytes(trackList("a")));
    EXPECT_EQ(showBytes(readBytes(joinPath(folder, "b_csv.csv"))), showBytes(tagTable("b", ",")));
    EXPECT_EQ(entriesOf(folder),
              (std::vector<std::string>{"a.txt", "a_csv.csv", "b.txt", "b_csv.csv"}));
    removeTree(folder);
}

// What is pasted into the folder field is what the drop reads and makes, in any script, never a
// guess (é as e, ¥ as a backslash). A text that is no text is refused by name, and one longer than
// the field takes is refused, never cut to a folder of part of its name; nothing is created for
// either.
TEST(DropFolderText, PastedTextIsReadExactly) {
    std::wstring tooLong, kanji;
    while (tooLong.size() < 600) {
        tooLong += L"\\" + std::wstring(150, L'p');
    }
    for (int i = 0; i < 4; ++i) {
        kanji += L"\\" + std::wstring(75, L'\u8868');  // 225 bytes of UTF-8 to a name
    }
    const struct {
        const char* name;
        std::wstring folder;  // below the scratch folder
        UINT refusal;         // the box's message, or 0 when taken
    } cases[] = {
        {"e with an accent", L"out\u00E9", 0},
        {"yen sign", L"a\u00A5b", 0},
        {"Hangul and a pair of surrogates", L"\uD55C\uAD6D\uC5B4\\\U0001F3B5", 0},
        // More than the 260 bytes that code page 932 once allowed, fewer than 515 characters.
        {"300 kanji", kanji.substr(1), 0},
        {"a lone surrogate", L"out\xDC00", IDS_FOLDER_UNREADABLE},
        {"600 characters", tooLong.substr(1), IDS_FOLDER_TOO_LONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        const std::string list = f.write("list.txt", trackList("L"));
        const std::wstring text = wideText(f.scratch) + L"\\" + c.folder;
        bool pasted = false;
        std::wstring field;
        Session s;
        s.steps = {
            [&](HWND dialog) {
                pasted = pasteFolder(dialog, text);
                field = fieldText(dialog);
                dropFiles(dialog, {list});
            },
            [](HWND) { pressKey(VK_ESCAPE); },
        };
        runVandrel(&s);
        expectCleanEnd(s);
        ASSERT_TRUE(pasted);
        if (c.refusal == 0) {
            EXPECT_TRUE(field == text) << "the field does not hold what was pasted";
            EXPECT_TRUE(s.boxes.empty());
            EXPECT_EQ(showBytes(readBytes(joinPath(utf8Path(text), "list_csv.csv"))),
                      showBytes(tagTable("L", ",")));
            continue;
        }
        ASSERT_EQ(s.boxes.size(), 1u);
        // The text too long names no folder; the one that is no text is named.
        const std::wstring refusal = c.refusal == IDS_FOLDER_TOO_LONG
                                         ? wideText(texts::folderTooLong())
                                         : texts::wideMessage(c.refusal, {text});
        EXPECT_TRUE(s.boxes[0].wideText == refusal) << showBytes(s.boxes[0].text);
        EXPECT_TRUE(s.boxes[0].ownedByDialog);
        EXPECT_TRUE(s.boxes[0].okButtonOnly);
        EXPECT_EQ(entriesOf(f.scratch), std::vector<std::string>{"list.txt"});
    }
}

// A folder text with a name that Windows would cut (trailing dots and spaces) is refused before
// any folder is made. (Spaces at the end of the whole text are no part of it.)
TEST(DropFolderText, ANameWindowsWouldChangeIsRefusedAndNothingMade) {
    for (const char* name :
         {"out. .", "out2   \\deeper", "deeper.\\out", u8"Bj\u00F6rk \uD55C\U0001F3B5."}) {
        SCOPED_TRACE(name);
        Files f;
        const std::string list = f.write("list.txt", trackList("L"));
        const std::string folder = f.path(name);
        const DropRun r = dropOnce(folder, {list});
        ASSERT_EQ(r.session.boxes.size(), 1u);
        expectFailureBox(r.session.boxes[0], texts::message(IDS_FOLDER_CHANGED, {folder}));
        EXPECT_EQ(entriesOf(f.scratch), std::vector<std::string>{"list.txt"});
        EXPECT_EQ(r.status, "") << "nothing was converted";
    }
}

// A folder text with a name that plain paths take for a device, in any case and whatever follows
// its dot, is refused by that name before any folder is made, also where only its absolute form
// shows the name; a name that only looks like one is a folder like any.
TEST(DropFolderText, ANameThatPlainPathsTakeForADeviceIsRefusedAndNothingMade) {
    const struct {
        std::string folder;  // below the scratch folder
        std::string named;   // the name the box gives, or "" when the folder is made
    } cases[] = {
        {"aux", "aux"},
        {"out\\COM1", "COM1"},
        {"con.txt", "con.txt"},
        {"LPT1\\deeper", "LPT1"},
        {"CONIN$", "CONIN$"},
        {"NUL\\sub", "NUL"},
        {u8"com\u00B9", u8"com\u00B9"},
        {"aux_out\\COM10", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(showBytes(c.folder));
        Files f;
        const std::string list = f.write("list.txt", trackList("L"));
        const std::string folder = f.path(c.folder);
        const DropRun r = dropOnce(folder, {list});
        if (c.named.empty()) {
            EXPECT_TRUE(r.session.boxes.empty());
            EXPECT_EQ(showBytes(readBytes(joinPath(folder, "list_csv.csv"))),
                      showBytes(tagTable("L", ",")));
            continue;
        }
        ASSERT_EQ(r.session.boxes.size(), 1u);
        expectFailureBox(r.session.boxes[0],
                         texts::message(IDS_FOLDER_DEVICE_NAME, {folder, c.named}));
        EXPECT_EQ(entriesOf(f.scratch), std::vector<std::string>{"list.txt"});
        EXPECT_EQ(r.status, "") << "nothing was converted";
    }
    // A text relative to the drive's current folder names the folder its absolute form names.
    Files f;
    const CurrentDirectoryScope here(f.scratch);
    ASSERT_TRUE(here.entered);
    const std::string list = f.write("list.txt", trackList("L"));
    const std::string typed = f.scratch.substr(0, 2) + "aux";
    const DropRun r = dropOnce(typed, {list});
    ASSERT_EQ(r.session.boxes.size(), 1u);
    expectFailureBox(r.session.boxes[0], texts::message(IDS_FOLDER_DEVICE_NAME, {typed, "aux"}));
    EXPECT_EQ(entriesOf(f.scratch), std::vector<std::string>{"list.txt"});
}

// With no window manager to raise a box: a failure box is open, sixteen drops wait, the
// seventeenth is released at once and brings the "still converting" box over the failure box,
// and an eighteenth while that is open is released, counted and told. The dialog stays disabled
// until the last box has closed, and each box belongs to the one it opened over, so none is
// ever under the dialog.
TEST(DropBatch, SixteenDropsWaitLaterOnesAreToldAndBoxesStayInOrder) {
    Files f;
    const std::string out = f.path("out");
    const std::string missing = f.path("missing.txt");
    std::vector<std::string> lists;
    for (int i = 0; i < 18; ++i) {
        lists.push_back(f.write("w" + std::to_string(i) + ".txt", trackList(std::to_string(i))));
    }
    std::vector<HGLOBAL> drops;
    bool seventeenthFreed = false, failureBoxAboveDialog = false, dialogEnabledDuringCount = true;
    Session s;
    s.boxHoldMs = 300;
    s.duringBoxes = {
        [&](HWND dialog) {
            for (std::size_t i = 0; i < 17; ++i) {
                drops.push_back(dropFiles(dialog, {lists[i]}));
            }
        },
        [&](HWND dialog) {
            seventeenthFreed = released(drops.back());
            drops.push_back(dropFiles(dialog, {lists[17]}));
        },
        [&](HWND dialog) {
            dialogEnabledDuringCount = IsWindowEnabled(dialog) != FALSE;
            // The failure box is still open, and above the dialog in the z-order.
            for (HWND w = GetWindow(dialog, GW_HWNDPREV); w != nullptr;
                 w = GetWindow(w, GW_HWNDPREV)) {
                if (!s.boxes.empty() && w == s.boxes[0].window) {
                    failureBoxAboveDialog = true;
                }
            }
        },
    };
    s.steps = {
        [&](HWND dialog) {
            setFolder(dialog, out);
            dropFiles(dialog, {missing});
        },
        [](HWND) { pressKey(VK_ESCAPE); },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    ASSERT_EQ(s.boxes.size(), 3u);
    expectFailureBox(s.boxes[0], texts::message(IDS_CONVERT_FAILED, {missing}));
    EXPECT_EQ(showBytes(s.boxes[1].text), showBytes(texts::message(IDS_STILL_CONVERTING, {}, 16u)));
    EXPECT_EQ(s.boxes[1].owner, s.boxes[0].window) << "the busy box belongs to the failure box";
    EXPECT_FALSE(s.boxes[1].dialogEnabled);
    EXPECT_EQ(showBytes(s.boxes[2].text),
              showBytes(texts::message(IDS_MORE_DROPS_REFUSED, {}, 1u)));
    EXPECT_EQ(s.boxes[2].owner, s.boxes[0].window);
    EXPECT_FALSE(dialogEnabledDuringCount) << "a closed box enabled the dialog under another";
    EXPECT_TRUE(failureBoxAboveDialog);
    for (const BoxSeen& box : s.boxes) {
        EXPECT_FALSE(box.closedUnanswered);
        EXPECT_TRUE(box.okButtonOnly);
    }
    for (int i = 0; i < 16; ++i) {
        const std::string name = "w" + std::to_string(i);
        EXPECT_EQ(showBytes(readBytes(joinPath(out, name + "_csv.csv"))),
                  showBytes(tagTable(std::to_string(i), ",")));
    }
    EXPECT_TRUE(seventeenthFreed) << "released while its message was on screen";
    EXPECT_FALSE(fileExists(joinPath(out, "w16_csv.csv")));
    EXPECT_FALSE(fileExists(joinPath(out, "w17_csv.csv")));
    ASSERT_EQ(drops.size(), 18u);
    for (HGLOBAL drop : drops) {
        EXPECT_TRUE(released(drop));
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(showBytes(readBytes(lists[i])), showBytes(trackList(std::to_string(i))));
    }
}

}  // namespace

namespace {

// The path's \\?\ form, in which Windows takes every name as it is: the test's own way to make
// and read files named like devices or ending in a space or a dot.
std::wstring verbatim(const std::string& path) {
    return L"\\\\?\\" + wideText(path);
}

}  // namespace

// Names plain Win32 would take for a device (aux.txt, COM1.txt, NUL.txt) or for their neighbour
// (a name ending in a space or a dot opens the name without it) each convert themselves, into
// a table named exactly as the rule names it. The drop's block is made here: Wine's drag layer
// itself strips trailing dots and spaces. A path with slashes and "." and ".." parts, which no
// shell gives, still means the file it spells.
TEST(DropPaths, NamesWin32WouldRewriteConvertThemselves) {
    Files f;
    const std::string out = f.path("tables");
    const struct {
        std::string name;
        std::string table;
    } lists[] = {
        {"aux.txt", "aux_csv.csv"}, {"COM1.txt", "COM1_csv.csv"},
        {"NUL.txt", "NUL_csv.csv"}, {"album.txt ", "album_csv.csv"},
        {"song.", "song_csv.csv"},  {"cd.txt .txt", "cd.txt _csv.csv"},
    };
    std::vector<std::wstring> dropped;
    std::vector<std::string> expected = {"album.txt", "song"};
    // Each list's header names its place in the table.
    const auto tail = [&](const auto& list) { return std::to_string(&list - lists); };
    for (const auto& list : lists) {
        ASSERT_TRUE(writeBytesW(verbatim(f.path(list.name)), trackList(tail(list))));
        dropped.push_back(wideText(f.path(list.name)));
        expected.push_back(list.name);
    }
    // The neighbours that plain Win32 would open instead.
    ASSERT_TRUE(writeBytesW(verbatim(f.path("album.txt")), trackList("neighbour")));
    ASSERT_TRUE(writeBytesW(verbatim(f.path("song")), trackList("neighbour")));
    const std::string spelled = f.path("x") + "/.././/slashed.txt";
    ASSERT_TRUE(writeBytesW(verbatim(f.path("slashed.txt")), trackList("slashed")));
    dropped.push_back(wideText(spelled));
    expected.push_back("slashed.txt");

    Session s;
    s.steps = {
        [&](HWND dialog) {
            setFolder(dialog, out);
            dropWideFiles(dialog, dropped);
        },
        [](HWND) { pressKey(VK_ESCAPE); },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    for (const BoxSeen& box : s.boxes) {
        ADD_FAILURE() << box.text;
    }
    for (const auto& list : lists) {
        SCOPED_TRACE(showBytes(list.name));
        EXPECT_EQ(showBytes(readBytesW(verbatim(joinPath(out, list.table)))),
                  showBytes(tagTable(tail(list), ",")));
        EXPECT_EQ(showBytes(readBytesW(verbatim(f.path(list.name)))),
                  showBytes(trackList(tail(list))));
    }
    EXPECT_EQ(showBytes(readBytesW(verbatim(joinPath(out, "slashed_csv.csv")))),
              showBytes(tagTable("slashed", ",")));
    EXPECT_EQ(showBytes(readBytesW(verbatim(f.path("album.txt")))),
              showBytes(trackList("neighbour")));
    EXPECT_EQ(showBytes(readBytesW(verbatim(f.path("song")))), showBytes(trackList("neighbour")));
    expected.push_back("tables");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf(f.scratch), expected);
    EXPECT_EQ(entriesOf(out).size(), std::size(lists) + 1);
}

// A list may have any name, but a table may not have one that plain paths take for a device: the
// lists whose tables would (con.csv.txt gives con.csv_csv.csv) are refused by their table's name
// before anything is written, and the batch goes on.
TEST(DropPaths, ATableNamedLikeADeviceIsRefusedAndTheBatchGoesOn) {
    Files f;
    const std::string out = f.path("out");
    ASSERT_TRUE(makeFolder(out));
    const struct {
        std::string list;
        std::string table;
        bool refused;
    } lists[] = {
        {"con.csv.txt", "con.csv_csv.csv", true},
        {"aux.txt", "aux_csv.csv", false},
        {"COM1 .a.txt", "COM1 .a_csv.csv", true},
        {u8"lpt\u00B3.x.txt", u8"lpt\u00B3.x_csv.csv", true},
    };
    std::vector<std::wstring> dropped;
    for (const auto& l : lists) {
        ASSERT_TRUE(writeBytesW(verbatim(f.path(l.list)), trackList(l.list)));
        dropped.push_back(wideText(f.path(l.list)));
    }
    Session s;
    s.steps = {
        [&](HWND dialog) {
            setFolder(dialog, out);
            dropWideFiles(dialog, dropped);
        },
        [](HWND) { pressKey(VK_ESCAPE); },
    };
    runVandrel(&s);
    expectCleanEnd(s);
    std::size_t box = 0;
    for (const auto& l : lists) {
        SCOPED_TRACE(showBytes(l.list));
        if (l.refused) {
            ASSERT_LT(box, s.boxes.size());
            expectFailureBox(s.boxes[box++],
                             texts::message(IDS_TABLE_DEVICE_NAME, {f.path(l.list), l.table}));
        }
        EXPECT_EQ(showBytes(readBytesW(verbatim(f.path(l.list)))), showBytes(trackList(l.list)));
    }
    EXPECT_EQ(box, s.boxes.size());
    EXPECT_EQ(showBytes(readBytesW(verbatim(joinPath(out, "aux_csv.csv")))),
              showBytes(tagTable("aux.txt", ",")));
    EXPECT_EQ(entriesOf(out), std::vector<std::string>{"aux_csv.csv"});
}

// A link to a device and a FIFO (made by the link fixture: Wine can make neither) are refused by
// name before a byte of them is read, each old table beside them keeps its bytes, and the batch
// goes on. Reading either would never end or never begin: the driver's watchdog ends such a run,
// and the test fails.
TEST(DropPaths, WhatIsNoFileIsRefusedWithoutHanging) {
    const char* fixture = std::getenv("VANDREL_LINK_FIXTURE");
    if (fixture == nullptr) {
        GTEST_SKIP() << kNoLinkFixture;
    }
    const std::string devices = std::string(fixture) + "\\devices";
    Files f;
    const std::string out = f.path("out");
    ASSERT_TRUE(makeFolder(out));
    ASSERT_TRUE(writeBytes(joinPath(out, "zero_csv.csv"), "old"));
    const std::string zero = joinPath(devices, "zero.txt");
    const std::string fifo = joinPath(devices, "fifo.txt");
    const std::string list = f.write("list.txt", trackList("L"));
    const DropRun r = dropOnce(out, {zero, fifo, list});
    ASSERT_EQ(r.session.boxes.size(), 2u);
    expectFailureBox(r.session.boxes[0], texts::message(IDS_NOT_A_FILE, {zero}));
    expectFailureBox(r.session.boxes[1], texts::message(IDS_NOT_A_FILE, {fifo}));
    EXPECT_EQ(showBytes(readBytes(joinPath(out, "zero_csv.csv"))), "old");
    EXPECT_EQ(showBytes(readBytes(joinPath(out, "list_csv.csv"))), showBytes(tagTable("L", ",")));
    EXPECT_EQ(entriesOf(out), (std::vector<std::string>{"list_csv.csv", "zero_csv.csv"}));
}

// A base name of 248 characters gives a table name of 256, more than a name may have: the box
// says so and gives the limit; nothing is written, and the batch goes on. 247 are a name like
// any.
TEST(DropPaths, ATableNameLongerThanANameMayBeIsRefusedWithItsLimit) {
    Files f;
    const std::string out = f.path("out");
    ASSERT_TRUE(makeFolder(out));
    const std::string longest = f.write(std::string(247, 'n') + ".txt", trackList("247"));
    const std::string tooLong = f.write(std::string(248, 'n') + ".txt", trackList("248"));
    const DropRun r = dropOnce(out, {tooLong, longest});
    ASSERT_EQ(r.session.boxes.size(), 1u);
    expectFailureBox(r.session.boxes[0],
                     texts::message(IDS_TABLE_NAME_TOO_LONG,
                                    {tooLong, std::string(248, 'n') + "_csv.csv"}, 255u));
    EXPECT_EQ(entriesOf(out), std::vector<std::string>{std::string(247, 'n') + "_csv.csv"});
    EXPECT_EQ(showBytes(readBytesW(widePath(joinPath(out, std::string(247, 'n') + "_csv.csv")))),
              showBytes(tagTable("247", ",")));
}

// Spaces around the whole folder text go, as in the shell's address bar: the tables go into the
// folder the text names without them (never a folder " C:" of the current directory), the status
// line names that folder and the field keeps what was typed.
TEST(DropFolderText, OuterSpacesOfTheWholeTextGo) {
    Files f;
    const CurrentDirectoryScope here(f.scratch);
    ASSERT_TRUE(here.entered);
    const std::string list = f.write("list.txt", trackList("L"));
    const std::string out = f.path("lead");
    const std::string typed = "  " + out + "   ";
    const DropRun r = dropOnce(typed, {list});
    EXPECT_TRUE(r.session.boxes.empty());
    EXPECT_EQ(r.field, typed);
    EXPECT_EQ(r.status, joinPath(out, "list_csv.csv"));
    EXPECT_EQ(showBytes(readBytes(joinPath(out, "list_csv.csv"))), showBytes(tagTable("L", ",")));
    EXPECT_EQ(entriesOf(f.scratch), (std::vector<std::string>{"lead", "list.txt"}));
}
