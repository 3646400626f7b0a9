#!/usr/bin/env python3
"""Independent derivation of the expected values of exact_values_test.cpp.

Every statistic is evaluated on the input doubles with exact fractions,
literally as its formula reads (means, deviations about them, the slope
through the origin and its residuals), and only a square root is
approximated, to far more bits than a double holds; the result is then
rounded to the nearest double. The exact sums are rounded the same way.

Run:  python3 derive_exact_values.py > exact_values.inc
"""
import math
import random
from fractions import Fraction as F


def hexf(x):
    if math.isinf(x):
        return "kInf" if x > 0 else "-kInf"
    return float.hex(x)


def sqrt_fraction(q, bits=3000):
    """sqrt(q) for q >= 0, within 2^-bits of it relative."""
    if q == 0:
        return F(0)
    # sqrt(q) * 2^k = sqrt(q * 4^k), floor'd to an integer of >= bits bits.
    k = bits - (q.numerator.bit_length() - q.denominator.bit_length()) // 2 + 2
    if k >= 0:
        root = math.isqrt(q.numerator * 4**k // q.denominator)
    else:
        root = math.isqrt(q.numerator // (q.denominator * 4 ** (-k)))
    return F(root) / F(2) ** k


def nearest(q):
    """The double nearest to the fraction q (Python rounds int / int correctly)."""
    try:
        return q.numerator / q.denominator
    except OverflowError:
        return math.inf if q > 0 else -math.inf


def statistics(expr, calc):
    x = [F(v) for v in expr]
    y = [F(v) for v in calc]
    n = len(x)
    mx, my = sum(x) / n, sum(y) / n
    sxx = sum((a - mx) ** 2 for a in x)
    syy = sum((b - my) ** 2 for b in y)
    sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
    out = {}
    den = sxx + syy + n * (mx - my) ** 2
    out["ccc"] = None if den == 0 else 2 * sxy / den
    if sxx == 0 or syy == 0:
        return {k: (None if v is None else nearest(v)) for k, v in out.items()}
    r2 = sxy * sxy / (sxx * syy)
    r = sqrt_fraction(r2) * (1 if sxy >= 0 else -1)
    out["r"], out["r2"] = r, r2

    def rm2(p, q, spp):
        k = sum(a * b for a, b in zip(p, q)) / sum(b * b for b in q)
        se = sum((a - k * b) ** 2 for a, b in zip(p, q))
        r02 = 1 - se / spp
        return r2 * (1 - sqrt_fraction(abs(r2 - r02)))

    out["rm2_expr_on_calc"] = rm2(x, y, sxx)
    out["rm2_calc_on_expr"] = rm2(y, x, syy)
    out["rm2"] = (out["rm2_expr_on_calc"] + out["rm2_calc_on_expr"]) / 2
    out["delta_rm2"] = abs(out["rm2_expr_on_calc"] - out["rm2_calc_on_expr"])
    out["iic"] = iic(x, y, r)
    return {k: nearest(v) for k, v in out.items()}


def iic(x, y, r):
    """The window's IIC rule on exact residuals y - x: positive ones on the
    plus side, the others (zero included) on the minus side; an empty side
    counts one more on both; both means below 1e-21 (as an 80-bit constant)
    give a balance of 1."""
    plus = [b - a for a, b in zip(x, y) if b - a > 0]
    minus = [a - b for a, b in zip(x, y) if not b - a > 0]
    cp, cm = len(plus), len(minus)
    if cp == 0 or cm == 0:
        cp, cm = cp + 1, cm + 1
    mp, mm = sum(plus, F(0)) / cp, sum(minus, F(0)) / cm
    eps = EPSILON_80
    if abs(mp) < eps and abs(mm) < eps:
        balance = F(1)
    else:
        balance = mm / mp if mp > mm else mp / mm
    return r * balance


def nearest_80(q):
    """The 80-bit extended value (64-bit mantissa) nearest to q > 0."""
    e = q.numerator.bit_length() - q.denominator.bit_length()
    while F(2) ** e > q:
        e -= 1
    while F(2) ** (e + 1) <= q:
        e += 1
    scaled = q / F(2) ** (e - 63)
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > F(1, 2) or (rest == F(1, 2) and m % 2 == 1):
        m += 1
    return F(m) * F(2) ** (e - 63)


EPSILON_80 = nearest_80(F(1, 10**21))


FIELDS = ["r", "r2", "ccc", "rm2_expr_on_calc", "rm2_calc_on_expr", "rm2", "iic", "delta_rm2"]


def data_sets():
    rng = random.Random(24)
    sets = [
        # A large offset on small differences: CCC 0.8 as without it.
        ("offset 1e16", [1e16, 1e16 + 4, 1e16 + 8], [1e16 + 2, 1e16 + 4, 1e16 + 6]),
        ("offset 1e15 quarters",
         [1e15 + v for v in (8.75, 6.5, 8.5, 3, 8.5, 6.75)],
         [1e15 + v for v in (7.25, 6.5, 7, 3, 7.75, 5.5)]),
        ("no offset", [0.0, 4.0, 8.0], [2.0, 4.0, 6.0]),
        ("one column constant", [1.0, 2.0, 3.0], [5.0, 5.0, 5.0]),
        ("subnormal", [5e-324 * k for k in (1, 3, 4, 9)], [5e-324 * k for k in (2, 2, 5, 8)]),
        ("beyond the double range when squared", [1e300, -2e300, 3e300, 1.5e300], [2e300, -1e300, 2.5e300, 1e300]),
        ("near-constant", [1 + k * 2.0**-52 for k in (0, 1, 1, 2, 3)], [1 + k * 2.0**-52 for k in (1, 0, 2, 2, 4)]),
        ("negative correlation", [1.0, 2.0, 3.0, 4.0], [4.5, 3.0, 2.5, 0.5]),
    ]
    for offset in (0.0, 2500.0, 1e8, 1e12, 1e15):
        for scale in (1.0, 1e-3):
            x = [offset + scale * rng.uniform(-5, 5) for _ in range(12)]
            y = [a + scale * rng.uniform(-2, 2) for a in x]
            sets.append((f"offset {offset:g} spread {scale:g}", x, y))
    for magnitude in (1e-300, 1e-160, 1e-100, 1e100, 1e160, 1e300):
        x = [magnitude * rng.uniform(0.1, 1.5) for _ in range(9)]
        y = [a * rng.uniform(0.8, 1.2) for a in x]
        sets.append((f"magnitude {magnitude:g}", x, y))
    # Near-constant columns at an offset: a few ulps apart.
    base = 123456.789
    x = [base + rng.randint(0, 6) * math.ulp(base) for _ in range(10)]
    y = [base + rng.randint(0, 6) * math.ulp(base) for _ in range(10)]
    sets.append(("a few ulps apart", x, y))
    # Many pairs, mixed signs.
    x = [rng.gauss(0, 1e3) for _ in range(400)]
    y = [a * 0.7 + rng.gauss(0, 3e2) for a in x]
    sets.append(("400 pairs", x, y))
    return sets


def sum_cases():
    a = 1 + 2.0**-30
    return [
        ("beyond the range midway", [1e308, 1e308, -1e308], [], 1e308),
        ("a tiny value between cancelling ones", [1.0, 1e-300, -1.0], [], None),
        ("ten tenths", [0.1] * 10, [], None),
        ("subnormal product", [], [(1e-160, 1e-160)], None),
        ("products below the smallest double cancel exactly", [], [(5e-324, 5e-324), (-5e-324, 5e-324), (3.0, 0.5)], None),
        ("huge products cancel", [], [(1e200, 1e200), (-1e200, 1e200), (3.0, 5.0)], None),
        ("the low part of a square", [-1.0, -(2.0**-29)], [(a, a)], None),
        ("beyond the range", [], [(1e300, 1e300)], None),
        ("negative beyond the range", [], [(-1e300, 1e300), (1e300, 1e300), (-1e300, 1e300)], None),
        ("ties to even", [1.0, 2.0**-53], [], None),
        ("just above a tie", [1.0, 2.0**-53, 2.0**-1074], [], None),
        ("mixed signs and magnitudes", [1e16, 1.0, -1e16, 0.5, 3e-320], [(1.1, 2.2), (-1e-200, 1e-150), (7e150, -3e150), (7e150, 3e150)], None),
        ("zero factors", [0.0, -0.0], [(0.0, 1e300), (-0.0, 5e-324), (2.0, 3.0)], None),
    ]


def main():
    print("// Generated by derive_exact_values.py (exact fractions); do not edit.")
    print("// Sums: name, values, products, the nearest double to the exact sum.")
    print("const TSumCase kSumCases[] = {")
    for name, values, products, _ in sum_cases():
        exact = sum((F(v) for v in values), F(0)) + sum((F(p) * F(q) for p, q in products), F(0))
        vs = ", ".join(hexf(v) for v in values)
        ps = ", ".join(f"{{{hexf(p)}, {hexf(q)}}}" for p, q in products)
        print(f'    {{"{name}", {{{vs}}}, {{{ps}}}, {hexf(nearest(exact))}}},')
    print("};")
    print("// Statistics: name, expr, calc, then " + ", ".join(FIELDS) + " (kNone where undefined).")
    print("const TStatCase kStatCases[] = {")
    for name, x, y in data_sets():
        s = statistics(x, y)
        xs = ", ".join(hexf(v) for v in x)
        ys = ", ".join(hexf(v) for v in y)
        es = ", ".join("kNone" if s.get(k) is None else hexf(s[k]) for k in FIELDS)
        print(f'    {{"{name}", {{{xs}}}, {{{ys}}}, {{{es}}}}},')
    print("};")
    print("// Statistics of the long set (LongSet in the test, every value exact): " + ", ".join(FIELDS) + ".")
    x, y = long_set()
    s = statistics(x, y)
    print("const double kLongSetExpected[] = {" + ", ".join(hexf(s[k]) for k in FIELDS) + "};")


def long_set():
    """Enough pairs for the sums' two halves to run side by side; every value
    is an exact double, so the test builds the same ones."""
    x = [1e9 + i * 0.25 for i in range(70001)]
    y = [a + ((i * 7919) % 13) * 0.125 - 0.75 for i, a in enumerate(x)]
    return x, y


if __name__ == "__main__":
    main()
