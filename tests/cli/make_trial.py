"""Writes the trial study the page's size and first screen are judged on:
208 compounds, an expr column, three models' predictions and a Set column
(train/test, three in four rows training), from a fixed seed.

Usage: make_trial.py FILE.csv
"""
import random
import sys


def main():
    rng = random.Random(37)
    lines = ["ID,pIC50,pred_RF,pred_SVM,pred_GP,Set"]
    for i in range(208):
        expr = rng.uniform(4.0, 9.0)
        preds = [expr + rng.gauss(0.0, sd) for sd in (0.35, 0.5, 0.7)]
        role = "test" if i % 4 == 3 else "train"
        lines.append("CPD-%03d,%.2f,%s,%s" % (i + 1, expr, ",".join("%.3f" % p for p in preds), role))
    with open(sys.argv[1], "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
