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
                       wchar_t (&wide)[kDroppedWideSize]) {
    // The names need not be aligned for wchar_t: they are copied as bytes.
    const std::size_t kept = units <= kDroppedPathMax ? units : kDroppedPathMax;
    std::memcpy(wide, name, kept * sizeof(wchar_t));
    wide[kept] = L'\0';
    if (kept < units) {
        return ExactText::TooLong;
    }
    return utf8FromWide(wide, path, kDroppedPathSize);
}

// Code page 932 gives every character one UTF-16 unit, from one byte or two: a narrow name of
// more bytes than this is too long whatever it holds.
constexpr std::size_t kNarrowBytesMax = 2 * kDroppedPathMax;

// Whether the wide form (units long) gives exactly these bytes back in code page 932.
bool spellsBack(const wchar_t* wide, int units, const char* name, std::size_t bytes) {
    char back[kNarrowBytesMax];
    BOOL defaultUsed = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, back,
                                           static_cast<int>(sizeof back), nullptr, &defaultUsed);
    return !defaultUsed && static_cast<std::size_t>(length) == bytes &&
           std::memcmp(back, name, bytes) == 0;
}

ExactText readNarrowName(const char* name,
                         std::size_t bytes,
                         char (&path)[kDroppedPathSize],
                         wchar_t (&wide)[kDroppedWideSize]) {
    // The wide form is made first with no checks: a message shows it whatever the name holds.
    const std::size_t taken =
        bytes <= kNarrowBytesMax ? bytes : wholeCharsLength(name, bytes, kNarrowBytesMax);
    wchar_t all[kNarrowBytesMax];
    int units = MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(taken), all,
                                    static_cast<int>(kNarrowBytesMax));
    const std::size_t kept = units > static_cast<int>(kDroppedPathMax)
                                 ? kDroppedPathMax
                                 : static_cast<std::size_t>(units);
    std::memcpy(wide, all, kept * sizeof(wchar_t));
    wide[kept] = L'\0';
    if (taken < bytes || kept < static_cast<std::size_t>(units)) {
        return ExactText::TooLong;
    }
    // Bytes that code page 932 does not assign are refused, or come back as other bytes (or
    // none): the name is used only when its wide form spells exactly these bytes again.
    if (bytes > 0 && (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name,
                                          static_cast<int>(bytes), nullptr, 0) == 0 ||
                      !spellsBack(wide, units, name, bytes))) {
        return ExactText::Unreadable;
    }
    return utf8FromWide(wide, path, kDroppedPathSize);
}

}  // namespace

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
                       wchar_t (&wide)[kDroppedWideSize]) {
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

std::size_t dropNamesUtf8Bytes(const DropList& list) {
    if (list.count == 0) {
        return 0;
    }
    // A UTF-16 unit or a code page 932 byte takes at most kUtf8PerUnit bytes of UTF-8 (a
    // half-width katakana, one byte, takes three), and a NUL one.
    const std::size_t unitSize = list.wide ? sizeof(wchar_t) : 1;
    return (list.size - list.at[0]) / unitSize * kUtf8PerUnit;
}

void closeDropList(DropList* list) {
    if (list->block != nullptr) {
        GlobalUnlock(list->drop);
        list->block = nullptr;
    }
}
