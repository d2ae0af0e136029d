#!/usr/bin/env python3
"""Writes a 32 x 32 icon (a green ring on a dark square) for the dialogs' tests:
    make_test_icon.py OUT.ico
"""
import struct
import sys

SIZE = 32


def pixel(x, y):
    """BGRA of one pixel, y from the top."""
    cx = cy = (SIZE - 1) / 2
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if 8 ** 2 <= d2 <= 12 ** 2 or (x >= 20 and y >= 20 and abs(x - y) <= 1):
        return (0x40, 0xC0, 0x30, 0xFF)
    if 1 <= x <= SIZE - 2 and 1 <= y <= SIZE - 2:
        return (0x50, 0x30, 0x20, 0xFF)
    return (0, 0, 0, 0)


def main(out):
    rows = b"".join(bytes(b for x in range(SIZE) for b in pixel(x, y)) for y in reversed(range(SIZE)))
    mask = bytes(4 * SIZE)  # every pixel drawn; the alpha channel does the rest
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = header + rows + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    with open(out, "wb") as f:
        f.write(directory + image)


if __name__ == "__main__":
    main(sys.argv[1])
