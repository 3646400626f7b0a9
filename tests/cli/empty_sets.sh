#!/usr/bin/env bash
# velmora-stats on study tables where a set or a model holds no rows: a set
# without rows is no cell; a model without a value on a set has no cell there
# and one note in every output; a model without a value anywhere is an error
# with one text. R2 and CCC of onlytest.csv by hand; the rest is structure.
# Usage: bash empty_sets.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
cp "$here"/fixtures/cv_only.csv "$work"/
cd "$work"
printf 'e,c,s\n1,1.1,test\n2,2.2,test\n3,2.9,test\n' >onlytest.csv

# No training row: the test set is the one column, and the run completes.
# Sxy = 1.8, Sxx = 2, Syy = 247/150: R2 = 3.24/(2 Syy) = 0.98381; CCC =
# 2 Sxy/(Sxx + Syy + 3 (1/15)^2) = 3.6/3.66 = 0.98361.
"$stats" --expr e --calc c --set s onlytest.csv >out.txt 2>err.txt
transcript out.txt err.txt $? | sed -n '1,4p;7,$p' >actual.txt
cat >expected.txt <<'TEXT'
        c / test
n              3
R2        0.9838
CCC       0.9836
--- stderr
--- exit 0
TEXT
report only_test_text
"$stats" --json --expr e --calc c --set s onlytest.csv >out.txt 2>err.txt
status=$?
python3 -c '
import json, sys
lines = open(sys.argv[1]).read().splitlines()
print(len(lines), [(o["set"], o["n"], o["error"]) for o in map(json.loads, lines)])
' out.txt >actual.txt
echo "--- stderr" >>actual.txt
cat err.txt >>actual.txt
echo "--- exit $status" >>actual.txt
printf "1 [('test', 3, None)]\n--- stderr\n--- exit 0\n" >expected.txt
report only_test_json

# pred_CV has values on the training rows only: no pred_CV / test cell, one
# note, and the test set compares pred_A with pred_B on the 3 rows where
# both have a value. Of standard error, the notes on rows (the intervals'
# own notes aside).
rows_notes() { grep -e 'skipped$' -e 'no rows' "$1"; }
note='velmora-stats: cv_only.csv: pred_CV / test not analysed: no rows with both an expr and a calc value.'
"$stats" --expr e --calc 'pred_*' --set Set --ci --resamples 200 cv_only.csv >out.txt 2>err.txt
status=$?
{
  grep -E '^ +pred_' out.txt | tr -s ' ' | sed 's/^ //'
  grep -E '^(training|test): comparison' out.txt
  echo "--- stderr"
  rows_notes err.txt
  echo "--- exit $status"
} >actual.txt
cat >expected.txt <<TEXT
pred_A / training pred_A / test pred_CV / training pred_B / training pred_B / test
training: comparison with pred_A on 5 rows (0 left out without every model's value)
test: comparison with pred_A on 3 rows (1 left out without every model's value)
--- stderr
velmora-stats: cv_only.csv: pred_B: 1 row without a value skipped
$note
--- exit 0
TEXT
report absent_cell_text
grep -q '^pred_CV: best' out.txt && ok absent_cell_training_compares_three || fail absent_cell_training_compares_three
[[ "$(grep -c '^pred_CV: best' out.txt)" == 1 ]] && ok absent_cell_test_compares_two ||
  fail absent_cell_test_compares_two "$(cat out.txt)"

# The JSON lines: no pred_CV / test line; the test comparison's models are
# pred_A and pred_B. The note on standard error as in the text.
"$stats" --json --expr e --calc 'pred_*' --set Set --ci --resamples 200 cv_only.csv >out.txt 2>err.txt
status=$?
python3 -c '
import json, sys
for o in map(json.loads, open(sys.argv[1])):
    c = o.get("comparison")
    print(o["model"], o["set"], o["n"], c and (c["first"], c["rows"], c["left_out"], [m["model"] for m in c["models"]]))
' out.txt >actual.txt
{ echo "--- stderr"; rows_notes err.txt; echo "--- exit $status"; } >>actual.txt
cat >expected.txt <<TEXT
pred_A training 5 ('pred_A', 5, 0, ['pred_A', 'pred_CV', 'pred_B'])
pred_A test 4 ('pred_A', 3, 1, ['pred_A', 'pred_B'])
pred_CV training 5 None
pred_B training 5 None
pred_B test 3 None
--- stderr
velmora-stats: cv_only.csv: pred_B: 1 row without a value skipped
$note
--- exit 0
TEXT
report absent_cell_json

# The long table has no pred_CV / test rows; the page shows the note.
"$stats" --expr e --calc 'pred_*' --set Set --table long.csv --html page.html cv_only.csv >/dev/null 2>err.txt
status=$?
cut -d, -f2,3 long.csv | sort -u | grep -v '^model' >actual.txt
echo "exit $status" >>actual.txt
printf 'pred_A,test\npred_A,training\npred_B,test\npred_B,training\npred_CV,training\nexit 0\n' >expected.txt
report absent_cell_long_table
grep -qF 'pred_CV / test not analysed: no rows with both an expr and a calc value.' page.html &&
  ok absent_cell_page_note || fail absent_cell_page_note
grep -qF "$note" err.txt && ok absent_cell_page_run_note || fail absent_cell_page_run_note "$(cat err.txt)"

# The figure draws every model on every set: refused, with the note.
"$stats" --expr e --calc 'pred_*' --set Set --figure fig.svg cv_only.csv >/dev/null 2>err.txt
status=$?
transcript /dev/null err.txt $status >actual.txt
cat >expected.txt <<TEXT
--- stderr
velmora-stats: cv_only.csv: pred_B: 1 row without a value skipped
$note
velmora-stats: fig.svg: no figure of every model on every set: pred_CV / test not analysed: no rows with both an expr and a calc value.
--- exit 1
TEXT
report absent_cell_figure
[[ ! -e fig.svg ]] && ok absent_cell_no_figure_file || fail absent_cell_no_figure_file

# A model without a value anywhere: one error, in the text and the JSON runs.
python3 -c '
import csv, sys
rows = list(csv.reader(open("cv_only.csv")))
for r in rows:
    r[2] = "pred_CV" if r[2] == "pred_CV" else ""
csv.writer(sys.stdout, lineterminator="\n").writerows(rows)
' >no_cv.csv
for mode in text json; do
  args=()
  [[ $mode == json ]] && args=(--json)
  "$stats" "${args[@]}" --expr e --calc 'pred_*' --set Set no_cv.csv >out.txt 2>err.txt
  transcript out.txt err.txt $? >actual.txt
  cat >expected.txt <<TEXT
--- stderr
velmora-stats: no_cv.csv: pred_CV: no rows with both an expr and a calc value.
--- exit 1
TEXT
  report "no_rows_anywhere_$mode"
done

finish
