#!/usr/bin/env python3
"""Independent derivation of what the page says of a study's test set: each
model's ten largest errors (|calc - expr| in exact fractions, largest first,
a tie in the rows' order) with the residual calc - expr rounded to the
nearest double and shown with four decimals (derive_expected.py's
number_text, a true minus), and the models lowest on RMSE (compared as the
exact mean squared errors) and highest on CCC (exact fractions).

Run:  python3 derive_page.py TABLE.csv EXPR MODELS ID SET LABEL
      prints "errors MODEL ID EXPR CALC RESIDUAL" per listed row, then
      "best_rmse MODEL" and "best_ccc MODEL"
"""
import csv
import os
import sys
from fractions import Fraction as F

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from derive_expected import number_text  # noqa: E402


def shortest(x):
    """The shortest text that reads back to the double, as the page writes it (7 for 7.0)."""
    text = repr(x)
    return text[:-2] if text.endswith(".0") else text


def ccc(pairs):
    x = [a for a, _ in pairs]
    y = [b for _, b in pairs]
    n = len(pairs)
    mx, my = sum(x) / n, sum(y) / n
    sxy = sum((a - mx) * (b - my) for a, b in pairs)
    den = sum((a - mx) ** 2 for a in x) + sum((b - my) ** 2 for b in y) + n * (mx - my) ** 2
    return 2 * sxy / den


def main():
    path, expr, models, id_column, set_column, label = sys.argv[1:7]
    with open(path, newline="") as f:
        rows = [r for r in csv.DictReader(f) if r[set_column].strip().lower() == label]
    mse, agreement = {}, {}
    for model in models.split(","):
        listed = [(r[id_column], r[expr], r[model]) for r in rows]
        exact = [(F(float(e)), F(float(c))) for _, e, c in listed]
        order = sorted(range(len(listed)), key=lambda i: (-abs(exact[i][1] - exact[i][0]), i))
        for i in order[:10]:
            residual = number_text(F(float(exact[i][1] - exact[i][0])))[0].replace("-", "\u2212")
            print("errors", model, listed[i][0], shortest(float(listed[i][1])), shortest(float(listed[i][2])), residual)
        mse[model] = sum((c - e) ** 2 for e, c in exact) / len(exact)
        agreement[model] = ccc(exact)
    print("best_rmse", min(mse, key=mse.get))
    print("best_ccc", max(agreement, key=agreement.get))


if __name__ == "__main__":
    main()
