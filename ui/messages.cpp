// The messages: string-table texts and formats shown in message boxes owned by the dialog.

#include "outdir/outdir.h"
#include "res/resource.h"
#include "text/sjis.h"
#include "ui/ui.h"

char messageText[kMessageTextSize];

namespace {

// "ファイルの変換に失敗しました" in code page 932, written as bytes so that the source file's
// own encoding cannot change it. It directly follows the dropped path.
constexpr char kConvertFailedFormat[] =
    "%s"
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x95\xCF\x8A\xB7\x82\xC9\x8E\xB8\x94\x73\x82\xB5"
    "\x82\xDC\x82\xB5\x82\xBD";
constexpr std::size_t kConvertFailedSuffix = sizeof kConvertFailedFormat - 1 - 2;  // minus "%s"
// The same text for a path shown in its wide form.
constexpr wchar_t kConvertFailedFormatW[] =
    L"%s\u30D5\u30A1\u30A4\u30EB\u306E\u5909\u63DB\u306B\u5931\u6557\u3057\u307E\u3057\u305F";

// wsprintfA and wsprintfW take no buffer size and write at most 1024 characters: every text they
// format here is bounded by its fields' limits, and each buffer holds that bound.
constexpr std::size_t kWsprintfMax = 1024;
constexpr std::size_t kConvertFailedSize = kDroppedPathSize + kConvertFailedSuffix;
constexpr std::size_t kFormatSize = static_cast<std::size_t>(kMessageTextSize);
constexpr std::size_t kWideFileMessageSize = kDroppedPathSize + kFormatSize;
constexpr std::size_t kNumberMessageSize = kFormatSize + sizeof "4294967295";
// The path, the line number, the character (two UTF-16 units at most) and its code (six digits).
constexpr std::size_t kTextMessageSize = kWideFileMessageSize + sizeof "4294967295" + 2 + 6;
static_assert(kConvertFailedSize <= kWsprintfMax, "the failure text must fit wsprintfA's limit");
static_assert(kWideFileMessageSize <= kWsprintfMax, "a wide message must fit wsprintfW's limit");
static_assert(kNumberMessageSize <= kWsprintfMax, "a number message must fit wsprintfA's limit");
static_assert(kTextMessageSize <= kWsprintfMax, "the text message must fit wsprintfW's limit");

// Two paths and the format around them: any filled format fits whole.
constexpr std::size_t kFileMessageSize = kDroppedPathSize + kOutputPathSize + kFormatSize;

// Keys that arrived while the batch was busy wait in the thread's queue; the next box would take
// them as answers before it is even drawn. Taking them out here moves pending hardware input
// into the queue first, so keys already typed are gone too.
void discardQueuedKeys() {
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

void showText(HWND dialog, const char* text) {
    discardQueuedKeys();
    MessageBoxA(dialog, text, nullptr, MB_OK);
}

void showWideText(HWND dialog, const wchar_t* text) {
    discardQueuedKeys();
    MessageBoxW(dialog, text, nullptr, MB_OK);
}

bool loadFormat(UINT stringId) {
    return LoadStringA(appInstance, stringId, messageText, kMessageTextSize - 1) > 0;
}

// Copies from into out up to end, never past it; gives where the copy stopped.
char* append(char* out, const char* end, const char* from) {
    while (out < end && *from != '\0') {
        *out++ = *from++;
    }
    return out;
}

}  // namespace

void showStringMessage(HWND dialog, UINT stringId) {
    showText(dialog, loadFormat(stringId) ? messageText : nullptr);
}

void showConvertFailed(HWND dialog, const char* path) {
    char text[kConvertFailedSize];
    wsprintfA(text, kConvertFailedFormat, path);
    showText(dialog, text);
}

void showConvertFailedWide(HWND dialog, const wchar_t* path) {
    wchar_t text[kConvertFailedSize];
    wsprintfW(text, kConvertFailedFormatW, path);
    showWideText(dialog, text);
}

void showWideFileMessage(HWND dialog, UINT stringId, const wchar_t* path) {
    wchar_t format[kMessageTextSize];
    wchar_t text[kWideFileMessageSize];
    const wchar_t* shown = nullptr;
    if (LoadStringW(appInstance, stringId, format, kMessageTextSize - 1) > 0) {
        wsprintfW(text, format, path);
        shown = text;
    }
    showWideText(dialog, shown);
}

void showTextNotShiftJis(HWND dialog, const wchar_t* path, unsigned line, unsigned codePoint) {
    wchar_t format[kMessageTextSize];
    if (LoadStringW(appInstance, IDS_TEXT_NOT_SHIFT_JIS, format, kMessageTextSize - 1) <= 0) {
        showWideText(dialog, nullptr);
        return;
    }
    // The character as the box draws it: one unit, or a surrogate pair beyond the BMP.
    wchar_t shown[3] = {static_cast<wchar_t>(codePoint), L'\0', L'\0'};
    if (codePoint > 0xFFFF && codePoint <= 0x10FFFF) {
        shown[0] = static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
        shown[1] = static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    }
    wchar_t code[16];
    wsprintfW(code, L"%04X", codePoint);
    wchar_t text[kTextMessageSize];
    wsprintfW(text, format, path, line, shown, code);
    showWideText(dialog, text);
}

void showFileMessage(HWND dialog, UINT stringId, const char* first, const char* second) {
    if (!loadFormat(stringId)) {
        showText(dialog, nullptr);
        return;
    }
    // Only "%s" is a field. The walk goes by characters, so a trail byte is never read as '%'.
    const char* fields[] = {first, second};
    std::size_t used = 0;
    char text[kFileMessageSize];
    char* out = text;
    const char* end = text + sizeof text - 1;
    for (const char* p = messageText; *p != '\0';) {
        if (p[0] == '%' && p[1] == 's') {
            if (used < sizeof fields / sizeof fields[0]) {
                out = append(out, end, fields[used++]);
            }
            p += 2;
            continue;
        }
        const char* next = nextChar(p);
        while (p < next && out < end) {
            *out++ = *p++;
        }
        p = next;
    }
    *out = '\0';
    showText(dialog, text);
}

void showNumberMessage(HWND dialog, UINT stringId, unsigned number) {
    if (!loadFormat(stringId)) {
        showText(dialog, nullptr);
        return;
    }
    char text[kNumberMessageSize];
    wsprintfA(text, messageText, number);
    showText(dialog, text);
}
