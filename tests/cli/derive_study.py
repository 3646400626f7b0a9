#!/usr/bin/env python3
"""Independent derivation of the study table of fixtures/study.csv.

The rows are grouped by their Set label as the labels' roles say (case and
blanks ignored; training labels train, training, tr, calibration, cal form
one set, each test label a set of its own, in the order first seen); each
model is taken on each set without its rows that miss a value. The
statistics are their formulas' exact values on the doubles
(derive_exact_values.py), rounded to the nearest double, and shown with
four decimals, halves away from zero (derive_expected.py's number_text).

Run:  python3 derive_study.py          (prints the expected text table)
      python3 derive_study.py --json   (prints model, set, n and the JSON numbers, one line each)
"""
import csv
import math
import os
import sys
from fractions import Fraction as F

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "core"))
from derive_exact_values import statistics  # noqa: E402
from derive_expected import number_text  # noqa: E402

TRAINING = {"train", "training", "tr", "calibration", "cal"}
TEST = {"test", "testing", "ts", "external", "ext", "prediction", "pred", "validation", "val"}


def cells(path, expr, models, set_column):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    sets = {"training": []}
    order = ["training"]
    for row in rows:
        label = row[set_column].strip().lower()
        name = "training" if label in TRAINING else label
        assert name == "training" or label in TEST, label
        if name not in sets:
            sets[name] = []
            order.append(name)
        sets[name].append(row)
    out = []
    for model in models:
        for name in order:
            pairs = [(float(r[expr]), float(r[model])) for r in sets[name]
                     if r[expr] not in ("", "NA") and r[model] not in ("", "NA")]
            values = statistics([a for a, _ in pairs], [b for _, b in pairs]) if pairs else {}
            out.append((model, name, len(pairs), values))
    return out


def text(value):
    return "n/a" if value is None else number_text(F(value))[0]


def table(results):
    rows = [[""] + [f"{m} / {s}" for m, s, _, _ in results], ["n"] + [str(n) for _, _, n, _ in results]]
    for label, key in [("R2", "r2"), ("CCC", "ccc"), ("IIC", "iic"), ("<Rm^2>", "rm2")]:
        rows.append([label] + [text(v.get(key)) for _, _, _, v in results])
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for r in rows:
        line = r[0].ljust(widths[0]) + "".join("  " + r[i].rjust(widths[i]) for i in range(1, len(r)))
        print(line.rstrip())


if __name__ == "__main__":
    results = cells(os.path.join(here, "fixtures", "study.csv"), "pIC50", ["pred_RF", "pred_SVM"], "Set")
    if sys.argv[1:] == ["--json"]:
        for model, name, n, v in results:
            nums = " ".join(repr(v.get(k)) for k in ["r", "r2", "ccc", "iic", "rm2", "delta_rm2"])
            print(f"{model} {name} {n} {nums}")
    else:
        table(results)
