// The main window: program entry, the dialog procedure, the folder field and chooser, the
// processing of a drop, and the messages. Everything runs on the thread that called WinMain.
#pragma once

#include <windows.h>
#include <shellapi.h>

// The module handle, stored by WinMain before the dialog exists; null before that.
extern HINSTANCE appInstance;

// The one buffer string-table texts are loaded into (at most 254 bytes and the NUL).
constexpr int kMessageTextSize = 256;
extern char messageText[kMessageTextSize];

// Every message box below is owned by dialog, has the system's default caption and an OK button
// alone, and returns once the user has closed it. Keys pressed before it opened are discarded
// first, so only a key pressed while it is on screen can close it.

// Shows the string-table text with the given id; a text that cannot be loaded shows as null.
void showStringMessage(HWND dialog, UINT stringId);

// Shows path followed directly by "ファイルの変換に失敗しました". path is at most 515 bytes.
void showConvertFailed(HWND dialog, const char* path);

// The same for a path in its wide form (at most 515 characters).
void showConvertFailedWide(HWND dialog, const wchar_t* path);

// Shows the string-table format stringId with its one %s filled with the wide path (at most
// 515 characters), for a name that code page 932 cannot spell.
void showWideFileMessage(HWND dialog, UINT stringId, const wchar_t* path);

// Shows IDS_TEXT_NOT_SHIFT_JIS for the wide path (at most 515 characters): line holds the
// character codePoint (shown as itself and as U+XXXX), which code page 932 cannot hold.
void showTextNotShiftJis(HWND dialog, const wchar_t* path, unsigned line, unsigned codePoint);

// Shows the string-table format stringId with its %s fields filled, in order, from the given
// byte strings (a dropped path of at most 515 bytes, then an output path); a field with no
// string left stays empty.
void showFileMessage(HWND dialog, UINT stringId, const char* first, const char* second);

// Shows the string-table format stringId with its one %u filled with number.
void showNumberMessage(HWND dialog, UINT stringId, unsigned number);

// Converts every file of one drop into the output folder with the chosen separator and releases
// the drop. 0 when the batch ran; 1 when the folder text was too long, the folder could not be
// made or the drop holds more files than a batch tracks (nothing converted). Failures reach the
// user as message boxes. A path too long or not spelt exactly in code page 932 is not opened,
// and no table is written twice in one batch. A drop that arrives while a batch runs (during
// one of its boxes) is held and runs as its own batch once the running one has ended: 0 when
// held, 1 when too many are waiting already (released at once, with a message).
int onDropFiles(HWND dialog, HDROP drop);

// Puts the current directory, stripped of trailing separators, into the folder field and limits
// the field to 260 bytes. 1 (and message 2, field untouched) when the directory cannot be read
// whole into 260 bytes.
int initOutputFolder(HWND dialog);

// Lets the user pick a folder and writes its path into control controlId of dialog.
// 0 when a folder was chosen, 1 when the shell allocator is not available, 2 when cancelled.
int browseForFolder(HWND dialog, int controlId);

// The dialog procedure of IDD_MAIN: WM_INITDIALOG, WM_COMMAND and WM_DROPFILES.
INT_PTR CALLBACK mainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
