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

DroppedPath readWideName(const unsigned char* name,
                         std::size_t units,
                         char (&path)[kDroppedPathSize],
                         wchar_t (&wide)[kDroppedPathSize]) {
    // The names need not be aligned for wchar_t: they are copied as bytes.
    const std::size_t kept = units < kDroppedPathSize ? units : kDroppedPathMax;
    std::memcpy(wide, name, kept * sizeof(wchar_t));
    wide[kept] = L'\0';
    if (kept < units) {
        return DroppedPath::TooLong;
    }
    BOOL defaultUsed = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, path, kDroppedPathSize, nullptr,
                            &defaultUsed) == 0) {
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? DroppedPath::TooLong
                                                           : DroppedPath::NotShiftJis;
    }
    return defaultUsed ? DroppedPath::NotShiftJis : DroppedPath::Ok;
}

DroppedPath readNarrowName(const char* name,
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
        return DroppedPath::TooLong;
    }
    // A name of at most kDroppedPathMax bytes is at most as many UTF-16 units.
    if (MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(bytes) + 1, wide, kDroppedPathSize) ==
        0) {
        wide[0] = L'\0';
        return DroppedPath::NotShiftJis;
    }
    // Bytes that code page 932 does not assign come back as other bytes (or none): the name is
    // used only when its wide form spells exactly these bytes again.
    BOOL defaultUsed = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, path, kDroppedPathSize, nullptr,
                            &defaultUsed) == 0 ||
        defaultUsed || std::strlen(path) != bytes || std::memcmp(path, name, bytes) != 0) {
        return DroppedPath::NotShiftJis;
    }
    return DroppedPath::Ok;
}

}  // namespace

bool openDropList(HDROP drop, DropList* list) {
    *list = DropList{drop, nullptr, 0, 0, false, 0};
    const void* locked = GlobalLock(drop);
    if (locked == nullptr) {
        return false;
    }
    DropList opened = {drop, static_cast<const unsigned char*>(locked), GlobalSize(drop), 0, false,
                       0};
    bool whole = opened.size >= sizeof(DROPFILES);
    if (whole) {
        DROPFILES header;
        std::memcpy(&header, opened.block, sizeof header);
        opened.wide = header.fWide != FALSE;
        opened.next = header.pFiles;
        whole = header.pFiles >= sizeof(DROPFILES) && header.pFiles <= opened.size;
    }
    // The whole list is walked once here, so every later read stays within the block.
    const std::size_t unitSize = opened.wide ? sizeof(wchar_t) : 1;
    for (std::size_t at = opened.next; whole;) {
        const long units = nameLength(opened, at);
        if (units <= 0) {
            whole = units == 0;
            break;
        }
        ++opened.count;
        at += (static_cast<std::size_t>(units) + 1) * unitSize;
    }
    if (!whole) {
        GlobalUnlock(drop);
        return false;
    }
    *list = opened;
    return true;
}

DroppedPath readDropName(DropList* list,
                         char (&path)[kDroppedPathSize],
                         wchar_t (&wide)[kDroppedPathSize]) {
    const std::size_t units = static_cast<std::size_t>(nameLength(*list, list->next));
    const unsigned char* name = list->block + list->next;
    DroppedPath read;
    if (list->wide) {
        list->next += (units + 1) * sizeof(wchar_t);
        read = readWideName(name, units, path, wide);
    } else {
        list->next += units + 1;
        read = readNarrowName(reinterpret_cast<const char*>(name), units, path, wide);
    }
    // A conversion that failed may have left part of a name behind.
    if (read != DroppedPath::Ok) {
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
