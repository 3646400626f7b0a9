#!/usr/bin/env python3
"""Independent derivation of the expected numbers in tests/cli/fixtures.

Two columns of a fixture give, from the formulas of the four statistics:
  - the exact rational values, rounded half away from zero to the 4 decimals
    of the transcripts (text goldens);
  - the stored doubles of the JSON lines, by replaying the arithmetic with
    every extended-precision result rounded to a 64-bit significand and every
    stored value to a 53-bit one (ties to even), square roots correctly
    rounded.
Run:  python3 derive_expected.py [FIXTURE ...]   (pairs1500.txt takes a minute)
"""
from fractions import Fraction as F
from math import isqrt


def exponent(a):
    """e with 2**e <= a < 2**(e+1), a > 0."""
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while F(2) ** e > a:
        e -= 1
    while F(2) ** (e + 1) <= a:
        e += 1
    return e


def round_bits(x, p):
    if x == 0:
        return F(0)
    sign = -1 if x < 0 else 1
    a = abs(F(x))
    scale = F(2) ** (p - 1 - exponent(a))
    m = a * scale
    n = m.numerator // m.denominator
    rest = m - n
    if rest > F(1, 2) or (rest == F(1, 2) and n % 2 == 1):
        n += 1
    return sign * F(n) / scale


def E(x):  # an extended-precision result
    return round_bits(F(x), 64)


def D(x):  # a value stored as a double
    return round_bits(F(x), 53)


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
def r2_stage(A, B):
    n = len(A)
    sa = sb = saa = sbb = sab = F(0)
    for a, b in zip(A, B):
        sa, sb = acc(sa, a), acc(sb, b)
        saa, sbb, sab = acc(saa, E(a * a)), acc(sbb, E(b * b)), acc(sab, E(a * b))
    da = E(E(n * saa) - E(sa * sa))
    db = E(E(n * sbb) - E(sb * sb))
    r = D(E(E(E(n * sab) - E(sa * sb)) / sqrt64(E(da * db))))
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
def exact(A, B):
    n = len(A)
    ma, mb = F(sum(A), n), F(sum(B), n)
    sxx = sum((a - ma) ** 2 for a in A)
    syy = sum((b - mb) ** 2 for b in B)
    sxy = sum((a - ma) * (b - mb) for a, b in zip(A, B))
    r2 = sxy * sxy / (sxx * syy)  # r² is rational; r has the sign of sxy
    ccc = 2 * sxy / (n * (ma - mb) ** 2 + sxx + syy)
    plus = [b - a for a, b in zip(A, B) if b - a > 0]
    minus = [a - b for a, b in zip(A, B) if b - a <= 0]
    cp, cm = len(plus), len(minus)
    if cp == 0 or cm == 0:
        cp, cm = cp + 1, cm + 1
    mplus, mminus = F(sum(plus), cp), F(sum(minus), cm)
    ratio = min(mplus, mminus) / max(mplus, mminus)

    def rm2(P, Q):
        k = F(sum(p * q for p, q in zip(P, Q)), sum(q * q for q in Q))
        mp = F(sum(P), n)
        r02 = 1 - sum((p - k * q) ** 2 for p, q in zip(P, Q)) / sum((p - mp) ** 2 for p in P)
        return float(r2) * (1 - float(abs(r2 - r02)) ** 0.5)

    iic = (float(r2) ** 0.5) * (1 if sxy >= 0 else -1) * float(ratio)
    return float(r2), float(ccc), iic, (rm2(A, B) + rm2(B, A)) / 2


def show(name, A, B):
    r2, ccc, iic, rm2 = exact(A, B)
    print(f"{name}: R2 {r2:.10f}  CCC {ccc:.10f}  IIC {iic:.10f}  <Rm^2> {rm2:.10f}")
    r, r2d = r2_stage(A, B)
    cccd = ccc_stage(A, B)
    iicd = iic_stage(A, B, r)
    mean, o1, o2, delta = rm2_stage(A, B)
    for key, value in [("r", r), ("r2", r2d), ("ccc", cccd), ("iic", iicd), ("rm2", mean),
                       ("rm2_expr_on_calc", o1), ("rm2_calc_on_expr", o2), ("delta_rm2", delta)]:
        print(f"  {key} = {float(value)!r}")


def read_pairs(path):
    """The simple fixtures only: the count first, then one pair per line."""
    with open(path) as f:
        lines = f.read().splitlines()
    count = int(lines[0].split()[0])
    pairs = [line.split()[:2] for line in lines[1:count + 1]]
    return [F(a) for a, _ in pairs], [F(b) for _, b in pairs]


if __name__ == "__main__":
    import os
    import sys
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
    for name in sys.argv[1:] or ["scale.txt", "four.txt", "pairs1500.txt"]:
        show(name, *read_pairs(os.path.join(here, name)))
