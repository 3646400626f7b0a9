#!/usr/bin/env python3
"""Exact R2 of the settled-texts test's boundary set, in fractions of its
doubles: it lies just below 0.88235, so its text is 0.8823, while the
window's raw-sum r (within 1e-9 of the exact r) shows 0.8824."""
from fractions import Fraction as F

expr = [3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007]
calc = [2997.0000673009399, 3001.084052735398, 3002.7048575146764,
        3001.8993916915965, 3004.390362305347, 3004.2304677281686,
        3005.3710734089223, 3007.6592737654755]
x = [F(v) for v in expr]
y = [F(v) for v in calc]
n = len(x)
sx, sy = sum(x), sum(y)
num = n * sum(a * b for a, b in zip(x, y)) - sx * sy
a = n * sum(v * v for v in x) - sx * sx
b = n * sum(v * v for v in y) - sy * sy
r2 = num * num / (a * b)
print("r2 =", float(r2), " 0.88235 - r2 =", float(F(88235, 100000) - r2))
assert F(88235, 100000) - 2 * F(1, 10**9) < r2 < F(88235, 100000)
