#!/usr/bin/env python3
"""Checks a --plot PNG against the picture the plot rules give.

Usage: plot_check.py PNG DATA_FILE MARKERS
MARKERS is how many pairs (in file order) have their marker drawn: all of
them for a completed run, 0 when the run failed at the first point.

The picture shows client-area pixels x, y = 48..302. It is built here from
the rules alone: white everywhere; black on the four edges of the square
x, y = 50..300 and on its diagonal (50 + k, 300 - k); for each drawn pair
the 5 x 5 block centred on (u + 50, 300 - v) with
u = trunc((x - min expr) / (max expr - min expr) * 250) and v alike for calc.
The data files used here have whole numbers, so exact fractions give the
same u and v as the extended-precision arithmetic.
"""
import struct
import sys
import zlib
from fractions import Fraction

LEFT = TOP = 48
SIZE = 255
BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def decode_png(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert (depth, colour, interlace) == (8, 2, 0), f"expected 8-bit RGB, not interlaced: {header}"
    raw = zlib.decompress(idat)
    stride, bpp = width * 3, 3
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[3 * x:3 * x + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def read_pairs(path):
    with open(path) as f:
        lines = f.read().splitlines()
    count = int(lines[0].split()[0])
    return [tuple(Fraction(v) for v in line.split()[:2]) for line in lines[1:count + 1]]


def expected_picture(pairs, markers):
    black = set()
    for k in range(251):
        for p in ((50 + k, 50), (50 + k, 300), (50, 50 + k), (300, 50 + k), (50 + k, 300 - k)):
            black.add(p)
    xs, ys = [p[0] for p in pairs], [p[1] for p in pairs]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    for x, y in pairs[:markers]:
        u = int((x - x0) / (x1 - x0) * 250)
        v = int((y - y0) / (y1 - y0) * 250)
        for a in range(-2, 3):
            for b in range(-2, 3):
                black.add((u + 50 + a, 300 - v + b))
    return [[BLACK if (LEFT + x, TOP + y) in black else WHITE for x in range(SIZE)] for y in range(SIZE)]


def main():
    png, data_file, markers = sys.argv[1], sys.argv[2], int(sys.argv[3])
    width, height, rows = decode_png(png)
    if (width, height) != (SIZE, SIZE):
        sys.exit(f"size {width} x {height}, expected {SIZE} x {SIZE}")
    expected = expected_picture(read_pairs(data_file), markers)
    wrong = [(LEFT + x, TOP + y, rows[y][x]) for y in range(SIZE) for x in range(SIZE) if rows[y][x] != expected[y][x]]
    if wrong:
        sys.exit(f"{len(wrong)} pixels differ, first: {wrong[:5]}")
    print(f"ok: {png} matches the plot rules ({markers} markers)")


if __name__ == "__main__":
    main()
