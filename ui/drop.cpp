// Drop processing: one drop becomes one batch of conversions, and the string-table messages.

#include "convert/convert.h"
#include "outdir/outdir.h"
#include "res/resource.h"
#include "ui/ui.h"

char messageText[kMessageTextSize];

namespace {

// The shell cuts longer paths; 516 bytes leaves room for a long folder and a long file name.
constexpr UINT kDroppedPathLimit = 516;

// "ファイルの変換に失敗しました" in code page 932, written as bytes so that the source file's
// own encoding cannot change it. It directly follows the dropped path.
constexpr char kConvertFailedFormat[] =
    "%s"
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x95\xCF\x8A\xB7\x82\xC9\x8E\xB8\x94\x73\x82\xB5"
    "\x82\xDC\x82\xB5\x82\xBD";
constexpr std::size_t kConvertFailedSuffix = sizeof kConvertFailedFormat - 1 - 2;  // minus "%s"

// wsprintfA takes no buffer size: the bound is the dropped path's limit (515 bytes and the NUL)
// plus the fixed 28-byte suffix, 544 bytes in all. That fits the output-path buffer the text is
// formatted into, and wsprintfA's own 1024-byte output limit.
static_assert(kDroppedPathLimit + kConvertFailedSuffix <= kOutputPathSize,
              "the failure text must fit the buffer it is formatted into");
static_assert(kDroppedPathLimit + kConvertFailedSuffix <= 1024,
              "the failure text must fit wsprintfA's output limit");

const char* separatorChosen(HWND dialog) {
    // Exact equality: a Tab button that also has the focus or is pushed does not count as checked.
    LRESULT state = SendDlgItemMessageA(dialog, IDC_TAB, BM_GETSTATE, 0, 0);
    return state == BST_CHECKED ? "\t" : ",";
}

}  // namespace

void showStringMessage(HWND dialog, UINT stringId) {
    const char* text = nullptr;
    if (LoadStringA(appInstance, stringId, messageText, kMessageTextSize - 1) > 0) {
        text = messageText;
    }
    MessageBoxA(dialog, text, nullptr, MB_OK);
}

int onDropFiles(HWND dialog, HDROP drop) {
    const char* separator = separatorChosen(dialog);

    LRESULT length = SendDlgItemMessageA(dialog, IDC_OUTDIR, WM_GETTEXTLENGTH, 0, 0);
    if (length < 0 || length > static_cast<LRESULT>(kFolderTextMax)) {
        showStringMessage(dialog, IDS_NO_MEMORY);
        DragFinish(drop);
        return 1;
    }
    // The field keeps what the user typed; only this copy loses its trailing separators.
    char folder[kFolderCopySize] = {};
    GetDlgItemTextA(dialog, IDC_OUTDIR, folder, static_cast<int>(length) + 1);
    stripTrailingSeparators(folder);
    if (makeFolderChain(folder) != 0) {
        showStringMessage(dialog, IDS_OUTDIR_FAILED);
        DragFinish(drop);
        return 1;
    }

    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[kOutputPathSize] = {};
        DragQueryFileA(drop, i, path, kDroppedPathLimit);
        char output[kOutputPathSize];
        outputPathFor(folder, path, output);
        // Shown before converting, so during a long file the user sees which one is written.
        SendDlgItemMessageA(dialog, IDC_STATUS, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(output));
        if (convertFile(path, output, separator) != ConvertResult::Ok) {
            wsprintfA(output, kConvertFailedFormat, path);
            MessageBoxA(dialog, output, nullptr, MB_OK);
        }
    }
    DragFinish(drop);
    return 0;
}
