#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT

"""Builds the program's .ico from the pixel-art XPM files the Linux program
uses, so the two icons can never drift apart.

    xpm_to_ico.py OUTPUT.ico INPUT.xpm [INPUT.xpm ...]

Each XPM becomes one 16-colour (4 bits per pixel) image of the icon; the XPM
colour "None" becomes the transparent part of the AND mask. Python's
standard library only.
"""
import re
import struct
import sys


def parse_xpm(path):
    with open(path, encoding="ascii") as f:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', f.read())
    if not strings:
        raise ValueError(f"{path}: no XPM data")
    width, height, ncolours, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1 : 1 + ncolours]:
        key, rest = line[:cpp], line[cpp:].split()
        value = None
        for i in range(0, len(rest) - 1, 2):
            if rest[i] == "c":
                value = rest[i + 1]
        if value is None:
            raise ValueError(f"{path}: colour {key!r} has no 'c' value")
        if value.lower() == "none":
            colours[key] = None
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            colours[key] = tuple(int(value[j : j + 2], 16) for j in (1, 3, 5))
        else:
            raise ValueError(f"{path}: colour {value!r} is not #RRGGBB or None")
    rows = strings[1 + ncolours : 1 + ncolours + height]
    if len(rows) != height:
        raise ValueError(f"{path}: {len(rows)} rows, {height} expected")
    pixels = []
    for y, row in enumerate(rows):
        if len(row) != width * cpp:
            raise ValueError(f"{path}: row {y} is {len(row)} characters wide")
        pixels.append([colours[row[x * cpp : (x + 1) * cpp]] for x in range(width)])
    return width, height, pixels


def icon_image(width, height, pixels, palette):
    """One icon image: BITMAPINFOHEADER, 16-entry palette, XOR and AND bitmaps."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    xor_stride = ((width * 4 + 31) // 32) * 4
    and_stride = ((width + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):  # bitmaps are stored bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, colour in enumerate(row):
            index = 0 if colour is None else palette.index(colour)
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if colour is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    return header + table + bytes(xor) + bytes(mask)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    output, inputs = argv[1], argv[2:]
    images = [parse_xpm(p) for p in inputs]
    # One palette for every size: black first (it also fills the transparent
    # pixels), then the art's colours in order of appearance.
    palette = [(0, 0, 0)]
    for _, _, pixels in images:
        for row in pixels:
            for colour in row:
                if colour is not None and colour not in palette:
                    palette.append(colour)
    if len(palette) > 16:
        sys.exit(f"{len(palette)} colours: a 16-colour icon holds 16 at most")
    palette += [(0, 0, 0)] * (16 - len(palette))

    blobs = [icon_image(w, h, px, palette) for (w, h, px) in images]
    directory = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    entries = b""
    for (w, h, _), blob in zip(images, blobs):
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
    with open(output, "wb") as f:
        f.write(directory + entries + b"".join(blobs))


if __name__ == "__main__":
    main(sys.argv)
