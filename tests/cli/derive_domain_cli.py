#!/usr/bin/env python3
"""Independent check of velmora-stats --residuals on a study table.

From the table alone: leverages with numpy's pinv of the training rows'
descriptors with a column of ones, p' from numpy's matrix_rank, mean
distances to the k nearest training rows by a brute-force loop in
standardised descriptors (a training row leaves itself out, constant
columns left out), D = mu + z*sigma of the pooled training distances,
s = sqrt(sum e^2 / (n - p')) with e = calc - expr, and the domain and
outlier flags. Compares each row of the residuals file: the residual
exactly, leverages within 1e-9, distances and standardised residuals within
1e-12 relative. Prints one line per model: "MODEL ok", or the mismatches.

With --summary TABLE K Z MODEL=COLS ... instead, prints for each model and
set (each test set again on its rows inside the domain) what the JSON lines
hold: n, p', h*, the rows inside, outside and unknown, the test rows outside
and the outliers by line and id. --given TABLE COL P H MODEL does the same
for a column of given leverages with p' = P and h* = H.

Usage: /usr/bin/python3 derive_domain_cli.py TABLE RESIDUALS K Z MODEL=COL,COL ...
"""
import csv
import sys

import numpy as np


def given(table, model, col, p, h_star, limit=3.0):
    train = [r for r in table if r["Set"] == "train"]
    e_train = [float(r[model]) - float(r["y"]) for r in train if r["y"] and r[model]]
    s = np.sqrt(sum(e * e for e in e_train) / (len(e_train) - p))
    rows = {}
    for r in table:
        e = float(r[model]) - float(r["y"]) if r["y"] and r[model] else None
        h = float(r[col]) if r[col] else None
        rows[r["ID"]] = dict(e=e, std=None if e is None else e / s, h=h, inside=None if h is None else h <= h_star,
                             outlier=None if e is None else bool(abs(e / s) > limit))
    return rows, p, h_star, s


def summary(table, model, rows, p, h_star):
    for name, label in [("training", "train"), ("test", "test")]:
        members = [(i + 2, r) for i, r in enumerate(table) if r["Set"] == label]
        sets = [(name, members)]
        if label == "test":
            sets.append(("test (in domain)", [(line, r) for line, r in members if rows[r["ID"]]["inside"]]))
        counts = [(line, r) for line, r in members if r[model]]
        inside = sum(1 for _, r in counts if rows[r["ID"]]["inside"] is True)
        outside = [(line, r["ID"]) for line, r in counts if rows[r["ID"]]["inside"] is False]
        unknown = sum(1 for _, r in counts if rows[r["ID"]]["inside"] is None)
        for set_name, set_rows in sets:
            n = sum(1 for _, r in set_rows if r["y"] and r[model])
            outliers = [(line, r["ID"], round(rows[r["ID"]]["std"], 10)) for line, r in set_rows
                        if rows[r["ID"]]["outlier"]]
            within = set_name.endswith("(in domain)")
            shown = [] if name == "training" or within else outside
            print(model, set_name, n, p, h_star, inside if not within else len([1 for _, r in set_rows if r[model]]),
                  0 if within else len(outside), 0 if within else unknown, shown, outliers)


def expected(table, model, cols, k, z, limit=3.0):
    train = [r for r in table if r["Set"] == "train"]
    full = [r for r in table if all(r[c] != "" for c in cols)]
    x = np.array([[float(r[c]) for c in cols] for r in train if all(r[c] != "" for c in cols)])
    n, d = x.shape
    xt = np.hstack([np.ones((n, 1)), x])
    p = np.linalg.matrix_rank(xt)
    pinv = np.linalg.pinv(xt)
    mean, sd = x.mean(axis=0), x.std(axis=0, ddof=1)
    keep = sd > 0
    zs = (x[:, keep] - mean[keep]) / sd[keep]
    train_ids = [r["ID"] for r in train if all(r[c] != "" for c in cols)]
    out, pooled = {}, []
    for r in full:
        q = np.array([float(r[c]) for c in cols])
        qt = np.concatenate([[1.0], q])
        h = float(np.sum((qt @ pinv) ** 2))
        zq = (q[keep] - mean[keep]) / sd[keep]
        dist = sorted(
            float(np.sqrt(np.sum((zq - zs[j]) ** 2))) for j in range(n) if train_ids[j] != r["ID"]
        )[:k]
        if r["ID"] in train_ids:
            pooled.extend(dist)
        out[r["ID"]] = [h, float(np.mean(dist))]
    big_d = float(np.mean(pooled) + z * np.std(pooled, ddof=1))
    h_star = 3 * p / n
    e_train = [float(r[model]) - float(r["y"]) for r in train if r["y"] and r[model]]
    s = np.sqrt(sum(e * e for e in e_train) / (len(e_train) - p))
    rows = {"p": p, "h_star": h_star}
    for r in table:
        e = float(r[model]) - float(r["y"]) if r["y"] and r[model] else None
        h, dbar = out.get(r["ID"], (None, None))
        inside = None if h is None else bool(h <= h_star and dbar <= big_d)
        rows[r["ID"]] = dict(e=e, std=None if e is None else e / s, h=h, d=dbar, inside=inside,
                             outlier=None if e is None else bool(abs(e / s) > limit))
    return rows


def close(text, value, tol, relative):
    if value is None:
        return text == ""
    got = float(text)
    return abs(got - value) <= (tol * abs(value) if relative else tol)


def flag(text, value):
    return text == ("" if value is None else "true" if value else "false")


def main():
    if sys.argv[1] == "--summary":
        table = list(csv.DictReader(open(sys.argv[2], newline="")))
        for pair in sys.argv[5:]:
            model, cols = pair.split("=")
            rows = expected(table, model, cols.split(","), int(sys.argv[3]), float(sys.argv[4]))
            summary(table, model, rows, int(rows["p"]), rows["h_star"])
        return
    if sys.argv[1] == "--given":
        table = list(csv.DictReader(open(sys.argv[2], newline="")))
        rows, p, h_star, s = given(table, sys.argv[6], sys.argv[3], int(sys.argv[4]), float(sys.argv[5]))
        summary(table, sys.argv[6], rows, p, h_star)
        print("s", round(float(s), 12))
        return
    table = list(csv.DictReader(open(sys.argv[1], newline="")))
    delimiter = "\t" if sys.argv[2].endswith(".tsv") else ","
    written = list(csv.DictReader(open(sys.argv[2], newline=""), delimiter=delimiter))
    k, z = int(sys.argv[3]), float(sys.argv[4])
    for pair in sys.argv[5:]:
        model, cols = pair.split("=")
        want = expected(table, model, cols.split(","), k, z)
        got = [w for w in written if w["model"] == model]
        problems = []
        if len(got) != len(table):
            problems.append(f"{len(got)} rows")
        for w in got:
            x = want[w["id"]]
            checks = [
                ("residual", w["residual"] == ("" if x["e"] is None else repr(x["e"]))),
                ("std_residual", close(w["std_residual"], x["std"], 1e-12, True)),
                ("leverage", close(w["leverage"], x["h"], 1e-9, False)),
                ("distance", close(w["distance"], x["d"], 1e-12, True)),
                ("in_domain", flag(w["in_domain"], x["inside"])),
                ("outlier", flag(w["outlier"], x["outlier"])),
            ]
            problems += [f"{w['id']} {name} {w[name]}" for name, good in checks if not good]
        print(model, "ok" if not problems else " ".join(problems))


main()
