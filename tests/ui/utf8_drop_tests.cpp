// Track lists saved as UTF-8 or UTF-16 dropped onto the real dialog: converted to the Shift-JIS
// table, or, when a character has no Shift-JIS form, refused with a box that shows it as itself,
// and when bytes after the mark are no character, with a box that names the line and the form.

#include "tests/ui/drops.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// IDS_TEXT_NOT_SHIFT_JIS around its fields: path, line, character, code.
const std::wstring kTextNotShiftJisBeforeLine =  // \nこのファイルは変換しませんでした。
    L"\n\u3053\u306E\u30D5\u30A1\u30A4\u30EB\u306F\u5909\u63DB\u3057\u307E\u305B\u3093\u3067"
    L"\u3057\u305F\u3002";
const std::wstring kTextNotShiftJisBeforeChar = L" \u884C\u76EE\u306E\u300C";  // 行目の「
const std::wstring kTextNotShiftJisBeforeCode = L"\u300D(U+";                  // 」(U+
const std::wstring kTextNotShiftJisAfter =  // ) は、Shift-JIS で表せない文字です。…
    L") \u306F\u3001Shift-JIS \u3067\u8868\u305B\u306A\u3044\u6587\u5B57\u3067\u3059\u3002"
    L"\u8868\u306B\u306F\u4F55\u3082\u66F8\u304D\u8FBC\u3093\u3067\u3044\u307E\u305B\u3093"
    L"\u3002\u3053\u306E\u6587\u5B57\u3092\u7F6E\u304D\u63DB\u3048\u308B\u304B\u6D88\u3057"
    L"\u3066\u304B\u3089\u3001\u3082\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066"
    L"\u304F\u3060\u3055\u3044\u3002";

std::wstring refusalText(const std::string& path,
                         const std::wstring& line,
                         const std::wstring& shown,
                         const std::wstring& code) {
    return wideText(path) + kTextNotShiftJisBeforeLine + line + kTextNotShiftJisBeforeChar + shown +
           kTextNotShiftJisBeforeCode + code + kTextNotShiftJisAfter;
}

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
    std::string unreadable = texts::kTextUnreadable;
    unreadable.replace(unreadable.find("%s"), 2, cut);
    unreadable.replace(unreadable.find("%u"), 2, "4");
    unreadable.replace(unreadable.find("%s"), 2, "UTF-16");
    expectFailureBox(boxes[0], unreadable);
    expectFailureBox(boxes[1], empty + texts::kConvertFailed);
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
    EXPECT_TRUE(boxes[0].wideText == refusalText(accent, L"4", L"\u00E9", L"00E9"))
        << showBytes(boxes[0].text);
    EXPECT_TRUE(boxes[1].wideText == refusalText(emoji, L"6", L"\U0001F600", L"1F600"))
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
