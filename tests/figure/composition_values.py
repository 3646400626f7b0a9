"""The expected legend values of composition_test.cpp, in exact arithmetic.

R² is the squared Pearson correlation, CCC = 2 Sxy / (Sxx + Syy + n (mx - my)²),
RMSE = sqrt(mean squared error); each printed to 4 decimals as the legend does.
"""
from fractions import Fraction as F
import math


def values(expr, calc):
    n = len(expr)
    x = [F(v) for v in expr]
    y = [F(v) for v in calc]
    mx, my = sum(x) / n, sum(y) / n
    sxx = sum((v - mx) ** 2 for v in x)
    syy = sum((v - my) ** 2 for v in y)
    sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
    r2 = sxy * sxy / (sxx * syy)
    ccc = 2 * sxy / (sxx + syy + n * (mx - my) ** 2)
    mse = sum((b - a) ** 2 for a, b in zip(x, y)) / n
    return r2, ccc, mse


for name, expr, calc in [("A on test", [3, 4, 5], [2, 5, 4]), ("B on test", [3, 4, 5], [3.5, 3, 6]),
                         ("A on validation", [7, 8, 9], [8, 7.5, 9.5]), ("A on training", [1, 2, 6], [1.5, 2.5, 7])]:
    r2, ccc, mse = values(expr, calc)
    print(f"{name}: R² = {r2} = {float(r2):.4f}, CCC = {ccc} = {float(ccc):.4f}, "
          f"RMSE = sqrt({mse}) = {math.sqrt(mse):.4f}")
