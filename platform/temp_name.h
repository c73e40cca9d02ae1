// The one rule for naming a temporary table, shared by both sides of the seam.
#pragma once

#include "platform/fs.h"

enum class TempTry : int {
    Made = 0,
    Taken = 1,  // something has that name already: try another
    Failed = 2,
};

// Writes fresh temporary names at name (inside temp->path, room for kTempNameSize) and calls
// create on each until it makes the file or fails otherwise. Names count on from a start the
// clock gives once per process, so a process with an id an earlier one had (Wine reuses ids)
// does not meet that one's leftovers first, and a taken name only costs one more try.
bool createUnderFreshName(FsTemp* temp,
                          FsNativeChar* name,
                          unsigned long process,
                          TempTry (*create)(FsTemp* temp));
