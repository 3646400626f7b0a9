#!/usr/bin/env python3
"""Independent derivation of what --save-as-exact writes to a CSV or TSV table.

Each value's text is the one with the fewest significant digits that reads
back to the double both under the data file's reader (replayed with exact
fractions in tests/core/derive_exact_text.py) and under correct rounding
(Python's float), the nearest among equally short ones, plain or with an
exponent, whichever is shorter.

Run:  python3 derive_exact_table.py IN.csv DELIMITER   (prints the table)
      python3 derive_exact_table.py --cases            (prints fixture rows)
"""
import os
import random
import struct
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from derive_exact_text import exact_text, reader, text_of  # noqa: E402


def bits(v):
    return struct.pack(">d", v)


def table_text(v):
    if v == 0:
        return "-0" if bits(v)[0] & 0x80 else "0"
    sign = "-" if v < 0 else ""
    a = abs(F(v))
    d = 0
    while F(10) ** d > a:
        d -= 1
    while F(10) ** (d + 1) <= a:
        d += 1
    for p in range(1, 21):
        last = d - p + 1
        q = a / F(10) ** last
        near = q.numerator // q.denominator
        if q - near > F(1, 2) or (q - near == F(1, 2) and near % 2 == 1):
            near += 1
        for m in sorted({near - 1, near, near + 1}, key=lambda m: abs(F(m) * F(10) ** last - a)):
            if m <= 0:
                continue
            text = sign + text_of(str(m), last)
            if reader(text) == v and bits(float(text)) == bits(v):
                return text
    raise AssertionError(v)


if __name__ == "__main__":
    if sys.argv[1] == "--cases":
        # Doubles whose shortest text for the data file's reader another tool
        # reads as a neighbour, and doubles whose shortest correctly rounded
        # text the data file's reader rounds to a neighbour.
        rng = random.Random(24)
        found = {"reader": 0, "rounding": 0}
        for scale in (1.0, 1e-3, 1e5, 1e22, 1e-30, 1e40):
            kinds = {"reader": 0, "rounding": 0}
            for _ in range(400000):
                v = rng.uniform(1, 10) * scale
                if reader(repr(v)) == v:
                    continue
                kind = "rounding" if float(exact_text(v)) != v else "reader"
                if kinds[kind] < 1:
                    kinds[kind] += 1
                    print(f"{repr(v)},{exact_text(v)}")
                if min(kinds.values()) >= 1:
                    break
        sys.exit(0)
    path, delimiter = sys.argv[1], sys.argv[2]
    with open(path) as f:
        rows = [line.rstrip("\n").split(",") for line in f]
    out = [delimiter.join(rows[0])]
    for row in rows[1:]:
        out.append(delimiter.join(table_text(float(x)) for x in row))
    sys.stdout.write("\n".join(out) + "\n")
