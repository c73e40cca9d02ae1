// The messages: string-table formats filled with paths or a number, shown in message boxes that
// keep their order over the dialog.

#include "outdir/outdir.h"
#include "res/resource.h"
#include "text/utf16.h"
#include "ui/status.h"
#include "ui/ui.h"

namespace {

// Two paths and the format around them: any filled format fits whole. A UTF-8 string never
// takes more UTF-16 units than it has bytes.
constexpr std::size_t kFilledSize = kDroppedPathSize + kOutputPathSize + kMessageTextSize;

// Keys that arrived while the batch was busy wait in the thread's queue; the next box would take
// them as answers before it is even drawn. Taking them out here moves pending hardware input
// into the queue first, so keys already typed are gone too.
void discardQueuedKeys() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

struct OpenBoxSearch {
    HWND dialog;
    HWND found;
};

bool ownedByDialog(HWND window, HWND dialog) {
    for (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr;
         owner = GetWindow(owner, GW_OWNER)) {
        if (owner == dialog) {
            return true;
        }
    }
    return false;
}

BOOL CALLBACK findOpenBox(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<OpenBoxSearch*>(param);
    if (IsWindowVisible(window) && IsWindowEnabled(window) &&
        ownedByDialog(window, search->dialog)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The window a new box belongs to: the one box (or chooser) of this thread over the dialog
// that can be answered now, which the new box then disables in turn; the dialog when none is
// open. Closing the new box gives the answerable state back to that window, never to the
// dialog under it.
HWND boxOwner(HWND dialog) {
    OpenBoxSearch search{dialog, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), findOpenBox, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr ? search.found : dialog;
}

// The status line is painted first: while the box is open, it names the file the box is about.
void showText(HWND dialog, const wchar_t* text) {
    paintStatusLine();
    discardQueuedKeys();
    MessageBoxW(boxOwner(dialog), text, nullptr, MB_OK);
}

// Fills the string-table format stringId into out (kFilledSize units): each %s with the next
// of fields, %u with number. False when the format cannot be loaded.
bool fill(UINT stringId,
          const wchar_t* const* fields,
          std::size_t fieldCount,
          unsigned number,
          wchar_t (&out)[kFilledSize]) {
    wchar_t format[kMessageTextSize];
    if (LoadStringW(appInstance, stringId, format, kMessageTextMax + 1) <= 0) {
        return false;
    }
    wchar_t digits[16];
    wchar_t* digit = digits + sizeof digits / sizeof digits[0];
    *--digit = L'\0';
    do {
        *--digit = static_cast<wchar_t>(L'0' + number % 10);
        number /= 10;
    } while (number > 0);

    std::size_t used = 0;
    std::size_t at = 0;
    const std::size_t end = kFilledSize - 1;
    for (const wchar_t* p = format; *p != L'\0' && at < end;) {
        const wchar_t* field = nullptr;
        if (p[0] == L'%' && p[1] == L's') {
            field = used < fieldCount ? fields[used++] : L"";
        } else if (p[0] == L'%' && p[1] == L'u') {
            field = digit;
        }
        if (field == nullptr) {
            out[at++] = *p++;
            continue;
        }
        for (; *field != L'\0' && at < end; ++field) {
            out[at++] = *field;
        }
        p += 2;
    }
    out[at] = L'\0';
    return true;
}

void showFilled(HWND dialog,
                UINT stringId,
                const wchar_t* const* fields,
                std::size_t fieldCount,
                unsigned number) {
    wchar_t text[kFilledSize];
    showText(dialog, fill(stringId, fields, fieldCount, number, text) ? text : nullptr);
}

}  // namespace

void showStringMessage(HWND dialog, UINT stringId) {
    showFilled(dialog, stringId, nullptr, 0, 0);
}

void showTextNotShiftJis(HWND dialog, const wchar_t* path, unsigned line, unsigned codePoint) {
    // The character as the box draws it: one unit, or a surrogate pair beyond the BMP.
    std::uint16_t units[2] = {};
    const std::size_t count = codePoint <= 0x10FFFF ? utf16Units(codePoint, units) : 0;
    wchar_t shown[3] = {static_cast<wchar_t>(units[0]), static_cast<wchar_t>(units[1]), L'\0'};
    shown[count] = L'\0';
    wchar_t code[16];
    wsprintfW(code, L"%04X", codePoint);
    const wchar_t* fields[] = {path, shown, code};
    showFilled(dialog, IDS_TEXT_NOT_SHIFT_JIS, fields, 3, line);
}

void showTextUnreadable(HWND dialog, const wchar_t* path, unsigned line, const char* form) {
    wchar_t formWide[16];  // the name of a form, such as "UTF-16"
    wideFromUtf8(form, formWide, sizeof formWide / sizeof formWide[0]);
    const wchar_t* fields[] = {path, formWide};
    showFilled(dialog, IDS_TEXT_UNREADABLE, fields, 2, line);
}

void showFileMessage(HWND dialog,
                     UINT stringId,
                     const char* first,
                     const char* second,
                     unsigned number) {
    wchar_t firstWide[kDroppedPathSize];
    wchar_t secondWide[kOutputPathSize];
    wideFromUtf8(first, firstWide, kDroppedPathSize);
    wideFromUtf8(second != nullptr ? second : "", secondWide, kOutputPathSize);
    const wchar_t* fields[] = {firstWide, secondWide};
    showFilled(dialog, stringId, fields, second != nullptr ? 2 : 1, number);
}

void showWideFileMessage(HWND dialog, UINT stringId, const wchar_t* path) {
    showFilled(dialog, stringId, &path, 1, 0);
}

void showNumberMessage(HWND dialog, UINT stringId, unsigned number) {
    showFilled(dialog, stringId, nullptr, 0, number);
}
