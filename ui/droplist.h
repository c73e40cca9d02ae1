// The names one drop holds, read straight from the block the drop hands over: a DROPFILES
// header, then from pFiles on the names, each ending in a NUL and the list in one more; UTF-16
// when fWide is set, code page 932 bytes otherwise. Each name is read once, in the shell's
// order or by its index, so a drop of n files costs n names' reading, not n walks from the
// list's start.
#pragma once

#include "outdir/outdir.h"
#include "ui/ui.h"

#include <windows.h>
#include <cstddef>
#include <shellapi.h>

// The most names whose places a list keeps; a longer list is counted, not read.
constexpr UINT kDropNamesKept = 8192;

struct DropList {
    HDROP drop;
    const unsigned char* block;  // locked while the list is open
    std::size_t size;            // bytes the block holds
    bool wide;
    UINT count;                      // names in the list
    std::size_t at[kDropNamesKept];  // where each of the first names begins in the block
};

// Locks the drop's block, counts its names and notes where each of the first kDropNamesKept
// begins, in one walk. False, with nothing left locked and count 0, when the block cannot be
// locked or is no whole list: shorter than its header, its names starting inside the header or
// past its end, or its list not ended within it.
bool openDropList(HDROP drop, DropList* list);

// Reads name index (below count and kDropNamesKept) of an open list, at once wherever it lies.
// wide gets the name as UTF-16 (a narrow name converted from code page 932), cut to
// kDroppedPathMax units when longer; path gets its UTF-8 form when Ok, and is empty otherwise.
// TooLong when the name is longer than kDroppedPathMax units; Unreadable when a wide name is no
// UTF-16 text (a lone surrogate), or a narrow name's bytes are not code page 932 text that
// converts back to themselves (the name would open another file, or none).
ExactText readDropName(const DropList& list,
                       UINT index,
                       char (&path)[kDroppedPathSize],
                       wchar_t (&wide)[kDroppedWideSize]);

// At most this many bytes hold the UTF-8 forms of all the names of an open list that
// readDropName gives Ok, each with its NUL.
std::size_t dropNamesUtf8Bytes(const DropList& list);

// Unlocks the block of a list that openDropList opened; the drop itself is still to release.
void closeDropList(DropList* list);
