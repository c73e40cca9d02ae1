#!/usr/bin/env python3
"""Writes vandrel.ico: one 32 x 32 image, 4 bits per pixel (16 colours).

The picture is a sheet of a table (rows and a header band) with a quaver note in front of it.
Run it from anywhere; the icon lands beside this script. The .ico is committed, so a build never
needs Python.
"""
import os
import struct

# The 16-colour palette as (blue, green, red) triples, index 0 first.
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x00, 0x00, 0x80),  # 1 dark red
    (0x00, 0x80, 0x00),  # 2 dark green
    (0x00, 0x80, 0x80),  # 3 olive
    (0x80, 0x00, 0x00),  # 4 navy
    (0x80, 0x00, 0x80),  # 5 purple
    (0x80, 0x80, 0x00),  # 6 teal
    (0xC0, 0xC0, 0xC0),  # 7 light grey
    (0x80, 0x80, 0x80),  # 8 grey
    (0x00, 0x00, 0xFF),  # 9 red
    (0x00, 0xFF, 0x00),  # 10 green
    (0x00, 0xFF, 0xFF),  # 11 yellow
    (0xFF, 0x00, 0x00),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 magenta
    (0xFF, 0xFF, 0x00),  # 14 cyan
    (0xFF, 0xFF, 0xFF),  # 15 white
]

SIZE = 32
TRANSPARENT = None


def picture():
    """Rows of palette indices, top row first; None marks a transparent pixel."""
    px = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = colour

    # The sheet: a white page with a dark outline, a navy header band and grey rules.
    fill(3, 2, 26, 29, 0)
    fill(4, 3, 25, 28, 15)
    fill(4, 3, 25, 7, 4)
    for y in (11, 15, 19, 23, 27):
        fill(6, y, 23, y, 8)
    for x in (11, 18):
        fill(x, 8, x, 28, 7)
    # The note: a teal head, a stem and a flag, overlapping the sheet's lower right corner.
    for y in range(22, 30):
        for x in range(14, 24):
            dx, dy = (x - 18.5) / 4.6, (y - 26) / 3.2
            if dx * dx + dy * dy <= 1.0:
                px[y][x] = 6
    fill(22, 9, 23, 25, 0)
    for i in range(7):
        fill(24 + i // 2, 10 + i, 25 + i // 2, 11 + i, 6)
    return px


def ico_bytes(px):
    xor_rows = []
    and_rows = []
    for row in reversed(px):  # a DIB stores its bottom row first
        nibbles = [0 if c is None else c for c in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for x, c in enumerate(row):
            if c is None:
                bits |= 1 << (31 - x)
        and_rows.append(struct.pack(">I", bits))  # 32 pixels fill one 4-byte row exactly
    xor = b"".join(xor_rows)
    mask = b"".join(and_rows)
    palette = b"".join(bytes((b, g, r, 0)) for (b, g, r) in PALETTE)
    # BITMAPINFOHEADER: the height counts the image and its mask together.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0,
                         16, 0)
    image = header + palette + xor + mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return icondir + entry + image


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vandrel.ico")
    with open(out, "wb") as f:
        f.write(ico_bytes(picture()))


if __name__ == "__main__":
    main()
