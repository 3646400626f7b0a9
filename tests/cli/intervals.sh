#!/usr/bin/env bash
# velmora-stats --ci: the usage errors, the analytic intervals' text in both
# locales, the JSON's keys, the same bytes for any thread count, fewer than 3
# pairs, undefined resamples, several models and the long-form table.
# The analytic numbers are tests/core/intervals_expected.py's values of
# agreement11.txt rounded to four decimals; the point values r = 0.9063 and
# CCC = 0.9039 by hand from its sums (Sxy = 4.7018/11, Sxx = 5.7055/11,
# Syy = 4.4600/11 about the means 6.3727 and 6.4455); the messages by hand.
# Usage: bash intervals.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
cp "$here"/fixtures/agreement11.txt "$here"/fixtures/study.csv "$work"/
cd "$work"

# Usage errors: the first line of standard error and the exit status.
: >actual.txt
while IFS='|' read -r args; do
  # shellcheck disable=SC2086
  "$stats" $args agreement11.txt >/dev/null 2>errors.txt
  echo "$? $(head -n 1 errors.txt)" >>actual.txt
done <<'CASES'
--ci --ci-level 0
--ci --ci-level 1
--ci --ci-level 0.95x
--ci --resamples 99
--ci --resamples 1000001
--ci --seed -1
--ci --seed 18446744073709551616
--ci --threads 0
--ci --ci-method normal
--ci-level 0.9
--resamples 1000
--seed 5
--threads 2
--ci-method percentile
CASES
cat >expected.txt <<'TEXT'
2 velmora-stats: invalid --ci-level value '0' (a number between 0 and 1, such as 0.95)
2 velmora-stats: invalid --ci-level value '1' (a number between 0 and 1, such as 0.95)
2 velmora-stats: invalid --ci-level value '0.95x' (a number between 0 and 1, such as 0.95)
2 velmora-stats: invalid --resamples value '99' (a whole number from 100 to 1000000)
2 velmora-stats: invalid --resamples value '1000001' (a whole number from 100 to 1000000)
2 velmora-stats: invalid --seed value '-1' (a whole number from 0 to 18446744073709551615)
2 velmora-stats: invalid --seed value '18446744073709551616' (a whole number from 0 to 18446744073709551615)
2 velmora-stats: invalid --threads value '0' (a whole number from 1 to 1024)
2 velmora-stats: invalid --ci-method value 'normal' (bca or percentile)
2 velmora-stats: --ci-level needs --ci
2 velmora-stats: --resamples needs --ci
2 velmora-stats: --seed needs --ci
2 velmora-stats: --threads needs --ci
2 velmora-stats: --ci-method needs --ci
TEXT
report usage_errors

# The block after the window's texts: its heading, then the analytic lines.
"$stats" --ci --resamples 1000 --seed 7 agreement11.txt >out.txt 2>errors.txt
echo "exit $?" >>out.txt
{ sed -n 7p out.txt; sed -n '13,$p' out.txt; cat errors.txt; } >actual.txt
cat >expected.txt <<'TEXT'
intervals: bca, level 0.95, 1000 resamples, seed 7
r_fisher       = 0.9063 [0.6715, 0.9757]
r2_fisher      = 0.8214 [0.4510, 0.9520]
ccc_lin        = 0.9039 [0.6866, 0.9729]
bias           = 0.0727 [-0.2338, 0.3793]
sd             = 0.4563
loa_lower      = -0.8215 [-1.3624, -0.2807]
loa_upper      = 0.9670 [0.4262, 1.5078]
c_b            = 0.9973
location_shift = 0.0724
scale_shift    = 1.0111
exit 0
TEXT
report analytic_text
# The bootstrap lines: the point value, then two bounds around it.
sed -n '8,12p' out.txt | awk '
  { gsub(/[\[\],]/, " "); if (!($4 <= $3 && $3 <= $5)) { print "out of order: " $0; bad = 1 } }
  END { print bad ? "bad" : "ordered" }' >actual.txt
echo ordered >expected.txt
report bootstrap_lines
grep -E '^ccc += 0\.9039 \[0\.[0-9]{4}, 0\.[0-9]{4}\]$' out.txt | wc -l | tr -d ' ' >actual.txt
echo 1 >expected.txt
report ccc_line

