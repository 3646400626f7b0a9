#!/usr/bin/env python3
"""Independent derivation of the expected values where the window's CCC and
rm2 are checked against their exact values (tests/core/stats_test.cpp,
analysis_test.cpp, fast_stats_test.cpp).

For each data set: what the window's rule gives (its arithmetic replayed by
tests/cli/derive_expected.py, every extended result rounded to 64 bits and
every stored value to 53, with gradual underflow), the exact values as the
doubles nearest to them (tests/core/derive_exact_values.py, exact fractions),
whether the rule lies more than 1e-9 (relative above 1) from the exact value,
the value the stage keeps and its 4-decimal text, and the averaged rm2 as the
window takes it: the two kept orientations added in extended precision,
halved and stored.
Run:  python3 tests/core/derive_checked_stats.py
"""
import os
import sys
from fractions import Fraction as F

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "cli"))
sys.path.insert(0, HERE)
from exact_rounding import D, E  # noqa: E402
from derive_exact_values import statistics  # noqa: E402
import derive_expected as rule  # noqa: E402


def scaled(pairs, power):
    return [a * 2.0**power for a, _ in pairs], [b * 2.0**power for _, b in pairs]


SIX = [(1.13, 1.41), (2.47, 2.12), (3.02, 3.37), (4.61, 4.29), (5.38, 5.86), (6.95, 6.48)]
SETS = [
    ("offset 1e16", [1e16, 1e16 + 4, 1e16 + 8], [1e16 + 2, 1e16 + 4, 1e16 + 6]),
    ("offset 1e15 quarters",
     [1e15 + v for v in (8.75, 6.5, 8.5, 3, 8.5, 6.75)],
     [1e15 + v for v in (7.25, 6.5, 7, 3, 7.75, 5.5)]),
    ("six pairs", *scaled(SIX, 0)),
    ("six pairs times 2^-533 (near 3.6e-161)", *scaled(SIX, -533)),
    ("six pairs times 2^-540 (near 2.8e-163)", *scaled(SIX, -540)),
    # tests/cli/fixtures/tiny.txt: the six pairs as texts times 1e-161.
    ("six pairs read as 1.13e-161 and so on",
     [float(f"{a}e-161") for a, _ in SIX], [float(f"{b}e-161") for _, b in SIX]),
]


def kept(value, exact):
    if value is None:
        return None, "fails"
    off = abs(value - F(exact)) > F(1, 10**9) * max(1, abs(F(exact)))
    return (exact if off else float(value)), ("exact" if off else "rule")


def rule_or_none(step):
    try:
        return step()
    except (ZeroDivisionError, ValueError):
        return None


def main():
    for name, x, y in SETS:
        A, B = [F(v) for v in x], [F(v) for v in y]
        exact = statistics(x, y)
        print(f"{name}:")
        ccc_rule = rule_or_none(lambda: rule.ccc_stage(A, B))
        ccc, how = kept(ccc_rule, exact["ccc"])
        rule_text = "fails" if ccc_rule is None else rule.number_text(ccc_rule)[0]
        print(f"  CCC  rule {rule_text}  exact {exact['ccc'].hex()}  kept ({how}) {rule.number_text(F(ccc))[0]}")
        o1_rule = rule_or_none(lambda: rule.rm2_one(A, B))
        o2_rule = rule_or_none(lambda: rule.rm2_one(B, A))
        o1, how1 = kept(o1_rule, exact["rm2_expr_on_calc"])
        o2, how2 = kept(o2_rule, exact["rm2_calc_on_expr"])
        print(f"  rm2 expr on calc  exact {exact['rm2_expr_on_calc'].hex()}  kept ({how1})")
        print(f"  rm2 calc on expr  exact {exact['rm2_calc_on_expr'].hex()}  kept ({how2})")
        if o1 is None or o2 is None:
            print("  <Rm^2> the rule fails")
            continue
        mean = D(E(F(o1) + F(o2)) * F(1, 2))
        print(f"  <Rm^2> kept {float(mean).hex()}  text {rule.number_text(mean)[0]}", end="")
        if o1_rule is not None and o2_rule is not None:
            print(f"  (the rule alone {rule.number_text(rule.rm2_stage(A, B)[0])[0]})")
        else:
            print()


if __name__ == "__main__":
    main()
