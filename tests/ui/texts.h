// What Vandrel shows, in UTF-8 (the driver reads every text of the window in its wide form):
// each message as the window fills it from the string table, whose texts the build reads from
// res/vandrel.rc (res/string_table.h), and the main dialog's template as a table; the Shift-JIS
// bytes of track lists and tables, written as escapes computed with the cp932 codec.
#pragma once

#include "res/resource.h"
#include "res/string_table.h"
#include "tests/ui/driver.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace texts {

// The .rc's text of string id, in UTF-8: "" (and the test fails) for an id resource.h lacks.
inline std::string rcText(UINT id) {
    for (const rc::StringText& s : rc::kStrings) {
        if (s.id == id) {
            return s.text;
        }
    }
    ADD_FAILURE() << "no string id " << id;
    return std::string();
}

// format filled as the window fills a string-table text: each %s the next of fields, each %u
// number in decimal, every other character as it is. A test that gives more or fewer fields
// than the text has %s, or a number to a text without %u (or none to one with it), fails.
template <typename Text>
Text filled(const Text& format, const std::vector<Text>& fields, std::optional<unsigned> number) {
    Text out;
    std::size_t used = 0;
    bool numbered = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool field = format[i] == '%' && i + 1 < format.size();
        if (field && format[i + 1] == 's') {
            if (used < fields.size()) {
                out += fields[used];
            }
            ++used;
            ++i;
        } else if (field && format[i + 1] == 'u') {
            const std::string digits = std::to_string(number.value_or(0));
            out += Text(digits.begin(), digits.end());
            numbered = true;
            ++i;
        } else {
            out += format[i];
        }
    }
    EXPECT_EQ(used, fields.size()) << "fields given for the text's %s";
    EXPECT_EQ(numbered, number.has_value()) << "a number given for the text's %u";
    return out;
}

// The message of string id as the window shows it, wide (fields that may have no UTF-8 form)...
inline std::wstring wideMessage(UINT id,
                                const std::vector<std::wstring>& fields = {},
                                std::optional<unsigned> number = std::nullopt) {
    return filled(wideText(rcText(id)), fields, number);
}

// ...and in UTF-8.
inline std::string message(UINT id,
                           const std::vector<std::string>& fields = {},
                           std::optional<unsigned> number = std::nullopt) {
    return filled(rcText(id), fields, number);
}

// As shown: a folder text has at most 515 characters.
inline std::string folderTooLong() {
    return message(IDS_FOLDER_TOO_LONG, {}, 515u);
}

// The system's caption for a message box given none (Wine and Japanese Windows alike).
inline const std::string kDefaultCaption = u8"\u30A8\u30E9\u30FC";  // エラー

inline const std::string kDropHere =  // ファイルをドロップしてください
    u8"\u30D5\u30A1\u30A4\u30EB\u3092\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F\u3060\u3055\u3044";
inline const std::string kSeparatorGroup =  // 出力する区切り形式
    u8"\u51FA\u529B\u3059\u308B\u533A\u5207\u308A\u5F62\u5F0F";
inline const std::string kComma = u8"\u30AB\u30F3\u30DE";  // カンマ
inline const std::string kTab = u8"\u30BF\u30D6";          // タブ
inline const std::string kFolderGroup =  // 出力フォルダを指定してください
    u8"\u51FA\u529B\u30D5\u30A9\u30EB\u30C0\u3092\u6307\u5B9A\u3057\u3066\u304F\u3060\u3055\u3044";
inline const std::string kFontFace =  // ＭＳ Ｐゴシック
    u8"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";

// Characters whose trail byte is 0x5C, the backslash: in a list or a table, their Shift-JIS
// bytes...
inline const std::string kSo = "\x83\x5C";   // ソ
inline const std::string kHyo = "\x95\x5C";  // 表
inline const std::string kNo = "\x94\x5C";   // 能
// ...and in a path, as the tests spell paths, their UTF-8 form.
inline const std::string kSoName = u8"\u30BD";
inline const std::string kHyoName = u8"\u8868";
inline const std::string kNoName = u8"\u80FD";

}  // namespace texts

// One control of the main dialog, in template order, as the template holds it. Positions and
// sizes are in dialog units; the styles include WS_CHILD and WS_VISIBLE.
struct ExpectedControl {
    int id;
    const char* className;
    WORD classAtom;  // the template's ordinal for the class
    std::string text;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
};

// clang-format off
inline const ExpectedControl kControls[] = {
    {IDC_STATIC, "Button", 0x80, texts::kDropHere,       5,   80,  165, 80, WS_CHILD | WS_VISIBLE | BS_GROUPBOX,                                        0},
    {IDC_STATIC, "Button", 0x80, texts::kSeparatorGroup, 5,   5,   165, 30, WS_CHILD | WS_VISIBLE | BS_GROUPBOX,                                        0},
    {IDC_COMMA,  "Button", 0x80, texts::kComma,          10,  20,  34,  10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON,                                 0},
    {IDC_STATUS, "Static", 0x82, "",                     0,   165, 175, 10, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS | WS_GROUP, WS_EX_STATICEDGE},
    {IDC_TAB,    "Button", 0x80, texts::kTab,            55,  20,  27,  10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON,                                 0},
    {IDC_OUTDIR, "Edit",   0x81, "",                     10,  55,  145, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,            0},
    {IDC_STATIC, "Button", 0x80, texts::kFolderGroup,    5,   40,  165, 35, WS_CHILD | WS_VISIBLE | BS_GROUPBOX,                                        0},
    {IDC_BROWSE, "Button", 0x80, "...",                  155, 55,  10,  13, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP,                         0},
};
// clang-format on

constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
constexpr DWORD kDialogExStyle = WS_EX_ACCEPTFILES;
