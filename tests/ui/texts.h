// What Vandrel shows, as the code page 932 bytes the program must produce, and the main
// dialog's template as a table. Bytes are written as escapes, computed with the cp932 codec.
#pragma once

#include <windows.h>
#include <string>

namespace texts {

inline const std::string kNoMemory =  // メモリ確保に失敗しました
    "\x83\x81\x83\x82\x83\x8A\x8A\x6D\x95\xDB\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD";
inline const std::string kNoCurrentDir =  // カレントパスの取得に失敗しました
    "\x83\x4A\x83\x8C\x83\x93\x83\x67\x83\x70\x83\x58\x82\xCC\x8E\xE6\x93\xBE\x82\xC9\x8E\xB8"
    "\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
inline const std::string kOutdirFailed =  // 出力パスの作成に失敗しました
    "\x8F\x6F\x97\xCD\x83\x70\x83\x58\x82\xCC\x8D\xEC\x90\xAC\x82\xC9\x8E\xB8\x94\x73\x82\xB5"
    "\x82\xDC\x82\xB5\x82\xBD";
inline const std::string kConvertFailed =  // ファイルの変換に失敗しました
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x95\xCF\x8A\xB7\x82\xC9\x8E\xB8\x94\x73\x82\xB5"
    "\x82\xDC\x82\xB5\x82\xBD";
// The system's caption for a message box given none (Wine and Japanese Windows alike).
inline const std::string kDefaultCaption = "\x83\x47\x83\x89\x81\x5B";  // エラー

inline const std::string kDropHere =  // ファイルをドロップしてください
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x68\x83\x8D\x83\x62\x83\x76\x82\xB5\x82\xC4"
    "\x82\xAD\x82\xBE\x82\xB3\x82\xA2";
inline const std::string kSeparatorGroup =  // 出力する区切り形式
    "\x8F\x6F\x97\xCD\x82\xB7\x82\xE9\x8B\xE6\x90\xD8\x82\xE8\x8C\x60\x8E\xAE";
inline const std::string kComma = "\x83\x4A\x83\x93\x83\x7D";  // カンマ
inline const std::string kTab = "\x83\x5E\x83\x75";            // タブ
inline const std::string kFolderGroup =  // 出力フォルダを指定してください
    "\x8F\x6F\x97\xCD\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xF0\x8E\x77\x92\xE8\x82\xB5\x82\xC4"
    "\x82\xAD\x82\xBE\x82\xB3\x82\xA2";
inline const std::string kFontFace =  // ＭＳ Ｐゴシック
    "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

// Characters whose trail byte is 0x5C, the backslash.
inline const std::string kSo = "\x83\x5C";   // ソ
inline const std::string kHyo = "\x95\x5C";  // 表
inline const std::string kNo = "\x94\x5C";   // 能

}  // namespace texts

// One control of the main dialog, in template order, as the template holds it. Positions and
// sizes are in dialog units; the styles include WS_CHILD and WS_VISIBLE.
struct ControlSpec {
    int id;
    const char* className;
    WORD classAtom;  // the template's ordinal for the class
    std::string text;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
};

// clang-format off
inline const ControlSpec kControls[] = {
    {-1,   "Button", 0x80, texts::kDropHere,       5,   80,  165, 80, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
    {-1,   "Button", 0x80, texts::kSeparatorGroup, 5,   5,   165, 30, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
    {1000, "Button", 0x80, texts::kComma,          10,  20,  34,  10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {1001, "Static", 0x82, "",                     0,   165, 175, 10, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, WS_EX_STATICEDGE},
    {1004, "Button", 0x80, texts::kTab,            55,  20,  27,  10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {1007, "Edit",   0x81, "",                     10,  55,  145, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
    {-1,   "Button", 0x80, texts::kFolderGroup,    5,   40,  165, 35, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
    {1006, "Button", 0x80, "...",                  155, 55,  10,  13, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0},
};
// clang-format on

constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
constexpr DWORD kDialogExStyle = WS_EX_ACCEPTFILES;
