#!/usr/bin/env python3
# The doubles that table_reader_test.cpp expects of a table's value texts:
# each text's exact rational value rounded once to the nearest double (ties
# to even), by integer arithmetic only. Prints each as a C hex-float literal.
# Run: python3 derive_table_numbers.py
from fractions import Fraction
import re

TEXTS = [
    "6.017402409521869", "4.256986513532937", "0.005449266516149505",
    "4.033590746224048e+22", "1.084824457749329e-30", ".5", "5.", "+7", "-0",
    "1E-400", "-1e-400", "2.4703282292062328e-324", "1.7976931348623158e308",
    "12345678901234567890123456789", "0.1",
    "1234567890123456789012345678901234567890123456789012345678901234",
]


def exact(text):
    m = re.fullmatch(r"([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?", text)
    sign, whole, fraction, exponent = m.groups()
    fraction = fraction or ""
    value = Fraction(int((whole + fraction) or "0")) * Fraction(10) ** (int(exponent or 0) - len(fraction))
    return -value if sign == "-" else value


for text in TEXTS:
    value = exact(text)
    # Python's true division of two integers rounds once, to nearest even
    # (to zero below the subnormals); a negative text keeps its sign at zero.
    double = value.numerator / value.denominator
    if double == 0 and text.startswith("-"):
        double = -0.0
    print(f'{{"{text}", {double.hex()}}},')
