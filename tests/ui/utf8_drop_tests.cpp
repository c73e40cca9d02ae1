// Track lists saved as UTF-8 or UTF-16 dropped onto the real dialog: converted to the Shift-JIS
// table, or, when a character has no Shift-JIS form, refused with a box that shows it as itself,
// and when bytes after the mark are no character, with a box that names the line and the form.

#include "tests/ui/drops.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The list of trackList() as Notepad saves it: UTF-8 without a mark (ソ is E3 82 BD, 表 is
// E8 A1 A8), so it must give tagTable(). Those bytes are also Shift-JIS text (繧ｽ陦ｨ); a
// well-formed UTF-8 list is read as UTF-8 all the same.
std::string utf8TrackList(const std::string& tail, const std::string& extraLine) {
    return "[Album/" + tail + "]\r\n1 Song\r\n2 \xE3\x82\xBD\xE8\xA1\xA8\r\n" + extraLine;
}

// UTF-8 text as Notepad saves it as "UTF-16 LE" (its "Unicode") or "UTF-16 BE", mark first.
std::string utf16(const std::string& utf8, bool bigEndian) {
    std::string bytes;
    for (const wchar_t unit : L"\uFEFF" + wideText(utf8)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Lists in every form an editor saves, in one drop: each gives its table; a UTF-16 list cut in
// the middle of a character is refused with its line and form; an empty list (a mark alone)
// fails and leaves the old table of its name as it was.
TEST(DropUtf8, EveryFormGivesItsTable) {
    Files f;
    const std::string out = f.path("out");
    ASSERT_TRUE(CreateDirectoryW(widePath(out).c_str(), nullptr));
    const std::string plain = f.write("plain.txt", utf8TrackList("plain", ""));
    const std::string little = f.write("little.txt", utf16(utf8TrackList("little", ""), false));
    const std::string big = f.write("big.txt", utf16(utf8TrackList("big", ""), true));
    const std::string cut =
        f.write("cut.txt", utf16(utf8TrackList("cut", "3 x"), false) + "\x3D\xD8");
    const std::string empty = f.write("empty.txt", "\xFF\xFE");
    const std::string oldTable = "old\r\n";
    ASSERT_TRUE(writeBytes(joinPath(out, "cut_csv.csv"), oldTable));
    ASSERT_TRUE(writeBytes(joinPath(out, "empty_csv.csv"), oldTable));

    const DropRun r = dropOnce(out, {plain, little, cut, big, empty});
    const std::vector<BoxSeen>& boxes = r.session.boxes;
    ASSERT_EQ(boxes.size(), 2u);
    expectFailureBox(boxes[0], texts::message(IDS_TEXT_UNREADABLE, {cut, "UTF-16"}, 4u));
    expectFailureBox(boxes[1], texts::message(IDS_CONVERT_FAILED, {empty}));
    for (const char* name : {"plain", "little", "big"}) {
        EXPECT_EQ(showBytes(readBytes(joinPath(out, std::string(name) + "_csv.csv"))),
                  showBytes(tagTable(name, ",")))
            << name;
    }
    EXPECT_EQ(readBytes(joinPath(out, "cut_csv.csv")), oldTable);
    EXPECT_EQ(readBytes(joinPath(out, "empty_csv.csv")), oldTable);
}

TEST(DropUtf8, ConvertedOrRefusedWithTheCharacterShownAsItself) {
    Files f;
    const std::string out = f.path("out");
    ASSERT_TRUE(CreateDirectoryW(widePath(out).c_str(), nullptr));
    const std::string good = f.write("good.txt", utf8TrackList("good", ""));
    const std::string marked = f.write("marked.txt", "\xEF\xBB\xBF" + utf8TrackList("marked", ""));
    const std::string accent = f.write("accent.txt", utf8TrackList("accent", "3 caf\xC3\xA9\r\n"));
    const std::string emoji =
        f.write("emoji.txt", utf8TrackList("emoji", "\r\n\r\n4 \xF0\x9F\x98\x80\r\n"));
    // A table already there for a refused list is left as it was.
    const std::string oldTable = "old\r\n";
    ASSERT_TRUE(writeBytes(joinPath(out, "accent_csv.csv"), oldTable));

    const DropRun r = dropOnce(out, {good, accent, marked, emoji});
    const std::vector<BoxSeen>& boxes = r.session.boxes;
    ASSERT_EQ(boxes.size(), 2u);
    // The path, then the line, the character and its code.
    EXPECT_TRUE(boxes[0].wideText == texts::wideMessage(IDS_TEXT_NOT_SHIFT_JIS,
                                                        {wideText(accent), L"\u00E9", L"00E9"}, 4u))
        << showBytes(boxes[0].text);
    EXPECT_TRUE(boxes[1].wideText == texts::wideMessage(IDS_TEXT_NOT_SHIFT_JIS,
                                                        {wideText(emoji), L"\U0001F600", L"1F600"},
                                                        6u))
        << showBytes(boxes[1].text);
    for (const BoxSeen& box : boxes) {
        EXPECT_EQ(showBytes(box.caption), showBytes(texts::kDefaultCaption));
        EXPECT_TRUE(box.ownedByDialog);
        EXPECT_TRUE(box.okButtonOnly);
    }
    EXPECT_EQ(showBytes(readBytes(joinPath(out, "good_csv.csv"))),
              showBytes(tagTable("good", ",")));
    EXPECT_EQ(showBytes(readBytes(joinPath(out, "marked_csv.csv"))),
              showBytes(tagTable("marked", ",")));
    EXPECT_EQ(readBytes(joinPath(out, "accent_csv.csv")), oldTable);
    EXPECT_FALSE(fileExists(joinPath(out, "emoji_csv.csv")));
}

}  // namespace
