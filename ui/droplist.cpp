// Reading a drop's list of names once, within the bounds of its block.

#include "ui/droplist.h"

#include "text/sjis.h"

#include <cstring>
#include <shlobj.h>

namespace {

// Whether the unit at offset (of unitSize bytes) is zero; the caller keeps it inside the block.
bool isNulAt(const DropList& list, std::size_t offset, std::size_t unitSize) {
    for (std::size_t i = 0; i < unitSize; ++i) {
        if (list.block[offset + i] != 0) {
            return false;
        }
    }
    return true;
}

// The length in units of the name at offset, or -1 when no NUL ends it within the block.
long nameLength(const DropList& list, std::size_t offset) {
    const std::size_t unitSize = list.wide ? sizeof(wchar_t) : 1;
    std::size_t units = 0;
    for (std::size_t at = offset; at + unitSize <= list.size; at += unitSize, ++units) {
        if (isNulAt(list, at, unitSize)) {
            return static_cast<long>(units);
        }
    }
    return -1;
}

ExactText readWideName(const unsigned char* name,
                       std::size_t units,
                       char (&path)[kDroppedPathSize],
                       wchar_t (&wide)[kDroppedPathSize]) {
    // The names need not be aligned for wchar_t: they are copied as bytes.
    const std::size_t kept = units < kDroppedPathSize ? units : kDroppedPathMax;
    std::memcpy(wide, name, kept * sizeof(wchar_t));
    wide[kept] = L'\0';
    if (kept < units) {
        return ExactText::TooLong;
    }
    return exactShiftJis(wide, path, kDroppedPathSize);
}

ExactText readNarrowName(const char* name,
                         std::size_t bytes,
                         char (&path)[kDroppedPathSize],
                         wchar_t (&wide)[kDroppedPathSize]) {
    if (bytes > kDroppedPathMax) {
        // Shown in a message only: as many whole characters as the wide form can hold.
        wchar_t shown[2 * kDroppedPathSize];
        const std::size_t taken = wholeCharsLength(name, bytes, 2 * kDroppedPathMax);
        int units = MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(taken), shown,
                                        static_cast<int>(2 * kDroppedPathMax));
        units =
            units > static_cast<int>(kDroppedPathMax) ? static_cast<int>(kDroppedPathMax) : units;
        std::memcpy(wide, shown, static_cast<std::size_t>(units) * sizeof(wchar_t));
        wide[units] = L'\0';
        return ExactText::TooLong;
    }
    // A name of at most kDroppedPathMax bytes is at most as many UTF-16 units.
    if (MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(bytes) + 1, wide, kDroppedPathSize) ==
        0) {
        wide[0] = L'\0';
        return ExactText::NotShiftJis;
    }
    // Bytes that code page 932 does not assign come back as other bytes (or none): the name is
    // used only when its wide form spells exactly these bytes again.
    if (exactShiftJis(wide, path, kDroppedPathSize) != ExactText::Ok ||
        std::strlen(path) != bytes || std::memcmp(path, name, bytes) != 0) {
        return ExactText::NotShiftJis;
    }
    return ExactText::Ok;
}

}  // namespace

ExactText exactShiftJis(const wchar_t* wide, char* out, std::size_t size) {
    BOOL defaultUsed = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, out, static_cast<int>(size),
                            nullptr, &defaultUsed) == 0) {
        out[0] = '\0';
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ExactText::TooLong
                                                           : ExactText::NotShiftJis;
    }
    if (defaultUsed) {
        out[0] = '\0';
        return ExactText::NotShiftJis;
    }
    return ExactText::Ok;
}

bool openDropList(HDROP drop, DropList* list) {
    list->drop = drop;
    list->block = nullptr;
    list->size = 0;
    list->wide = false;
    list->count = 0;
    const void* locked = GlobalLock(drop);
    if (locked == nullptr) {
        return false;
    }
    list->block = static_cast<const unsigned char*>(locked);
    list->size = GlobalSize(drop);
    std::size_t at = 0;
    bool whole = list->size >= sizeof(DROPFILES);
    if (whole) {
        DROPFILES header;
        std::memcpy(&header, list->block, sizeof header);
        list->wide = header.fWide != FALSE;
        at = header.pFiles;
        whole = header.pFiles >= sizeof(DROPFILES) && header.pFiles <= list->size;
    }
    // The whole list is walked once here, so every later read stays within the block.
    const std::size_t unitSize = list->wide ? sizeof(wchar_t) : 1;
    UINT count = 0;
    while (whole) {
        const long units = nameLength(*list, at);
        if (units <= 0) {
            whole = units == 0;
            break;
        }
        if (count < kDropNamesKept) {
            list->at[count] = at;
        }
        ++count;
        at += (static_cast<std::size_t>(units) + 1) * unitSize;
    }
    if (!whole) {
        GlobalUnlock(drop);
        list->block = nullptr;
        return false;
    }
    list->count = count;
    return true;
}

ExactText readDropName(const DropList& list,
                       UINT index,
                       char (&path)[kDroppedPathSize],
                       wchar_t (&wide)[kDroppedPathSize]) {
    const std::size_t at = list.at[index];
    const std::size_t units = static_cast<std::size_t>(nameLength(list, at));
    const unsigned char* name = list.block + at;
    const ExactText read =
        list.wide ? readWideName(name, units, path, wide)
                  : readNarrowName(reinterpret_cast<const char*>(name), units, path, wide);
    // A conversion that failed may have left part of a name behind.
    if (read != ExactText::Ok) {
        path[0] = '\0';
    }
    return read;
}

void closeDropList(DropList* list) {
    if (list->block != nullptr) {
        GlobalUnlock(list->drop);
        list->block = nullptr;
    }
}
