// The main window: program entry, the dialog procedure, the folder field and chooser, and the
// processing of a drop. Everything runs on the thread that called WinMain.
#pragma once

#include <windows.h>
#include <shellapi.h>

// The module handle, stored by WinMain before the dialog exists; null before that.
extern HINSTANCE appInstance;

// The one buffer string-table texts are loaded into (at most 254 bytes and the NUL).
constexpr int kMessageTextSize = 256;
extern char messageText[kMessageTextSize];

// Shows the string-table text with the given id in a message box owned by dialog, with the
// system's default caption and an OK button alone; a text that cannot be loaded shows as null.
void showStringMessage(HWND dialog, UINT stringId);

// Converts every file of one drop into the output folder with the chosen separator and releases
// the drop. 0 when the batch ran; 1 when the folder text was too long or the folder could not
// be made (nothing converted). Failures reach the user as message boxes.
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
