#!/usr/bin/env python3
"""Independent derivation of the expected texts of exact_text_test.cpp.

The data file's reader, replayed with exact fractions: the digits of a value
accumulated as an integer (exact for the first 19 digits, leading zeros
included, then m*10 + d with each step rounded to a 64-bit significand), the
power of ten exact up to 10^27 and squared with 64-bit rounding beyond, one
64-bit rounded product or quotient, then rounding to a double (53 bits, ties
to even). The expected text of a double is the one with the fewest
significant digits that this reader reads back to it (the nearest to it
among equally short ones), plain or with an exponent, whichever is shorter.

Run:  python3 derive_exact_text.py            (prints the table of cases)
"""
import os
import random
import re
import struct
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from exact_rounding import D, E, exponent  # noqa: E402


def power_of_ten(k):
    if k < 28:
        return F(10) ** k
    result, square = F(1), F(10)
    while k > 0:
        if k & 1:
            result = E(result * square)
        k >>= 1
        if k > 0:
            square = E(square * square)
    return result


def reader(text):
    """The double the reader makes of `text`, or None beyond the range."""
    sign, whole, fraction, exp = re.fullmatch(r"([+-]?)(\d*)\.?(\d*)(?:[eE]([+-]?\d+))?", text).groups()
    digits = whole + fraction
    exact, count, value = 0, 0, F(0)
    for c in digits:
        if count < 19:
            exact = exact * 10 + int(c)
            count += 1
            if count == 19:
                value = F(exact)
        else:
            value = E(E(value * 10) + int(c))
    mantissa = F(exact) if count < 19 else value
    if mantissa == 0:
        return -0.0 if sign == "-" else 0.0
    k = int(exp or 0) - len(fraction)
    if k >= 0:
        magnitude = E(mantissa * power_of_ten(k))
    else:
        down = -k
        if down > 4900:
            mantissa, down = E(mantissa / power_of_ten(4900)), down - 4900
        magnitude = E(mantissa / power_of_ten(down))
    stored = D(magnitude)
    if abs(stored) >= F(2) ** 1024:
        return None
    result = float(stored)
    return -result if sign == "-" else result


def text_of(digits, last):
    """digits x 10^last, plain or with an exponent, whichever is shorter."""
    digits = digits.lstrip("0")
    while len(digits) > 1 and digits.endswith("0"):
        digits, last = digits[:-1], last + 1
    n = len(digits)
    if last >= 0:
        plain = digits + "0" * last
    elif n > -last:
        plain = digits[: n + last] + "." + digits[n + last:]
    else:
        plain = "0." + "0" * (-last - n) + digits
    sci = digits[0] + ("." + digits[1:] if n > 1 else "") + "e" + str(last + n - 1)
    return plain if len(plain) <= len(sci) else sci


def exact_text(v):
    if v == 0:
        return "-0" if struct.pack(">d", v)[0] & 0x80 else "0"
    sign = "-" if v < 0 else ""
    a = abs(F(v))
    e = exponent(a)  # 2^e <= a; the decimal exponent follows
    d = len(str(a.numerator // a.denominator)) - 1 if a >= 1 else -len(str(a.denominator // a.numerator))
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
            if reader(text) == v:
                return text
    raise AssertionError(v)


def hex_literal(v):
    return float.hex(v)


if __name__ == "__main__":
    rng = random.Random(17)
    cases = []
    # Doubles whose shortest correctly rounded text this reader rounds to a
    # neighbour: the reader's double rounding at the edge of an interval.
    for scale in (1.0, 1e-3, 1e5, 1e22, 1e-30, 1e40):
        found = 0
        for _ in range(200000):
            v = rng.uniform(1, 10) * scale
            if reader(repr(v)) != v:
                cases.append(v)
                found += 1
                if found == 2:
                    break
    cases += [5.2, 0.1, 1 / 3, 2.0 ** -1074, 1.7976931348623157e308, 123456789.0, 1e-7, -0.0625, 0.0012345678901234567]
    for v in cases:
        print(f'    {{{hex_literal(v)}, "{exact_text(v)}"}},  // repr {v!r} reads as {reader(repr(v))!r}')
