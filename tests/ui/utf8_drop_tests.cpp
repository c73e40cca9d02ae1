// Track lists saved as UTF-8 dropped onto the real dialog: converted to the Shift-JIS table, or,
// when a character has no Shift-JIS form, refused with a box that shows it as itself.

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
// E8 A1 A8), so it must give tagTable(). Those bytes alone would also be Shift-JIS text; the
// line holding あ (E3 81 82, no row: it has no space) is not, so the list is read as UTF-8.
std::string utf8TrackList(const std::string& tail, const std::string& extraLine) {
    return "[Album/" + tail + "]\r\n1 Song\r\n2 \xE3\x82\xBD\xE8\xA1\xA8\r\n\xE3\x81\x82\r\n" +
           extraLine;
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
    EXPECT_TRUE(boxes[0].wideText == refusalText(accent, L"5", L"\u00E9", L"00E9"))
        << showBytes(boxes[0].text);
    EXPECT_TRUE(boxes[1].wideText == refusalText(emoji, L"7", L"\U0001F600", L"1F600"))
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
