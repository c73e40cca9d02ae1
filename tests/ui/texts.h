// What Vandrel shows, in UTF-8 (the driver reads every text of the window in its wide form), and
// the main dialog's template as a table; the Shift-JIS bytes of track lists and tables, written
// as escapes computed with the cp932 codec.
#pragma once

#include "res/resource.h"

#include <windows.h>
#include <string>

namespace texts {

inline const std::string kNoMemory =  // メモリ確保に失敗しました
    u8"\u30E1\u30E2\u30EA\u78BA\u4FDD\u306B\u5931\u6557\u3057\u307E\u3057\u305F";
inline const std::string kNoCurrentDir =  // カレントパスの取得に失敗しました
    u8"\u30AB\u30EC\u30F3\u30C8\u30D1\u30B9\u306E\u53D6\u5F97\u306B\u5931\u6557\u3057\u307E\u3057"
    u8"\u305F";
inline const std::string kOutdirFailed =  // 出力パスの作成に失敗しました
    u8"\u51FA\u529B\u30D1\u30B9\u306E\u4F5C\u6210\u306B\u5931\u6557\u3057\u307E\u3057\u305F";
inline const std::string kConvertFailed =  // ファイルの変換に失敗しました
    u8"\u30D5\u30A1\u30A4\u30EB\u306E\u5909\u63DB\u306B\u5931\u6557\u3057\u307E\u3057\u305F";
// IDS_STILL_CONVERTING around the number of drops that may wait.
inline const std::string kStillConvertingBefore =  // 前にドロップしたファイルが、…待てるのは
    u8"\u524D\u306B\u30C9\u30ED\u30C3\u30D7\u3057\u305F\u30D5\u30A1\u30A4\u30EB\u304C\u3001\u4ECA"
    u8"\u306E\u5909\u63DB\u304C\u7D42\u308F\u308B\u306E\u3068\u3001\u8868\u793A\u4E2D\u306E\u30E1"
    u8"\u30C3\u30BB\u30FC\u30B8\u304C\u9589\u3058\u3089\u308C\u308B\u306E\u3092\u5F85\u3063\u3066"
    u8"\u3044\u307E\u3059\u3002\u5F85\u3066\u308B\u306E\u306F ";
inline const std::string kStillConvertingAfter =  // 回ドロップした分までのため、…
    u8" \u56DE\u30C9\u30ED\u30C3\u30D7\u3057\u305F\u5206\u307E\u3067\u306E\u305F\u3081\u3001\u4ECA"
    u8"\u30C9\u30ED\u30C3\u30D7\u3057\u305F\u30D5\u30A1\u30A4\u30EB\u306F\u53D7\u3051\u4ED8\u3051"
    u8"\u307E\u305B\u3093\u3067\u3057\u305F\u3002\u30E1\u30C3\u30BB\u30FC\u30B8\u3092\u3059\u3079"
    u8"\u3066\u9589\u3058\u3001\u5909\u63DB\u304C\u7D42\u308F\u3063\u3066\u304B\u3089\u3001\u3082"
    u8"\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F\u3060\u3055\u3044\u3002";
// As shown: 16 drops may wait.
inline const std::string kStillConverting = kStillConvertingBefore + "16" + kStillConvertingAfter;
// The formats' pieces around their fields, from the string table.
inline const std::string kNameUnreadableAfter =  // \nこのファイルは変換しませんでした。…
    u8"\n\u3053\u306E\u30D5\u30A1\u30A4\u30EB\u306F\u5909\u63DB\u3057\u307E\u305B\u3093\u3067"
    u8"\u3057\u305F\u3002\u30D5\u30A1\u30A4\u30EB\u540D\u304B\u30D5\u30A9\u30EB\u30C0\u540D\u306B"
    u8"\u3001\u6587\u5B57\u3068\u3057\u3066\u8AAD\u307F\u53D6\u308C\u306A\u3044\u90E8\u5206\u304C"
    u8"\u3042\u308A\u307E\u3059\u3002\u540D\u524D\u3092\u4ED8\u3051\u76F4\u3057\u3066\u304B\u3089"
    u8"\u3001\u3082\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F\u3060\u3055\u3044"
    u8"\u3002";
inline const std::string kAlreadyWrittenMiddle =  // \nこのファイルは変換しませんでした。表「
    u8"\n\u3053\u306E\u30D5\u30A1\u30A4\u30EB\u306F\u5909\u63DB\u3057\u307E\u305B\u3093\u3067"
    u8"\u3057\u305F\u3002\u8868\u300C";
inline const std::string kAlreadyWrittenAfter =  // 」は、一緒にドロップした別の…
    u8"\u300D\u306F\u3001\u4E00\u7DD2\u306B\u30C9\u30ED\u30C3\u30D7\u3057\u305F\u5225\u306E\u30D5"
    u8"\u30A1\u30A4\u30EB\u306E\u8868\u3068\u3057\u3066\u5148\u306B\u66F8\u304D\u51FA\u3057\u305F"
    u8"\u3082\u306E\u3067\u3059\u3002\u51FA\u529B\u30D5\u30A9\u30EB\u30C0\u3092\u5909\u3048\u3066"
    u8"\u3001\u3053\u306E\u30D5\u30A1\u30A4\u30EB\u3092\u3082\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3"
    u8"\u30D7\u3057\u3066\u304F\u3060\u3055\u3044\u3002";
inline const std::string kTooManyFilesBefore =  // 一度にドロップできるファイルは
    u8"\u4E00\u5EA6\u306B\u30C9\u30ED\u30C3\u30D7\u3067\u304D\u308B\u30D5\u30A1\u30A4\u30EB\u306F"
    u8" ";
inline const std::string kTooManyFilesAfter =  // 個までです。何も変換していません。…
    u8" \u500B\u307E\u3067\u3067\u3059\u3002\u4F55\u3082\u5909\u63DB\u3057\u3066\u3044\u307E"
    u8"\u305B\u3093\u3002\u30D5\u30A1\u30A4\u30EB\u3092\u5206\u3051\u3066\u30C9\u30ED\u30C3\u30D7"
    u8"\u3057\u3066\u304F\u3060\u3055\u3044\u3002";
// IDS_FOLDER_TOO_LONG around the longest folder text.
inline const std::string kFolderTooLongBefore =  // 出力フォルダのパスが長すぎます。
    u8"\u51FA\u529B\u30D5\u30A9\u30EB\u30C0\u306E\u30D1\u30B9\u304C\u9577\u3059\u304E\u307E\u3059"
    u8"\u3002";
inline const std::string kFolderTooLongAfter =  // 文字までです。何も変換していません。…
    u8" \u6587\u5B57\u307E\u3067\u3067\u3059\u3002\u4F55\u3082\u5909\u63DB\u3057\u3066\u3044"
    u8"\u307E\u305B\u3093\u3002\u77ED\u3044\u30D1\u30B9\u306E\u30D5\u30A9\u30EB\u30C0\u3092\u6307"
    u8"\u5B9A\u3057\u3066\u304F\u3060\u3055\u3044\u3002";
// As shown: a folder text has at most 515 characters.
inline const std::string kFolderTooLong = kFolderTooLongBefore + "515" + kFolderTooLongAfter;
inline const std::string kFolderUnreadableAfter =  // \n出力フォルダのパスに、文字として…
    u8"\n\u51FA\u529B\u30D5\u30A9\u30EB\u30C0\u306E\u30D1\u30B9\u306B\u3001\u6587\u5B57\u3068"
    u8"\u3057\u3066\u8AAD\u307F\u53D6\u308C\u306A\u3044\u90E8\u5206\u304C\u3042\u308A\u307E\u3059"
    u8"\u3002\u4F55\u3082\u5909\u63DB\u3057\u3066\u3044\u307E\u305B\u3093\u3002\u51FA\u529B\u30D5"
    u8"\u30A9\u30EB\u30C0\u3092\u6307\u5B9A\u3057\u76F4\u3057\u3066\u304F\u3060\u3055\u3044\u3002";
// IDS_TEXT_UNREADABLE whole: path, line, form.
inline const std::string kTextUnreadable =  // %s\nこのファイルは変換しませんでした。%u 行目に、…
    u8"%s\n\u3053\u306E\u30D5\u30A1\u30A4\u30EB\u306F\u5909\u63DB\u3057\u307E\u305B\u3093\u3067"
    u8"\u3057\u305F\u3002%u \u884C\u76EE\u306B\u3001%s \u306E\u6587\u5B57\u3068\u3057\u3066\u8AAD"
    u8"\u307F\u53D6\u308C\u306A\u3044\u90E8\u5206\u304C\u3042\u308A\u307E\u3059\u3002\u8868\u306B"
    u8"\u306F\u4F55\u3082\u66F8\u304D\u8FBC\u3093\u3067\u3044\u307E\u305B\u3093\u3002\u66F2\u76EE"
    u8"\u30EA\u30B9\u30C8\u3092 UTF-8 \u304B Shift-JIS \u3067\u4FDD\u5B58\u3057\u76F4\u3057\u3066"
    u8"\u304B\u3089\u3001\u3082\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F\u3060"
    u8"\u3055\u3044\u3002";
inline const std::string kFolderChangedAfter =  // \n出力フォルダのパスに、空白かピリオドで…
    u8"\n\u51FA\u529B\u30D5\u30A9\u30EB\u30C0\u306E\u30D1\u30B9\u306B\u3001\u7A7A\u767D\u304B"
    u8"\u30D4\u30EA\u30AA\u30C9\u3067\u7D42\u308F\u308B\u30D5\u30A9\u30EB\u30C0\u540D\u304C\u3042"
    u8"\u308A\u307E\u3059\u3002Windows \u306F\u305D\u306E\u7A7A\u767D\u3084\u30D4\u30EA\u30AA"
    u8"\u30C9\u3092\u53D6\u308A\u9664\u3044\u3066\u5225\u306E\u30D5\u30A9\u30EB\u30C0\u306B\u3057"
    u8"\u3066\u3057\u307E\u3046\u305F\u3081\u3001\u4F55\u3082\u5909\u63DB\u3057\u3066\u3044\u307E"
    u8"\u305B\u3093\u3002\u51FA\u529B\u30D5\u30A9\u30EB\u30C0\u3092\u6307\u5B9A\u3057\u76F4\u3057"
    u8"\u3066\u304F\u3060\u3055\u3044\u3002";
inline const std::string kTableIsDroppedMiddle =  // \nこのファイルは変換しませんでした。表「
    u8"\n\u3053\u306E\u30D5\u30A1\u30A4\u30EB\u306F\u5909\u63DB\u3057\u307E\u305B\u3093\u3067"
    u8"\u3057\u305F\u3002\u8868\u300C";
inline const std::string kTableIsDroppedAfter =  // 」を書き出すと、…
    u8"\u300D\u3092\u66F8\u304D\u51FA\u3059\u3068\u3001\u4E00\u7DD2\u306B\u30C9\u30ED\u30C3\u30D7"
    u8"\u3057\u305F\u30D5\u30A1\u30A4\u30EB\u3092\u4E0A\u66F8\u304D\u3057\u3066\u3057\u307E\u3044"
    u8"\u307E\u3059\u3002\u51FA\u529B\u30D5\u30A9\u30EB\u30C0\u3092\u5909\u3048\u3066\u3001\u3053"
    u8"\u306E\u30D5\u30A1\u30A4\u30EB\u3092\u3082\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057"
    u8"\u3066\u304F\u3060\u3055\u3044\u3002";
inline const std::string kTableHeldMiddle =  // \n前からある表「 (the messages of a table kept out)
    u8"\n\u524D\u304B\u3089\u3042\u308B\u8868\u300C";
inline const std::string kTableInUseAfter =  // 」がほかのプログラムで開かれているため、…
    u8"\u300D\u304C\u307B\u304B\u306E\u30D7\u30ED\u30B0\u30E9\u30E0\u3067\u958B\u304B\u308C\u3066"
    u8"\u3044\u308B\u305F\u3081\u3001\u65B0\u3057\u3044\u8868\u3067\u7F6E\u304D\u63DB\u3048\u3089"
    u8"\u308C\u307E\u305B\u3093\u3067\u3057\u305F\u3002\u524D\u304B\u3089\u3042\u308B\u8868\u306F"
    u8"\u305D\u306E\u307E\u307E\u6B8B\u3063\u3066\u3044\u307E\u3059\u3002\u305D\u306E\u30D7\u30ED"
    u8"\u30B0\u30E9\u30E0\u3067\u8868\u3092\u9589\u3058\u3066\u304B\u3089\u3001\u3082\u3046\u4E00"
    u8"\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F\u3060\u3055\u3044\u3002";
inline const std::string kTableReadOnlyAfter =  // 」が読み取り専用のため、…
    u8"\u300D\u304C\u8AAD\u307F\u53D6\u308A\u5C02\u7528\u306E\u305F\u3081\u3001\u65B0\u3057\u3044"
    u8"\u8868\u3067\u7F6E\u304D\u63DB\u3048\u3089\u308C\u307E\u305B\u3093\u3067\u3057\u305F\u3002"
    u8"\u524D\u304B\u3089\u3042\u308B\u8868\u306F\u305D\u306E\u307E\u307E\u6B8B\u3063\u3066\u3044"
    u8"\u307E\u3059\u3002\u8868\u306E\u8AAD\u307F\u53D6\u308A\u5C02\u7528\u3092\u5916\u3057\u3066"
    u8"\u304B\u3089\u3001\u3082\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F\u3060"
    u8"\u3055\u3044\u3002";
inline const std::string kTableNotAllowedMiddle =  // \n前からある表「
    u8"\n\u524D\u304B\u3089\u3042\u308B\u8868\u300C";
inline const std::string kTableNotAllowedAfter =  // 」を置き換える権限がないため、…
    u8"\u300D\u3092\u7F6E\u304D\u63DB\u3048\u308B\u6A29\u9650\u304C\u306A\u3044\u305F\u3081"
    u8"\u3001\u65B0\u3057\u3044\u8868\u3067\u7F6E\u304D\u63DB\u3048\u3089\u308C\u307E\u305B"
    u8"\u3093\u3067\u3057\u305F\u3002\u524D\u304B\u3089\u3042\u308B\u8868\u306F\u305D\u306E"
    u8"\u307E\u307E\u6B8B\u3063\u3066\u3044\u307E\u3059\u3002\u8868\u306E\u30A2\u30AF\u30BB"
    u8"\u30B9\u8A31\u53EF\u3092\u78BA\u304B\u3081\u308B\u304B\u3001\u5225\u306E\u51FA\u529B"
    u8"\u30D5\u30A9\u30EB\u30C0\u3092\u6307\u5B9A\u3057\u3066\u304B\u3089\u3001\u3082\u3046"
    u8"\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F\u3060\u3055\u3044\u3002";
inline const std::string kFolderDeviceNameMiddle =  // \n出力フォルダのパスにある「
    u8"\n\u51FA\u529B\u30D5\u30A9\u30EB\u30C0\u306E\u30D1\u30B9\u306B\u3042\u308B\u300C";
inline const std::string kFolderDeviceNameAfter =  // 」は、Windows がデバイスのために…
    u8"\u300D\u306F\u3001Windows \u304C\u30C7\u30D0\u30A4\u30B9\u306E\u305F\u3081\u306B\u4E88"
    u8"\u7D04\u3057\u3066\u3044\u308B\u540D\u524D\u306E\u305F\u3081\u3001\u307B\u304B\u306E"
    u8"\u30D7\u30ED\u30B0\u30E9\u30E0\u3067\u958B\u3051\u306A\u3044\u30D5\u30A9\u30EB\u30C0"
    u8"\u306B\u306A\u3063\u3066\u3057\u307E\u3044\u307E\u3059\u3002\u4F55\u3082\u5909\u63DB"
    u8"\u3057\u3066\u3044\u307E\u305B\u3093\u3002\u51FA\u529B\u30D5\u30A9\u30EB\u30C0\u3092"
    u8"\u6307\u5B9A\u3057\u76F4\u3057\u3066\u304F\u3060\u3055\u3044\u3002";
inline const std::string kTableDeviceNameMiddle =  // \nこのファイルは変換しませんでした。表の名前「
    u8"\n\u3053\u306E\u30D5\u30A1\u30A4\u30EB\u306F\u5909\u63DB\u3057\u307E\u305B\u3093\u3067"
    u8"\u3057\u305F\u3002\u8868\u306E\u540D\u524D\u300C";
inline const std::string kTableDeviceNameAfter =  // 」は、Windows がデバイスのために…開けない表に…
    u8"\u300D\u306F\u3001Windows \u304C\u30C7\u30D0\u30A4\u30B9\u306E\u305F\u3081\u306B\u4E88"
    u8"\u7D04\u3057\u3066\u3044\u308B\u540D\u524D\u306E\u305F\u3081\u3001\u307B\u304B\u306E"
    u8"\u30D7\u30ED\u30B0\u30E9\u30E0\u3067\u958B\u3051\u306A\u3044\u8868\u306B\u306A\u3063"
    u8"\u3066\u3057\u307E\u3044\u307E\u3059\u3002\u4F55\u3082\u66F8\u304D\u8FBC\u3093\u3067"
    u8"\u3044\u307E\u305B\u3093\u3002\u30D5\u30A1\u30A4\u30EB\u540D\u3092\u5909\u3048\u3066"
    u8"\u304B\u3089\u3001\u3082\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F"
    u8"\u3060\u3055\u3044\u3002";
inline const std::string kMoreDropsRefusedBefore =  // 前のメッセージを表示している間に
    u8"\u524D\u306E\u30E1\u30C3\u30BB\u30FC\u30B8\u3092\u8868\u793A\u3057\u3066\u3044\u308B\u9593"
    u8"\u306B ";
inline const std::string kMoreDropsRefusedAfter =  // 回ドロップしたファイルも、…
    u8" \u56DE\u30C9\u30ED\u30C3\u30D7\u3057\u305F\u30D5\u30A1\u30A4\u30EB\u3082\u3001\u53D7\u3051"
    u8"\u4ED8\u3051\u307E\u305B\u3093\u3067\u3057\u305F\u3002\u30E1\u30C3\u30BB\u30FC\u30B8\u3092"
    u8"\u3059\u3079\u3066\u9589\u3058\u3001\u5909\u63DB\u304C\u7D42\u308F\u3063\u3066\u304B\u3089"
    u8"\u3001\u3082\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F\u3060\u3055\u3044"
    u8"\u3002";
inline const std::string kNotAFileAfter =  // \nこれはディスク上のふつうのファイルではなく、…
    u8"\n\u3053\u308C\u306F\u30C7\u30A3\u30B9\u30AF\u4E0A\u306E\u3075\u3064\u3046\u306E\u30D5"
    u8"\u30A1\u30A4\u30EB\u3067\u306F\u306A\u304F\u3001\u30C7\u30D0\u30A4\u30B9\u306A\u3069\u306B"
    u8"\u3064\u306A\u304C\u3063\u3066\u3044\u308B\u305F\u3081\u3001\u5909\u63DB\u3057\u307E\u305B"
    u8"\u3093\u3067\u3057\u305F\u3002\u4F55\u3082\u8AAD\u307F\u8FBC\u307E\u305A\u3001\u4F55\u3082"
    u8"\u66F8\u304D\u8FBC\u3093\u3067\u3044\u307E\u305B\u3093\u3002\u66F2\u76EE\u30EA\u30B9\u30C8"
    u8"\u306E\u30D5\u30A1\u30A4\u30EB\u3092\u30C9\u30ED\u30C3\u30D7\u3057\u3066\u304F\u3060\u3055"
    u8"\u3044\u3002";
inline const std::string
    kTableNameTooLongMiddle =  // \nこのファイルは変換しませんでした。表の名前「
    u8"\n\u3053\u306E\u30D5\u30A1\u30A4\u30EB\u306F\u5909\u63DB\u3057\u307E\u305B\u3093\u3067"
    u8"\u3057\u305F\u3002\u8868\u306E\u540D\u524D\u300C";
inline const std::string kTableNameTooLongLimit =  // 」が長すぎます。ファイル名は
    u8"\u300D\u304C\u9577\u3059\u304E\u307E\u3059\u3002\u30D5\u30A1\u30A4\u30EB\u540D\u306F ";
inline const std::string kTableNameTooLongAfter =  // 文字までです。何も書き込んでいません。…
    u8" \u6587\u5B57\u307E\u3067\u3067\u3059\u3002\u4F55\u3082\u66F8\u304D\u8FBC\u3093\u3067"
    u8"\u3044\u307E\u305B\u3093\u3002\u30D5\u30A1\u30A4\u30EB\u540D\u3092\u77ED\u304F\u3057"
    u8"\u3066\u304B\u3089\u3001\u3082\u3046\u4E00\u5EA6\u30C9\u30ED\u30C3\u30D7\u3057\u3066"
    u8"\u304F\u3060\u3055\u3044\u3002";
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
