#!/usr/bin/env python3
"""Student's t quantile t(0.975, 39) for quantiles_test.cpp, derived apart
from the code, in 50-digit decimal arithmetic: the closed distribution
function of an odd count ν of degrees,
F(t) = 1/2 + (θ + sin θ·Σ_{j<(ν−1)/2} c_j cos^(2j+1) θ)/π, θ = atan(t/√ν),
c_0 = 1, c_j = c_{j−1}·2j/(2j+1), with sin θ = t/√(ν + t²),
cos θ = √ν/√(ν + t²), atan by its series on a halved argument and π by Machin's formula;
solved by bisection."""

from decimal import Decimal, getcontext

getcontext().prec = 50


def atan(x):
    # Halved until small, atan(x) = 2·atan(x/(1 + √(1 + x²))), then
    # Σ (−1)^k x^(2k+1)/(2k+1).
    if abs(x) > Decimal("0.1"):
        return 2 * atan(x / (1 + (1 + x * x).sqrt()))
    term, total, k = x, Decimal(0), 0
    while abs(term) > Decimal(10) ** -55:
        total += term / (2 * k + 1)
        term *= -x * x
        k += 1
    return total


PI = 16 * atan(Decimal(1) / 5) - 4 * atan(Decimal(1) / 239)


def student_cdf_odd(t, nu):
    root = (nu + t * t).sqrt()
    sin, cos = t / root, Decimal(nu).sqrt() / root
    c, total = Decimal(1), Decimal(0)
    for j in range((nu - 1) // 2):
        if j > 0:
            c *= Decimal(2 * j) / (2 * j + 1)
        total += c * cos ** (2 * j + 1)
    return Decimal(1) / 2 + (atan(t / Decimal(nu).sqrt()) + sin * total) / PI


def student_quantile(p, nu):
    low, high = Decimal(0), Decimal(20)
    for _ in range(170):
        mid = (low + high) / 2
        if student_cdf_odd(mid, nu) < p:
            low = mid
        else:
            high = mid
    return (low + high) / 2


if __name__ == "__main__":
    print(student_quantile(Decimal("0.975"), 39))
