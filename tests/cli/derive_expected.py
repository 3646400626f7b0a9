#!/usr/bin/env python3
"""Independent derivation of the expected numbers of the statistics tests.

Two columns of a fixture give, from the formulas of the four statistics:
  - the exact values (square roots to 80 digits), rounded half away from zero
    to the 4 decimals of the texts (the transcripts' text goldens, the rows
    and data files of tests/core/stats_test.cpp);
  - the stored doubles of the JSON lines, by replaying the arithmetic with
    every extended-precision result rounded to a 64-bit significand and every
    stored value to a 53-bit one (ties to even), square roots correctly
    rounded.
Run:  python3 derive_expected.py [FIXTURE ...]   (tests/cli/fixtures; pairs1500.txt takes a minute)
      python3 derive_expected.py --core          (the rows and data files of tests/core/stats_test.cpp)
"""
from decimal import Decimal, getcontext
import os
import re
import sys
from fractions import Fraction as F
from math import isqrt

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from exact_rounding import D, E, exponent, round_bits  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core"))
from derive_exact_values import statistics as exact_statistics  # noqa: E402

getcontext().prec = 80


def sqrt64(x):
    a = F(x)
    if a == 0:
        return F(0)
    e = exponent(a) // 2
    scale = F(2) ** (63 - e)  # sqrt(a) * scale has about 64 bits
    square = a * scale * scale
    n = isqrt(square.numerator // square.denominator)
    half = (F(n) + F(1, 2)) ** 2
    if square > half or (square == half and n % 2 == 1):
        n += 1
    return round_bits(F(n) / scale, 64)


def acc(total, x):
    return D(E(total + x))


# ---------------------------------------------------------------- replayed
def r2_terms(A, B):
    """The R2 stage up to its division: DA, DB and the numerator."""
    n = len(A)
    sa = sb = saa = sbb = sab = F(0)
    for a, b in zip(A, B):
        sa, sb = acc(sa, a), acc(sb, b)
        saa, sbb, sab = acc(saa, E(a * a)), acc(sbb, E(b * b)), acc(sab, E(a * b))
    da = E(E(n * saa) - E(sa * sa))
    db = E(E(n * sbb) - E(sb * sb))
    return da, db, E(E(n * sab) - E(sa * sb))


def r2_failure(A, B):
    """The failure of the R2 stage, or None when it completes."""
    da, db, num = r2_terms(A, B)
    product = E(da * db)
    if product < 0:
        return f"DA = {da}, DB = {db}: the root of a negative product, an invalid operation"
    if product == 0:
        what = "0/0, an invalid operation" if num == 0 else "a division by zero"
        return f"DA = {da}, DB = {db}, numerator {num}: {what}"
    return None


def r2_stage(A, B):
    da, db, num = r2_terms(A, B)
    r = D(E(num / sqrt64(E(da * db))))
    return r, D(E(r * r))


def ccc_stage(A, B):
    n = len(A)
    sa = sb = F(0)
    for a, b in zip(A, B):
        sa, sb = acc(sa, a), acc(sb, b)
    ma, mb = D(E(sa / n)), D(E(sb / n))
    sxx = syy = sxy = F(0)
    for a, b in zip(A, B):
        da, db = E(a - ma), E(b - mb)
        sxx, syy, sxy = acc(sxx, E(da * da)), acc(syy, E(db * db)), acc(sxy, E(da * db))
    shift = E(ma - mb)
    return D(E(E(2 * sxy) / E(E(n * E(shift * shift)) + E(sxx + syy))))


def iic_stage(A, B, r):
    sp = sm = F(0)
    cp = cm = 0
    for a, b in zip(A, B):
        d = D(E(b - a))
        if d > 0:
            sp, cp = acc(sp, d), cp + 1
        else:
            sm, cm = acc(sm, -d), cm + 1
    if cp == 0 or cm == 0:
        cp, cm = cp + 1, cm + 1
    mp, mm = D(E(sp / cp)), D(E(sm / cm))
    eps = E(F(1, 10**21))
    if abs(mp) < eps and abs(mm) < eps:
        ratio = F(1)
    else:
        ratio = D(E(mm / mp)) if mp > mm else D(E(mp / mm))
    return D(E(r * ratio))


def rm2_one(P, Q):
    n = len(P)
    sp = sq = F(0)
    for p in P:
        sp = acc(sp, p)
    for q in Q:
        sq = acc(sq, q)
    mp, mq = D(E(sp / n)), D(E(sq / n))
    spq = sqq = F(0)
    for p, q in zip(P, Q):
        spq, sqq = acc(spq, E(p * q)), acc(sqq, E(q * q))
    k = D(E(spq / sqq))
    s1 = s2 = s3 = F(0)
    for p, q in zip(P, Q):
        dq, dp = D(E(q - mq)), D(E(p - mp))
        s1, s2, s3 = acc(s1, E(dq * dp)), acc(s2, E(dq * dq)), acc(s3, E(dp * dp))
    rr = E(s1 / sqrt64(E(s2 * s3)))
    r2 = D(E(rr * rr))
    se = sf = F(0)
    for p, q in zip(P, Q):
        u = D(E(k * q))
        e, f = E(p - u), E(p - mp)
        se, sf = acc(se, E(e * e)), acc(sf, E(f * f))
    r02 = D(E(1 - E(se / sf)))
    return D(E(r2 * E(1 - sqrt64(abs(E(r2 - r02))))))


def rm2_stage(A, B):
    o1, o2 = rm2_one(A, B), rm2_one(B, A)
    return D(E(E(o1 + o2) * F(1, 2))), o1, o2, D(abs(E(o1 - o2)))


# ---------------------------------------------------------------- exact
def root(x):
    """The square root of a non-negative fraction, to 80 digits."""
    return F((Decimal(x.numerator) / Decimal(x.denominator)).sqrt())


def exact(A, B):
    """R2, CCC, the averaged rm2 and IIC as fractions, square roots to 80 digits."""
    n = len(A)
    sa, sb = sum(A, F(0)), sum(B, F(0))
    r = (n * sum(a * b for a, b in zip(A, B)) - sa * sb) / root(
        (n * sum(a * a for a in A) - sa * sa) * (n * sum(b * b for b in B) - sb * sb))
    ma, mb = sa / n, sb / n
    sxx = sum((a - ma) ** 2 for a in A)
    syy = sum((b - mb) ** 2 for b in B)
    ccc = 2 * sum((a - ma) * (b - mb) for a, b in zip(A, B)) / (n * (ma - mb) ** 2 + sxx + syy)
    plus = [b - a for a, b in zip(A, B) if b > a]
    minus = [a - b for a, b in zip(A, B) if b <= a]
    cp, cm = len(plus), len(minus)
    if cp == 0 or cm == 0:
        cp, cm = cp + 1, cm + 1
    mplus, mminus = sum(plus, F(0)) / cp, sum(minus, F(0)) / cm
    iic = r if max(mplus, mminus) < F(1, 10**21) else r * min(mplus, mminus) / max(mplus, mminus)

    def rm2(P, Q):
        k = sum(p * q for p, q in zip(P, Q)) / sum(q * q for q in Q)
        mp = sum(P, F(0)) / n
        r02 = 1 - sum((p - k * q) ** 2 for p, q in zip(P, Q)) / sum((p - mp) ** 2 for p in P)
        return r * r * (1 - root(abs(r * r - r02)))

    return r * r, ccc, (rm2(A, B) + rm2(B, A)) / 2, iic


def exact_r(A, B):
    n = len(A)
    sa, sb = sum(A, F(0)), sum(B, F(0))
    return (n * sum(a * b for a, b in zip(A, B)) - sa * sb) / root(
        (n * sum(a * a for a in A) - sa * sa) * (n * sum(b * b for b in B) - sb * sb))


def number_text(x, decimals=4):
    """The number text: halves away from zero at min(E + D, 9) digits; also the
    distance from the nearest rounding boundary, in kept units."""
    sign = "-" if x < 0 else ""
    x = abs(x)
    e = 0
    while F(10) ** e <= x:
        e += 1
    while e > -40 and F(10) ** (e - 1) > x:
        e -= 1
    kept = min(e + decimals, 9)
    unit = F(10) ** (e - kept)
    scaled = x / unit
    whole = int(scaled)
    frac = scaled - whole
    value = (whole + (1 if frac >= F(1, 2) else 0)) * unit
    if value == 0:
        sign = ""
    q = value * 10**decimals
    assert q.denominator == 1
    digits = str(q.numerator).rjust(decimals + 1, "0")
    return f"{sign}{digits[:-decimals]}.{digits[-decimals:]}", abs(frac - F(1, 2))


def show(name, A, B):
    r2, ccc, rm2, iic = (float(v) for v in exact(A, B))
    print(f"{name}: R2 {r2:.10f}  CCC {ccc:.10f}  IIC {iic:.10f}  <Rm^2> {rm2:.10f}")
    # The JSON line's numbers: each formula's exact value, the nearest double.
    values = exact_statistics([float(a) for a in A], [float(b) for b in B])
    for key in ["r", "r2", "ccc", "iic", "rm2", "rm2_expr_on_calc", "rm2_calc_on_expr", "delta_rm2"]:
        print(f"  {key} = {values.get(key)!r}")


def read_value(text):
    """The reader's conversion of a plain decimal (at most 19 digits, at most
    27 after the point): the digits as an exact integer m, m / 10^k rounded
    to a 64-bit significand, then to a double."""
    sign, whole, point, fraction = re.fullmatch(r"([+-]?)(\d*)(\.?)(\d*)", text).groups()
    digits = (whole + fraction).lstrip("0") or "0"
    assert len(digits) <= 19 and len(fraction) <= 27
    value = D(E(F(int(whole + fraction or "0"), 10 ** len(fraction))))
    return -value if sign == "-" else value


def read_pairs(path):
    """The simple fixtures only: the count first, then one pair per line."""
    with open(path) as f:
        lines = f.read().splitlines()
    count = int(lines[0].split()[0])
    pairs = [line.split()[:2] for line in lines[1:count + 1]]
    return [read_value(a) for a, _ in pairs], [read_value(b) for _, b in pairs]


# ------------------------------------------------ tests/core/stats_test.cpp
# The rows of its table, as the doubles the test stores, and the data files it
# reads (tests/fixtures). Each gets its exact r and four texts, and beside them
# what the raw-sum form of r gives with the arithmetic replayed. With no pairs
# or a constant column the raw form's failure ends the run. On the nearly
# constant columns (the sums stored as doubles: DA of 1e9+1, 1e9+2, 1e9+3
# becomes -36 while exactly 6, and of 1e8+1, 1e8+2, 1e8+3 becomes 0 while the
# numerator does not) and where the raw sums cancel to noise (a large common
# offset), R2 takes the centred r, whose exact value the texts show.
CORE_ROWS = [
    ("ScaleFactor", [(1, 2), (2, 4), (3, 6)]),
    ("BalancedResiduals", [(1, 2), (2, 1), (3, 4), (4, 3)]),
    ("UnbalancedResiduals", [(1, 3), (2, 1), (3, 5), (4, 3)]),
    ("AntiCorrelated", [(1, 4), (2, 2), (3, 1)]),
    ("PerfectlyAntiCorrelated", [(1, 3), (2, 2), (3, 1)]),
    ("IdenticalColumns", [(0.5, 0.5), (1.25, 1.25), (4, 4)]),
    ("TinyOneSidedResiduals", [(1e-21, 2.2e-21), (2e-21, 3.2e-21)]),
    ("EmptyDataSet", []),
    ("ConstantExprColumn", [(2, 1), (2, 2), (2, 4)]),
    ("NearlyConstantExprNegativeDA", [(1e9 + 1, 1), (1e9 + 2, 2), (1e9 + 3, 4)]),
    ("NearlyConstantExprZeroDA", [(1e8 + 1, 1), (1e8 + 2, 2), (1e8 + 3, 4)]),
]
CORE_FILES = ["stats_qsar24.txt", "stats_offset_plain.txt", "stats_offset_shifted.txt", "stats_energies20.txt"]


def show_core(name, A, B):
    failure = r2_failure(A, B) if A else "n = 0: 0/0, an invalid operation"
    if not A or len(set(A)) == 1 or len(set(B)) == 1:
        print(f"{name}: fails in R2: {failure}")
        return
    r = exact_r(A, B)
    r2, ccc, rm2, iic = exact(A, B)
    texts = [number_text(v) for v in (r2, ccc, iic, rm2)]
    print(f"{name}: r = {float(r)!r} ({Decimal(r.numerator) / Decimal(r.denominator):.25f})")
    print("  R2, CCC, IIC, <Rm^2> =", ", ".join(t for t, _ in texts))
    print(f"  smallest distance from a rounding boundary (in kept units): {float(min(m for _, m in texts)):.3g}")
    if failure:
        print(f"  raw-sum r fails: {failure}")
    else:
        raw, _ = r2_stage(A, B)
        ratio = iic / r if r != 0 else F(0)
        print(f"  raw-sum r = {float(raw)!r}, |raw - exact| = {float(abs(raw - r)):.3e};"
              f" raw R2 = {number_text(raw * raw)[0]}, raw IIC = {number_text(raw * ratio)[0]}")


def read_doubles(path):
    """A data file's pairs as the doubles the reader stores."""
    with open(path) as f:
        tokens = f.read().split()
    n = int(tokens[0])
    values = [F(float(t)) for t in tokens[1:1 + 2 * n]]
    return values[0::2], values[1::2]


if __name__ == "__main__":
    tests = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if sys.argv[1:] == ["--core"]:
        for name, pairs in CORE_ROWS:
            show_core(name, [F(float(a)) for a, _ in pairs], [F(float(b)) for _, b in pairs])
        for name in CORE_FILES:
            show_core(name, *read_doubles(os.path.join(tests, "fixtures", name)))
        sys.exit(0)
    for name in sys.argv[1:] or ["scale.txt", "four.txt", "eight.txt", "pairs1500.txt"]:
        show(name, *read_pairs(os.path.join(tests, "cli", "fixtures", name)))
