#!/usr/bin/env python3
"""Compares the plot region of a window screenshot with the picture the plot's
rules give for a data file.

usage: plot_picture.py DATA_FILE SCREENSHOT.ppm [EXPECTED_OUT.ppm]

The expected picture is built here from the rules alone: a white background,
the square x, y = 50..300 white, its four edges and the diagonal
(50 + k, 300 - k) black, and for each pair the 5 x 5 black block centred on
(u + 50, 300 - v), with u = trunc((x - min) / (max - min) * 250) over the
expr column and v likewise over the calc column. The units are computed with
exact fractions of the stored doubles; a value within 1e-9 of the next
integer is refused, so extended-precision rounding cannot change the result.
Compares x, y = 48..302 of the client area; exits 0 when every pixel matches.
"""
import math
import sys
from fractions import Fraction

REGION = range(48, 303)
WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def read_pairs(path):
    lines = open(path, encoding="ascii").read().splitlines()
    count = int(lines[0].split()[0])
    pairs = [tuple(Fraction(float(v)) for v in line.split()[:2]) for line in lines[1:1 + count]]
    assert len(pairs) == count, "the data file holds fewer pairs than it announces"
    return pairs


def unit(value, low, high):
    scaled = (value - low) / (high - low) * 250
    whole = math.trunc(scaled)
    if scaled != whole and whole + 1 - scaled < Fraction(1, 10**9):
        sys.exit(f"unit {float(scaled)} too close to an integer for an exact comparison")
    return whole


def expected_picture(pairs):
    picture = {(x, y): WHITE for x in REGION for y in REGION}

    def fill(left, top, right, bottom):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                picture[(x, y)] = BLACK

    fill(50, 50, 50, 300)
    fill(300, 50, 300, 300)
    fill(50, 50, 300, 50)
    fill(50, 300, 300, 300)
    for k in range(251):
        picture[(50 + k, 300 - k)] = BLACK
    xs = [p[0] for p in pairs]
    ys = [p[1] for p in pairs]
    for x, y in pairs:
        u, v = unit(x, min(xs), max(xs)), unit(y, min(ys), max(ys))
        fill(u + 48, 298 - v, u + 52, 302 - v)
    return picture


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit binary PPM"
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])


def write_ppm(path, picture):
    size = len(REGION)
    with open(path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (size, size))
        for y in REGION:
            for x in REGION:
                out.write(bytes(picture[(x, y)]))


def main():
    pairs = read_pairs(sys.argv[1])
    expected = expected_picture(pairs)
    if len(sys.argv) > 3:
        write_ppm(sys.argv[3], expected)
    width, height, pixel = read_ppm(sys.argv[2])
    if width <= REGION[-1] or height <= REGION[-1]:
        sys.exit(f"screenshot {width}x{height} does not hold the plot region")
    wrong = [(x, y) for y in REGION for x in REGION if pixel(x, y) != expected[(x, y)]]
    if wrong:
        shown = ", ".join(f"({x},{y})={pixel(x, y)} not {expected[(x, y)]}" for x, y in wrong[:5])
        sys.exit(f"{len(wrong)} pixels differ: {shown}")
    print(f"plot region matches: {len(pairs)} markers")


if __name__ == "__main__":
    main()
