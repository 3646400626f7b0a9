#!/usr/bin/python3
"""xlsx_peer.py FILE EXPR CALC: what a user would write instead of the companion's workbook path: pandas reads
the first sheet with its openpyxl engine, numpy computes R2, CCC, RMSE, MAE, Q2F2, k, k', r0^2 and r'0^2.
Needs Debian's python3-pandas and python3-openpyxl."""
import sys
import numpy as np
import pandas as pd

d = pd.read_excel(sys.argv[1], engine="openpyxl")
y, p = d[sys.argv[2]].to_numpy(float), d[sys.argv[3]].to_numpy(float)
r = np.corrcoef(y, p)[0, 1]
ccc = 2 * np.cov(y, p, bias=True)[0, 1] / (y.var() + p.var() + (y.mean() - p.mean()) ** 2)
e = y - p
k = (y * p).sum() / (p * p).sum()
kp = (y * p).sum() / (y * y).sum()
r02 = 1 - ((y - k * p) ** 2).sum() / ((y - y.mean()) ** 2).sum()
r02p = 1 - ((p - kp * y) ** 2).sum() / ((p - p.mean()) ** 2).sum()
q2f2 = 1 - (e * e).sum() / ((y - y.mean()) ** 2).sum()
print('r2 %.4f ccc %.4f rmse %.4f mae %.4f q2_f2 %.4f k %.4f k_prime %.4f r0_2 %.4f r0_2_prime %.4f' % (
    r * r, ccc, np.sqrt((e * e).mean()), np.abs(e).mean(), q2f2, k, kp, r02, r02p))
