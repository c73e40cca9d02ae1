// Resource identifiers shared by vandrel.rc and the window code.
// Plain #defines only: the resource compilers read this file too. The ids are fixed: tests and
// scripts drive the window by them, so a number never changes once given.
#pragma once

#define IDC_STATIC (-1)  // a control no code addresses (the group boxes); as in winres.h

#define IDD_MAIN 101  // the main dialog
#define IDI_MAIN 102  // the program icon

#define IDC_COMMA 1000   // "Comma" separator radio button
#define IDC_STATUS 1001  // status line: the output path being written
#define IDC_TAB 1004     // "Tab" separator radio button
#define IDC_BROWSE 1006  // "..." button that opens the folder chooser
#define IDC_OUTDIR 1007  // output folder field

#define IDS_NO_MEMORY 1           // the folder text is too long to take
#define IDS_NO_CURRENT_DIR 2      // the current directory cannot be read
#define IDS_OUTDIR_FAILED 4       // the output folder cannot be created
#define IDS_STILL_CONVERTING 5    // a drop came while too many others were waiting
#define IDS_NAME_NOT_SHIFT_JIS 6  // format: a dropped path with characters CP 932 lacks
#define IDS_ALREADY_WRITTEN 7     // format: a dropped path and the table it would replace
#define IDS_TOO_MANY_FILES 8      // format: more files in one drop than a batch can track
#define IDS_TEXT_NOT_SHIFT_JIS 9  // format: a dropped path, a line, a character CP 932 lacks, its code
