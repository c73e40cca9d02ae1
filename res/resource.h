// Resource identifiers shared by vandrel.rc and the window code.
// Plain #defines only: the resource compilers read this file too. The ids are fixed: tests and
// scripts drive the window by them, so a number never changes once given, and one no longer
// used is never given again.
//
// The IDS_ lines are the one list of the string ids: each has its text in vandrel.rc's
// STRINGTABLE, and the build reads both into the tests' table (strings.cmake), so a line stays
// "#define IDS_<NAME> <number>", with a comment at most.
#pragma once

#define IDC_STATIC (-1)  // a control no code addresses (the group boxes); as in winres.h

#define IDD_MAIN 101  // the main dialog
#define IDI_MAIN 102  // the program icon

#define IDC_COMMA 1000   // "Comma" separator radio button
#define IDC_STATUS 1001  // status line: the output path being written
#define IDC_TAB 1004     // "Tab" separator radio button
#define IDC_BROWSE 1006  // "..." button that opens the folder chooser
#define IDC_OUTDIR 1007  // output folder field

#define IDS_NO_MEMORY 1             // the memory for a drop's list of files cannot be had
#define IDS_NO_CURRENT_DIR 2        // the current directory cannot be read
#define IDS_OUTDIR_FAILED 4         // the output folder cannot be created
#define IDS_STILL_CONVERTING 5      // format: how many drops may wait, when one more came
#define IDS_ALREADY_WRITTEN 7       // format: a dropped path and the table it would replace
#define IDS_TOO_MANY_FILES 8        // format: more files in one drop than a batch can track
#define IDS_FOLDER_TOO_LONG 9       // format: the longest folder text, which the field passed
#define IDS_FOLDER_CHANGED 11       // format: a folder text with a name ending in a space or dot
#define IDS_TABLE_IS_DROPPED 12     // format: a dropped path and the table that is another of them
#define IDS_MORE_DROPS_REFUSED 13   // format: how many drops came during the busy message
#define IDS_CONVERT_FAILED 14       // format: a dropped path whose file could not be converted
#define IDS_TEXT_NOT_SHIFT_JIS 15   // format: a dropped path, a line, a character CP 932 lacks
#define IDS_NAME_UNREADABLE 16      // format: a dropped path that is no text (a lone surrogate)
#define IDS_FOLDER_UNREADABLE 17    // format: a folder text that is no text (a lone surrogate)
#define IDS_TEXT_UNREADABLE 18      // format: a dropped path, a line, the form its bytes break
#define IDS_NOT_A_FILE 19           // format: a dropped path that is no file on disk (a device)
#define IDS_TABLE_NAME_TOO_LONG 20  // format: a dropped path, its table's name, the longest name
#define IDS_TABLE_IN_USE 21         // format: a dropped path and its table, held by another program
#define IDS_TABLE_READ_ONLY 22      // format: a dropped path and its table, marked read-only
#define IDS_TABLE_NOT_ALLOWED 23    // format: a dropped path and a table the user may not replace
#define IDS_FOLDER_DEVICE_NAME 24   // format: the folder text and its name that is a device's
#define IDS_TABLE_DEVICE_NAME 25    // format: a dropped path and its table's name, a device's

// String ids no longer used, never given again.
#define RETIRED_STRING_IDS 3, 6, 10
