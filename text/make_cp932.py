#!/usr/bin/env python3
"""Writes text/cp932_table.inc, code page 932 as Windows maps it:
    python3 text/make_cp932.py            writes the table beside this script
    python3 text/make_cp932.py --check    exits 1 when the committed table differs

The source is Python's "cp932" codec, which differs from Windows in a few stated places. The
rules below turn it into Windows' mapping (WideCharToMultiByte with WC_NO_BEST_FIT_CHARS, and
MultiByteToWideChar with MB_ERR_INVALID_CHARS); tests/cp932_windows_tests.cpp checks the result
whole against Windows itself, every code point and every byte pair.

Encoding (a code point to its bytes):
  1. Every code point U+0000-U+10FFFF that the codec encodes, with the codec's bytes.
  2. Six characters the codec encodes but Windows refuses without best fit are left out:
     U+00A2, U+00A3, U+00AC, U+2016, U+2212 and U+301C (their full-width twins U+FFE0,
     U+FFE1, U+FFE2, U+2225, U+FF0D and U+FF5E keep their forms).
  3. A character code page 932 holds twice, once among the NEC-selected IBM extensions (rows
     ED and EE) and once among the IBM extensions (rows FA to FC), is encoded as the IBM copy,
     as Windows does; the codec picks the NEC-selected one (U+2170 is FA 40, not EE EF).

Decoding (which bytes are characters):
  4. A byte pair is a character when the codec decodes those two bytes as one character.
  5. A byte alone is a character when the codec decodes it, except A0, FD, FE and FF, which
     Windows refuses under MB_ERR_INVALID_CHARS (the codec gives them private-use characters).
"""

import codecs
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "cp932_table.inc")

REFUSED = [0x00A2, 0x00A3, 0x00AC, 0x2016, 0x2212, 0x301C]
REFUSED_SINGLES = [0xA0, 0xFD, 0xFE, 0xFF]

# What the rules must give with the codec they were written against; any other count means
# the codec changed, and the table would need checking against Windows again.
EXPECTED_FORMS = 9402  # U+0000 included
EXPECTED_MOVED = 373
EXPECTED_PAIRS = 9604
EXPECTED_SINGLES = 192


def decode(raw):
    try:
        text = codecs.decode(raw, "cp932")
    except UnicodeDecodeError:
        return None
    return text if len(text) == 1 else None


def encoding_table():
    forms = {}
    for cp in range(0x110000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        try:
            raw = codecs.encode(chr(cp), "cp932")
        except UnicodeEncodeError:
            continue
        forms[cp] = raw
    for cp in REFUSED:
        del forms[cp]
    ibm = {}
    for lead in range(0xFA, 0xFD):
        for trail in range(0x40, 0xFD):
            text = decode(bytes([lead, trail]))
            if text is not None:
                ibm[ord(text)] = bytes([lead, trail])
    moved = 0
    for cp, raw in forms.items():
        if len(raw) == 2 and raw[0] in (0xED, 0xEE):
            forms[cp] = ibm[cp]
            moved += 1
    assert len(forms) == EXPECTED_FORMS, len(forms)
    assert moved == EXPECTED_MOVED, moved
    assert max(forms) <= 0xFFFF, "a form beyond the Basic Multilingual Plane"
    return forms


def decoding_table():
    singles = [decode(bytes([b])) is not None and b not in REFUSED_SINGLES for b in range(256)]
    pairs = [[decode(bytes([lead, trail])) is not None for trail in range(256)]
             for lead in range(256)]
    assert sum(singles) == EXPECTED_SINGLES, sum(singles)
    assert sum(map(sum, pairs)) == EXPECTED_PAIRS, sum(map(sum, pairs))
    return singles, pairs


def words(bits):
    return [sum(1 << i for i in range(32) if bits[w * 32 + i]) for w in range(len(bits) // 32)]


def rows(values, per_line, width):
    for i in range(0, len(values), per_line):
        yield "    " + ", ".join(f"0x{v:0{width}X}" for v in values[i:i + per_line]) + ","


def render():
    forms = encoding_table()
    singles, pairs = decoding_table()
    pages = sorted({cp >> 8 for cp in forms})
    out = [
        "// Code page 932 as Windows maps it. Made by text/make_cp932.py from Python's cp932",
        "// codec with the corrections stated there; do not edit by hand.",
        "",
        "// For each 256-code-point page of the Basic Multilingual Plane, 1 + its index in",
        "// kCp932Pages, or 0 when no character of it has a form.",
        "constexpr unsigned char kCp932PageIndex[256] = {",
    ]
    index = [0] * 256
    for i, page in enumerate(pages):
        index[page] = i + 1
    out += rows(index, 16, 2)
    out += [
        "};",
        "",
        "// The form of each code point of a page: the byte, or lead byte << 8 | trail byte;",
        "// 0 for none (U+0000, whose form is the byte 0x00, is told apart by the caller).",
        f"constexpr std::uint16_t kCp932Pages[{len(pages)}][256] = {{",
    ]
    for page in pages:
        values = []
        for low in range(256):
            raw = forms.get(page << 8 | low, b"")
            values.append(int.from_bytes(raw, "big") if raw else 0)
        out.append(f"    {{  // U+{page:02X}00")
        out += ["    " + line for line in rows(values, 11, 4)]
        out.append("    },")
    out += [
        "};",
        "",
        "// Bit b of word b / 32 is set when the byte b alone is a character.",
        "constexpr std::uint32_t kCp932Singles[8] = {",
    ]
    out += rows(words(singles), 4, 8)
    out += [
        "};",
        "",
        "// Bit t of row l, word t / 32, is set when the bytes l, t are one character.",
        "constexpr std::uint32_t kCp932Pairs[256][8] = {",
    ]
    for lead in range(256):
        out.append(f"    {{  // {lead:02X}")
        out += ["    " + line for line in rows(words(pairs[lead]), 4, 8)]
        out.append("    },")
    out += ["};", ""]
    return "\n".join(out)


def main():
    text = render()
    if sys.argv[1:] == ["--check"]:
        with open(TABLE, encoding="utf-8", newline="") as f:
            same = f.read() == text
        print("cp932_table.inc " + ("matches" if same else "differs from") + " the generator")
        return 0 if same else 1
    with open(TABLE, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
