// The main window: program entry, the dialog procedure, the folder field and chooser, the
// processing of a drop, and the messages. Everything runs on the thread that called WinMain.
// The dialog is a Unicode window: its fields hold what the user typed or pasted, in any script.
// Paths leave the window as UTF-8, turned from UTF-16 exactly (never by a best-fit guess), which
// is the form the conversion and the naming rules take; texts go back to the window as UTF-16.
#pragma once

#include "platform/wide.h"

#include <windows.h>
#include <cstddef>
#include <shellapi.h>

// The module handle, stored by WinMain before the dialog exists; null before that.
extern HINSTANCE appInstance;

// String-table texts are loaded with this limit (kMessageTextMax units and the NUL).
constexpr int kMessageTextSize = 256;
constexpr int kMessageTextMax = kMessageTextSize - 2;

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

// What became of a text of the window turned into UTF-8.
enum class ExactText { Ok, TooLong, Unreadable };

// Writes the UTF-8 form of wide (NUL-terminated) into out (size bytes, NUL included): TooLong
// when it does not fit, Unreadable when wide is no UTF-16 text (a lone surrogate, which no
// character and so no UTF-8 spells); out is empty unless Ok.
ExactText utf8FromWide(const wchar_t* wide, char* out, std::size_t size);

// Texts go back to the window through wideFromUtf8 (platform/wide.h), the one exact conversion
// the file-system seam uses as well.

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
