#!/usr/bin/env bash
# velmora-stats on a study table: two models, three sets, a missing value.
# The expected table and numbers come from derive_study.py (exact fractions);
# the messages are written by hand.
# Usage: bash study.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
cp "$here"/fixtures/study.csv "$work"/
cd "$work"

# The table, and the skipped row noted for its model only.
"$stats" --expr pIC50 --calc pred_RF,pred_SVM --set Set study.csv >actual.txt 2>errors.txt
echo "exit $?" >>actual.txt
{ python3 "$here/derive_study.py"; echo "exit 0"; } >expected.txt
report table
echo "velmora-stats: study.csv: pred_SVM: 1 row without a value skipped" >expected.txt
mv errors.txt actual.txt
report skipped_note

# A pattern gives the same models in header order; --calc twice the same.
"$stats" --expr pIC50 --calc 'pred_*' --set Set study.csv >actual.txt 2>/dev/null
python3 "$here/derive_study.py" >expected.txt
report pattern
"$stats" --expr pIC50 --calc pred_RF --calc pred_SVM --set Set study.csv >actual.txt 2>/dev/null
report calc_twice

# JSON: a line per model and set with its model, set and role; the numbers
# are the exact values.
"$stats" --json --expr pIC50 --calc 'pred_*' --set Set study.csv 2>/dev/null |
  python3 -c '
import json, sys
for line in sys.stdin:
    o = json.loads(line)
    assert o["role"] == ("training" if o["set"] == "training" else "test"), o
    print(o["model"], o["set"], o["n"], " ".join(repr(float(o[k])) for k in ["r", "r2", "ccc", "iic", "rm2", "delta_rm2"]))
' >actual.txt
python3 "$here/derive_study.py" --json >expected.txt
report json

# One model found by a pattern, without a set column: the ordinary output.
"$stats" --expr pIC50 --calc 'pred_R*' study.csv >actual.txt 2>&1
"$stats" --expr pIC50 --calc pred_RF study.csv >expected.txt 2>&1
report one_model

# The long form: a row per value, TSV by the extension.
"$stats" --expr pIC50 --calc 'pred_*' --set Set --report --table long.tsv study.csv >/dev/null 2>&1
head -1 long.tsv >actual.txt
printf 'file\tmodel\tset\tvalue_name\tvalue\tlower\tupper\ttext\treference\n' >expected.txt
report tidy_header
grep -P '^study.csv\tpred_SVM\tvalidation\t(n|ccc|criterion_ccc)\t' long.tsv >actual.txt
printf 'study.csv\tpred_SVM\tvalidation\tn\t2\t\t\t\t\nstudy.csv\tpred_SVM\tvalidation\tccc\t0.5432098765432104\t\t\t\t\nstudy.csv\tpred_SVM\tvalidation\tcriterion_ccc\t0\t\t\tfail\t\n' >expected.txt
report tidy_rows

# The wide form on standard output: a row per model and set, the window's
# values as derive_study.py gives them (rm2 and delta_rm2 by the report's
# names), CSV without --table-format.
"$stats" --expr pIC50 --calc 'pred_*' --set Set --table-wide - study.csv 2>/dev/null | python3 -c '
import csv, sys
for row in csv.DictReader(sys.stdin):
    names = ("n", "r", "r2", "ccc", "iic", "rm2_average", "rm2_delta")
    print(row["model"], row["set"], row["n"], *(repr(float(row[name])) for name in names[1:]))
' >actual.txt
python3 "$here/derive_study.py" --json >expected.txt
report wide_rows

# Where each cell's largest error lies, by hand: pred_RF's training rows
# C1, C2, C4, C9 miss by 0.2, 0.2, 0.3, 0.4, so C9 (its 4th pair, line 10);
# test C3 (0.4), validation C6 (0.3, the first of two).
"$stats" --expr pIC50 --calc 'pred_*' --set Set --id ID --report study.csv 2>/dev/null |
  grep -E '^max_abs_error_(row|line|id) ' | tr -s ' ' >actual.txt
cat >expected.txt <<'EOF2'
max_abs_error_row 4 1 1 3 1 1
max_abs_error_line 10 4 7 10 4 7
max_abs_error_id C9 C3 C6 C9 C3 C6
EOF2
report largest_error_place

# Bad input: each a message and its exit status, nothing written.
bad() {  # bad NAME STATUS MESSAGE ARGS...
  local name="$1" status="$2" message="$3"
  shift 3
  "$stats" "$@" >out.txt 2>errors.txt
  local got=$?
  head -1 errors.txt >actual.txt  # a usage error goes on with the usage text
  echo "exit $got" >>actual.txt
  printf '%s\nexit %s\n' "$message" "$status" >expected.txt
  [[ -s out.txt ]] && echo "(printed: $(cat out.txt))" >>actual.txt
  report "$name"
}
sed 's/,Test$/,Tst/' study.csv >tst.csv
bad unknown_label 1 \
  'velmora-stats: tst.csv: column Set holds "Training" (4 rows), "Tst" (2 rows), "Validation" (2 rows), "test" (1 row); "Tst" is neither a training nor a test label (see --train-labels and --test-labels)' \
  --expr pIC50 --calc pred_RF --set Set tst.csv
bad no_match 1 'velmora-stats: study.csv: --calc svm_* names no column (the columns: "", ID, pIC50, pred_RF, pred_SVM, Set).' \
  --expr pIC50 --calc 'svm_*' --set Set study.csv
bad twice 1 'velmora-stats: study.csv: the model pred_RF is named twice.' \
  --expr pIC50 --calc pred_RF --calc 'pred_*' study.csv
bad set_is_model 1 'velmora-stats: study.csv: the column Set cannot be a model and the expr, set or id column.' \
  --expr pIC50 --calc Set --calc pred_RF --set Set study.csv
bad set_is_expr 2 'velmora-stats: --set and --expr name the same column' \
  --expr pIC50 --calc pred_RF --set pIC50 study.csv
printf '1\n1 2\n' >pairs.txt
bad set_on_pairs 2 "velmora-stats: --set needs a table, but 'pairs.txt' is read in the pairs format" \
  --expr 1 --calc 2 --set 3 pairs.txt
finish
echo "ok: study"
