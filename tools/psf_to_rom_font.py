#!/usr/bin/env python3
"""Extract the 8x8 character set for codes 0..127 from a PSF1 console font.

Usage: psf_to_rom_font.py INPUT.psf[.gz] OUTPUT.bin

The output holds 128 glyphs of 8 bytes each (1024 bytes): for every code the
eight rows top to bottom, bit 7 of each byte being the leftmost pixel.  This is
the layout of the PC BIOS 8x8 graphics character table.

Only PSF1 is accepted (magic 36 04, a mode byte, a charsize byte).  The glyph
height must be 8; a trailing Unicode table, if present, is ignored.
"""

import gzip
import sys

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
GLYPH_HEIGHT = 8
GLYPH_COUNT = 128


def read_font_file(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data


def extract_glyphs(data, source_name):
    if len(data) < 4 or data[:2] != PSF1_MAGIC:
        raise ValueError(f"{source_name}: not a PSF1 font (bad magic)")
    mode = data[2]
    charsize = data[3]
    if charsize != GLYPH_HEIGHT:
        raise ValueError(
            f"{source_name}: glyph height is {charsize}, expected {GLYPH_HEIGHT}")
    glyphs_in_file = 512 if mode & PSF1_MODE512 else 256
    needed = 4 + glyphs_in_file * charsize
    if len(data) < needed:
        raise ValueError(
            f"{source_name}: truncated, {len(data)} bytes, need at least {needed}")
    return data[4:4 + GLYPH_COUNT * charsize]


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(f"usage: {argv[0]} INPUT.psf[.gz] OUTPUT.bin\n")
        return 2
    src, dst = argv[1], argv[2]
    try:
        glyphs = extract_glyphs(read_font_file(src), src)
    except (OSError, ValueError) as e:
        sys.stderr.write(f"{e}\n")
        return 1
    assert len(glyphs) == GLYPH_COUNT * GLYPH_HEIGHT
    with open(dst, "wb") as f:
        f.write(glyphs)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
