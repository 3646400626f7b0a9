#!/usr/bin/env python3
"""Expected cross-validated values of study_cv_test.cpp, in exact fractions.

q2_cv = 1 - PRESS / sum (y - mean y)^2 with PRESS = sum (y - cv)^2, rmse_cv =
sqrt(PRESS / n), mae_cv = sum |y - cv| / n and r2_cv the squared correlation
of y and cv, each on the input doubles exactly, then rounded to the nearest
double (the root to 3000 bits first). The data: the training rows of
tests/cli/fixtures/cv_study.csv with a cross-validated value, and the same rows
shifted by 1e15 (where sums of doubles lose every digit).

Run:  python3 derive_cv.py
"""
from fractions import Fraction

import derive_exact_values as exact

FIXTURE = {  # expr and the cross-validated values of the training rows that have both
    "cv_RF": ([5.2, 6.1, 4.8, 6.4, 7.0], [5.6, 5.7, 5.3, 6.0, 6.4]),
    "cv_SVM": ([5.2, 6.1, 4.8, 6.4, 7.0, 5.5], [5.9, 5.8, 5.2, 5.7, 6.1, 5.0]),
}
OFFSET = ([1e15 + v for v in (0.25, 1.5, 2.75, 3.0, 4.5)], [1e15 + v for v in (0.5, 1.25, 3.5, 2.5, 4.0)])


def values(y, p):
    y = [Fraction(v) for v in y]
    p = [Fraction(v) for v in p]
    n = len(y)
    my, mp = sum(y) / n, sum(p) / n
    press = sum((a - b) ** 2 for a, b in zip(y, p))
    syy = sum((a - my) ** 2 for a in y)
    spp = sum((b - mp) ** 2 for b in p)
    syp = sum((a - my) * (b - mp) for a, b in zip(y, p))
    return {
        "q2_cv": exact.nearest(1 - press / syy),
        "rmse_cv": exact.nearest(exact.sqrt_fraction(press / n)),
        "mae_cv": exact.nearest(sum(abs(a - b) for a, b in zip(y, p)) / n),
        "r2_cv": exact.nearest(syp * syp / (syy * spp)),
    }


def main():
    for name, (y, p) in list(FIXTURE.items()) + [("offset 1e15", OFFSET)]:
        print(name, {k: exact.hexf(v) for k, v in values(y, p).items()})
        print("   ", {k: repr(v) for k, v in values(y, p).items()})


if __name__ == "__main__":
    main()
