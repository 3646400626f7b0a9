"""Rounding of exact fractions to the machine's formats, for the scripts that
derive expected values: a p-bit significand, ties to even, with a fixed
quantum below the smallest normal exponent (gradual underflow).

Imported by tests/core/derive_exact_text.py and tests/cli/derive_expected.py.
"""
from fractions import Fraction as F


def exponent(a):
    """e with 2**e <= a < 2**(e+1), a > 0."""
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while F(2) ** e > a:
        e -= 1
    while F(2) ** (e + 1) <= a:
        e += 1
    return e


def round_bits(x, p, min_exp=None):
    """x rounded to a p-bit significand, ties to even; below 2**min_exp the
    quantum stays that of 2**min_exp."""
    if x == 0:
        return F(0)
    sign = -1 if x < 0 else 1
    a = abs(F(x))
    e = exponent(a)
    if min_exp is not None:
        e = max(e, min_exp)  # subnormals: a fixed quantum
    scale = F(2) ** (p - 1 - e)
    m = a * scale
    n = m.numerator // m.denominator
    rest = m - n
    if rest > F(1, 2) or (rest == F(1, 2) and n % 2 == 1):
        n += 1
    return sign * F(n) / scale


def E(x):
    """An extended-precision (x87 80-bit) result."""
    return round_bits(x, 64, -16382)


def D(x):
    """A value stored as a double."""
    return round_bits(x, 53, -1022)