# A comma locale: decimal commas, the bounds apart by a semicolon.
if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  LC_ALL=de_DE.UTF-8 "$stats" --ci --resamples 1000 agreement11.txt | grep -E '^(intervals|r_fisher|loa_lower)' >actual.txt
  cat >expected.txt <<'TEXT'
intervals: bca, level 0,95, 1000 resamples, seed 1
r_fisher       = 0,9063 [0,6715; 0,9757]
loa_lower      = -0,8215 [-1,3624; -0,2807]
TEXT
  report comma_locale
fi

# The level reaches the analytic intervals; the limits stay at 95 %.
"$stats" --ci --ci-level 0.9 --resamples 1000 agreement11.txt | grep -E '^(r_fisher|loa_lower)' >actual.txt
cat >expected.txt <<'TEXT'
r_fisher       = 0.9063 [0.7282, 0.9697]
loa_lower      = -0.8215 [-1.2615, -0.3816]
TEXT
report level

# The same bytes with one thread and two, and on a second run; another seed
# gives other bounds.
"$stats" --json --ci --report --threads 1 agreement11.txt >one.txt
"$stats" --json --ci --report --threads 2 agreement11.txt >two.txt
"$stats" --json --ci --report --threads 2 agreement11.txt >again.txt
"$stats" --json --ci --report --seed 2 agreement11.txt >seed2.txt
{ cmp -s one.txt two.txt && echo same; cmp -s two.txt again.txt && echo same; cmp -s one.txt seed2.txt || echo other; } >actual.txt
printf 'same\nsame\nother\n' >expected.txt
report threads

# The JSON's objects and their keys. Without a training set the Q² against
# it have no interval, nor has the largest error; every other interval holds its value but those of the
# two distances near 0 (r0_2_difference, rm2_delta), whose replicates mostly
# lie above the value, so that BCa's bias correction moves both bounds below.
python3 -c '
import json, sys
o = json.loads(open("one.txt").read())
ci, a = o["ci"], o["agreement"]
print(sorted(k for k in ci if k not in ("percentile_fallback", "why")))
print(ci["level"], ci["method"], ci["resamples"], ci["seed"], ci["undefined"])
print(len(ci["values"]), sorted(ci["holds"]))
print(sorted(k for k, b in ci["values"].items() if b is None))
print([k for k, b in ci["values"].items() if b and k in o["report"] and not b[0] <= o["report"][k] <= b[1]])
print(sorted(a))
print([round(v, 4) for v in ci["r_fisher"] + ci["ccc_lin"] + a["loa"]])
' >actual.txt
cat >expected.txt <<'TEXT'
['ccc_lin', 'holds', 'level', 'method', 'r2_fisher', 'r_fisher', 'resamples', 'seed', 'undefined', 'values']
0.95 bca 10000 1 0
26 ['ccc', 'golbraikh_tropsha', 'q2', 'r0_2_difference', 'rm2']
['max_abs_error', 'q2_f1', 'q2_f3']
['r0_2_difference', 'rm2_delta']
['bias', 'bias_ci', 'c_b', 'loa', 'loa_lower_ci', 'loa_upper_ci', 'location_shift', 'scale_shift', 'sd']
[0.6715, 0.9757, 0.6866, 0.9729, -0.8215, 0.967]
TEXT
report json

# A criterion's line says how often it holds.
"$stats" --ci --report --resamples 1000 agreement11.txt | grep -cE '^ccc: pass \(needs ccc >= 0\.85; ccc = 0\.9039\), holds in [0-9]+\.[0-9] % of resamples$' >actual.txt
echo 1 >expected.txt
report holds

# Fewer than 3 pairs: no intervals, said once; the values stay.
printf '2\n1 1.5\n2 2.5\n' >two.txt
"$stats" --ci two.txt >out.txt 2>actual.txt
echo "exit $?" >>actual.txt
grep -E '^(ccc|bias) ' out.txt >>actual.txt
cat >expected.txt <<'TEXT'
velmora-stats: two.txt: no intervals: fewer than 3 pairs.
exit 0
ccc            = 0.6667 [n/a]
bias           = 0.5000 [n/a]
TEXT
report too_few

# A calc column of one value but for one pair: a resample misses that pair
# with probability (4/5)^5, about a third, and is undefined.
printf '5\n1 1\n2 1\n3 1\n4 1\n5 2\n' >flat.txt
"$stats" --ci --resamples 1000 flat.txt 2>&1 >/dev/null | grep -cE '^velmora-stats: flat.txt: [0-9]{3} of 1000 resamples are undefined' >actual.txt
echo 1 >expected.txt
report undefined

