// The main window: program entry, the dialog procedure, the folder field and chooser, the
// processing of a drop, and the messages. Everything runs on the thread that called WinMain.
// The dialog is a Unicode window: its fields hold what the user typed or pasted, in any script.
// Paths leave the window as UTF-8, turned from UTF-16 exactly (never by a best-fit guess), which
// is the form the conversion and the naming rules take; texts go back to the window as UTF-16.
#pragma once

#include "outdir/outdir.h"
#include "platform/wide.h"

#include <windows.h>
#include <cstddef>
#include <shellapi.h>

// The module handle, stored by WinMain before the dialog exists; null before that.
extern HINSTANCE appInstance;

// String-table texts are loaded into buffers of kMessageTextSize units with the limit
// kMessageTextMax + 1, one less: each is at most kMessageTextMax units and the NUL.
constexpr int kMessageTextSize = 256;
constexpr int kMessageTextMax = kMessageTextSize - 2;

// The longest dropped file's path the window takes, in UTF-16 units as Windows counts them;
// longer ones are refused. Buffers for one with its NUL: wide in units, UTF-8 in bytes.
constexpr std::size_t kDroppedPathMax = 515;
constexpr std::size_t kDroppedWideSize = kDroppedPathMax + 1;
constexpr std::size_t kDroppedPathSize = kDroppedPathMax * kUtf8PerUnit + 1;
static_assert(kDroppedPathSize <= kFsPathSize, "the file-system seam must take every dropped path");

// Every message box below has the system's default caption and an OK button alone, and returns
// once the user has closed it. It is owned by the box of this program that is open and can be
// answered, or by the dialog when none is: a box never hides behind the dialog, and the dialog
// stays disabled until the last box has closed. Keys pressed before it opened are discarded
// first, so only a key pressed while it is on screen can close it. Every text comes from the
// string table; one that cannot be loaded shows as an empty box.

// Shows the string-table text with the given id.
void showStringMessage(HWND dialog, UINT stringId);

// Shows IDS_TEXT_NOT_SHIFT_JIS for the wide path (at most kDroppedPathMax units): line holds
// the character codePoint (shown as itself and as U+XXXX), which code page 932 cannot hold.
void showTextNotShiftJis(HWND dialog, const wchar_t* path, unsigned line, unsigned codePoint);

// Shows IDS_TEXT_UNREADABLE for the wide path (at most kDroppedPathMax units): line holds bytes
// that are no character of form ("UTF-8" or "UTF-16"), the form the list's mark names.
void showTextUnreadable(HWND dialog, const wchar_t* path, unsigned line, const char* form);

// Shows the string-table format stringId with its %s fields filled, in order, from the given
// UTF-8 strings (a dropped path or the folder text, then an output path or a table's name), and
// its %u with number; a field with no string left stays empty.
void showFileMessage(HWND dialog,
                     UINT stringId,
                     const char* first,
                     const char* second = nullptr,
                     unsigned number = 0);

// The same with one field, given in its wide form (a path or folder text that has no UTF-8 form,
// or one cut short; at most kDroppedPathMax units).
void showWideFileMessage(HWND dialog, UINT stringId, const wchar_t* path);

// Shows the string-table format stringId with its one %u filled with number.
void showNumberMessage(HWND dialog, UINT stringId, unsigned number);

// The window's texts become UTF-8 through utf8FromWide and go back to it through wideFromUtf8
// (platform/wide.h), the exact conversions the file-system seam uses as well.

// Converts every file of one drop into the output folder with the chosen separator and releases
// the drop. Names and folders may be in any script. 0 when the batch ran; 1 when the folder text
// was refused (too long, unreadable, a name Windows would change, a name plain paths take for a
// device), the folder could not be made, the drop holds more files than a batch tracks or the
// memory for their bookkeeping could not be had (nothing converted). Failures reach the user
// as message boxes. A path too long or unreadable is not opened; no table replaces one of the
// drop's own files or a table the batch wrote, and none takes a name plain paths take for a
// device. A drop that arrives while a batch runs (during one
// of its boxes) is held and runs as its own batch once the running one has ended: 0 when held, 1
// when too many are waiting already (released at once; the user is told how many were).
int onDropFiles(HWND dialog, HDROP drop);

// Puts the current directory, stripped of trailing separators, into the folder field and limits
// the field to kFolderTextMax + 1 UTF-16 units (a text cut by the limit is then refused as too
// long). 1 (and IDS_NO_CURRENT_DIR, field untouched) when the directory is longer than
// kFolderTextMax units or unreadable.
int initOutputFolder(HWND dialog);

// Lets the user pick a folder and writes its path into control controlId of dialog.
// 0 when a folder was chosen, 1 when the shell allocator is not available, 2 when cancelled,
// 3 when the chosen folder has no path of at most kFolderTextMax units (IDS_FOLDER_TOO_LONG is
// shown and the control keeps its text).
int browseForFolder(HWND dialog, int controlId);

// The dialog procedure of IDD_MAIN: WM_INITDIALOG, WM_COMMAND and WM_DROPFILES.
INT_PTR CALLBACK mainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
