#!/usr/bin/env python3
"""Prints the version block of a Windows executable: python3 pe_version.py FILE.exe

Output, one item a line, in the order of the block (here part of Vandrel 1.4.0.0's):
    FileVersion=1.4.0.0            the fixed part (VS_FIXEDFILEINFO)
    ProductVersion=1.4.0.0
    FileFlagsMask=0x3f FileFlags=0x0 FileOS=0x40004 FileType=0x1 FileSubtype=0x0
    041104B0:ProductName=Vandrel   each string of each StringFileInfo table
    041104B0:ProductVersion=1, 2, 0, 0
    Translation=0411/04b0          each language / code page pair of VarFileInfo

Reads the resource section straight from the PE file, so it runs anywhere Python does.
Exit status 1 when the file is no PE image or has no version block.
"""

import struct
import sys

RT_VERSION = 16
FIXED_SIGNATURE = 0xFEEF04BD


class NotFound(Exception):
    pass


def sections(image):
    if image[:2] != b"MZ":
        raise NotFound("not an MZ executable")
    (pe,) = struct.unpack_from("<I", image, 0x3C)
    if image[pe : pe + 4] != b"PE\0\0":
        raise NotFound("no PE signature")
    count, = struct.unpack_from("<H", image, pe + 6)
    optional_size, = struct.unpack_from("<H", image, pe + 20)
    optional = pe + 24
    magic, = struct.unpack_from("<H", image, optional)
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva, resource_size = struct.unpack_from("<II", image, directories + 2 * 8)
    table = optional + optional_size
    found = []
    for i in range(count):
        vsize, vaddr, raw_size, raw_ptr = struct.unpack_from("<IIII", image, table + 40 * i + 8)
        found.append((vaddr, max(vsize, raw_size), raw_ptr))
    return resource_rva, resource_size, found


def file_offset(rva, found):
    for vaddr, size, raw_ptr in found:
        if vaddr <= rva < vaddr + size:
            return raw_ptr + rva - vaddr
    raise NotFound("address 0x%x lies in no section" % rva)


def first_entry(image, base, directory, wanted=None):
    """The offset field of the entry with id wanted (or of the first entry) of a directory."""
    named, ids = struct.unpack_from("<HH", image, base + directory + 12)
    for i in range(named + ids):
        name, offset = struct.unpack_from("<II", image, base + directory + 16 + 8 * i)
        if wanted is None or (not name & 0x80000000 and name == wanted):
            return offset
    raise NotFound("no resource of type %s" % wanted)


def version_resource(image):
    rva, size, found = sections(image)
    if rva == 0 or size == 0:
        raise NotFound("no resource section")
    base = file_offset(rva, found)
    entry = first_entry(image, base, 0, RT_VERSION)
    for _ in range(2):  # the name level, then the language level
        if not entry & 0x80000000:
            break
        entry = first_entry(image, base, entry & 0x7FFFFFFF)
    if entry & 0x80000000:
        raise NotFound("resource tree deeper than expected")
    data_rva, data_size = struct.unpack_from("<II", image, base + entry)
    start = file_offset(data_rva, found)
    return image[start : start + data_size]


def align4(n):
    return (n + 3) & ~3


def node(block, at):
    """One node of the version tree: (key, value bytes, is text, children, end offset)."""
    length, value_length, kind = struct.unpack_from("<HHH", block, at)
    end = at + length
    key_end = at + 6
    while block[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = block[at + 6 : key_end].decode("utf-16-le")
    value_at = align4(key_end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    value = block[value_at : value_at + value_size]
    children = []
    child = align4(value_at + value_size)
    while child < end:
        item = node(block, child)
        children.append(item)
        if item[4] <= child:
            break
        child = align4(item[4])
    return key, value, kind == 1, children, end


def describe(block):
    key, fixed, _, children, _ = node(block, 0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        raise NotFound("malformed version block")
    words = struct.unpack_from("<13I", fixed)
    if words[0] != FIXED_SIGNATURE:
        raise NotFound("bad fixed-part signature")

    def dotted(ms, ls):
        return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    lines = [
        "FileVersion=" + dotted(words[2], words[3]),
        "ProductVersion=" + dotted(words[4], words[5]),
        "FileFlagsMask=0x%x FileFlags=0x%x FileOS=0x%x FileType=0x%x FileSubtype=0x%x"
        % (words[6], words[7], words[8], words[9], words[10]),
    ]
    for child_key, _, _, tables, _ in children:
        if child_key == "VarFileInfo":
            for _, value, _, _, _ in tables:
                for i in range(0, len(value) - 3, 4):
                    lang, codepage = struct.unpack_from("<HH", value, i)
                    lines.append("Translation=%04x/%04x" % (lang, codepage))
        elif child_key == "StringFileInfo":
            for table_key, _, _, strings, _ in tables:
                for name, value, _, _, _ in strings:
                    text = value.decode("utf-16-le").rstrip("\0")
                    lines.append("%s:%s=%s" % (table_key, name, text))
    return lines


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: pe_version.py FILE.exe\n")
        return 2
    with open(argv[1], "rb") as f:
        image = f.read()
    try:
        lines = describe(version_resource(image))
    except (NotFound, struct.error, UnicodeDecodeError) as e:
        sys.stderr.write("pe_version.py: %s: %s\n" % (argv[1], e))
        return 1
    sys.stdout.write("".join(line + "\n" for line in lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