# Two models: the comparison on the first model's line only, on the 8 rows
# where both have a value.
"$stats" --json --ci --resamples 1000 --expr pIC50 --calc pred_RF,pred_SVM study.csv 2>/dev/null |
  python3 -c '
import json, sys
for line in sys.stdin:
    o = json.loads(line)
    c = o.get("comparison")
    if c is None:
        print(o["model"], "none")
        continue
    models = c["models"]
    print(o["model"], c["first"], c["rows"], c["left_out"], [m["model"] for m in models])
    print(round(sum(m["best_rmse"] for m in models), 9), round(sum(m["best_ccc"] for m in models), 9))
    d = models[1]["differences"]["ccc"]
    print(d["ci"][0] <= d["difference"] <= d["ci"][1], 0 <= d["better"] <= 1)
' >actual.txt
cat >expected.txt <<'TEXT'
pred_RF pred_RF 8 1 ['pred_RF', 'pred_SVM']
1.0 1.0
True True
pred_SVM none
TEXT
report comparison

# The study table states the method and shows each cell's interval (the CCC
# of each model on all its rows, as the study's own transcript has them).
"$stats" --ci --resamples 500 --seed 3 --expr pIC50 --calc pred_RF,pred_SVM study.csv 2>/dev/null |
  sed -n '1p;5p' | sed -E 's/\[[-0-9.]+, [-0-9.]+\]/[L, U]/g' >actual.txt
cat >expected.txt <<'TEXT'
intervals: bca, level 0.95, 500 resamples, seed 3
CCC                0.9522 [L, U]     0.9393 [L, U]
TEXT
report study_table

# The long form fills lower and upper.
"$stats" --ci --resamples 1000 --table t.csv agreement11.txt >/dev/null
python3 -c '
import csv
rows = {r["value_name"]: r for r in csv.DictReader(open("t.csv"))}
for name in ("ccc", "r_fisher", "bias", "n", "sd"):
    r = rows[name]
    print(name, r["lower"] != "", r["upper"] != "")
print(round(float(rows["r_fisher"]["lower"]), 4), round(float(rows["loa_upper"]["upper"]), 4))
' >actual.txt
cat >expected.txt <<'TEXT'
ccc True True
r_fisher True True
bias True True
n False False
sd False False
0.6715 1.5078
TEXT
report table

# Bounds within their values' ranges: on four pairs the resamples of two rows
# put r at -1 and 1 exactly (2 of the 6 pairs of rows fall, 4 rise; each pair
# of rows is 14 of the 256 resamples), so r's percentile interval is [-1, 1]
# (to the replicates' accuracy, 1e-10) and R2's ends at 1. pred_RF's R2 on the study's three test rows is [the
# point, 1]: of the 27 resamples 18 hold two rows (R2 = 1) and 6 all three.
# The largest error keeps its value and has no interval.
printf 'e,c\n5.2,5.0\n6.1,6.3\n4.8,5.1\n6.4,6.0\n' >r4.csv
"$stats" --ci --ci-method percentile --report --json r4.csv 2>/dev/null | python3 -c '
import json, sys
o = json.loads(sys.stdin.readline())
v = o["ci"]["values"]
print(-1 <= v["r"][0] <= -1 + 1e-10, v["r"][1], v["r2"][1], v["max_abs_error"], o["report"]["max_abs_error"] > 0.4, o["ci"]["why"]["max_abs_error"])
' >actual.txt
"$stats" --ci --ci-method percentile --report --expr pIC50 --calc pred_RF,pred_SVM --set Set --table t4.csv \
  study.csv >/dev/null 2>&1
python3 -c '
import csv
rows = list(csv.DictReader(open("t4.csv")))
r2 = [r for r in rows if r["model"] == "pred_RF" and r["set"] == "test" and r["value_name"] == "r2"][0]
print(r2["lower"] == r2["value"], r2["upper"])
print(sorted({(r["lower"], r["upper"]) for r in rows if r["value_name"] == "max_abs_error"}))
' >>actual.txt
cat >expected.txt <<'TEXT'
True 1 1 None True a bootstrap does not estimate the sampling distribution of a maximum
True 1
[('', '')]
TEXT
report ranges

finish
