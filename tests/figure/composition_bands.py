"""The expected bands of composition_test.cpp's sets, from numpy and scipy.

Each band is the interval of the mean difference d̄ ± t s / √n, then of the
upper and the lower limit of agreement d̄ ± z s, each ± t s √(1/n + z² / (2 (n − 1))),
with d = calc − expr, s its sample deviation, t Student's quantile on n − 1
degrees of freedom and z the normal one, both at 0.975.
"""
import numpy as np
from scipy import stats

Z = stats.norm.ppf(0.975)


def bands(expr, calc, level=0.95):
    d = np.array(calc, float) - np.array(expr, float)
    n, m, s = len(d), d.mean(), d.std(ddof=1)
    t = stats.t.ppf(0.5 + level / 2, n - 1)
    half = t * s / np.sqrt(n)
    width = t * s * np.sqrt(1 / n + Z * Z / (2 * (n - 1)))
    return [(m - half, m + half), (m + Z * s - width, m + Z * s + width), (m - Z * s - width, m - Z * s + width)]


for name, expr, calc in [("A on test", [3, 4, 5], [2, 5, 4]), ("A on validation", [7, 8, 9], [8, 7.5, 9.5]),
                         ("A on training", [1, 2, 6], [1.5, 2.5, 7])]:
    print(name, ", ".join("{%.10f, %.10f}" % band for band in bands(expr, calc)))
