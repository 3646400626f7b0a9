#!/usr/bin/env bash
# velmora-stats --cv: each model's cross-validated predictions of the
# training rows. The values come from tests/core/derive_cv.py (exact
# fractions); the verdicts and messages are written by hand.
# Usage: bash cv.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
cp "$here"/fixtures/cv_study.csv "$work"/
cd "$work"
run=("$stats" --expr pIC50 --calc 'pred_*' --set Set)

# The training cells' rows, the test cells blank; pred_SVM's test cell meets
# Golbraikh-Tropsha without --cv and fails it on q2_cv = 0.313; the training
# cells decide no criterion, and a note says why.
"${run[@]}" --cv 'cv_*' --report cv_study.csv 2>errors.txt | grep -E '^(q2_cv|rmse_cv|mae_cv|r2_cv|criterion_golb)' >actual.txt
cat >expected.txt <<'TEXT'
criterion_golbraikh_tropsha                 n/a            pass                  n/a             fail
q2_cv                                    0.6594                               0.3130
rmse_cv                                  0.4669                               0.6178
mae_cv                                   0.4600                               0.5833
r2_cv                                    0.9129                               0.4118
TEXT
report text_rows
cat >expected.txt <<'TEXT'
velmora-stats: cv_study.csv: pred_RF / training: the external-validation criteria are not applicable: they are decided for test sets only.
velmora-stats: cv_study.csv: pred_SVM / training: the external-validation criteria are not applicable: they are decided for test sets only.
TEXT
mv errors.txt actual.txt
report not_applicable_note
"${run[@]}" --report cv_study.csv 2>/dev/null | grep '^criterion_golb' >actual.txt
echo 'criterion_golbraikh_tropsha                 n/a            pass                  n/a             pass' >expected.txt
report without_cv

# A list in the models' order and MODEL=COL pairs give the same; the JSON's
# cv object on each training line holds the exact values.
for cv in 'cv_RF,cv_SVM' 'pred_SVM=cv_SVM --cv pred_RF=cv_RF'; do
  # shellcheck disable=SC2086
  "${run[@]}" --json --report --cv $cv cv_study.csv 2>/dev/null | python3 -c '
import json, sys
for line in sys.stdin:
    o = json.loads(line)
    if o["set"] == "training":
        cv = o["cv"]
        print(cv["column"], cv["n"], {k: repr(cv[k]) for k in ("q2_cv", "rmse_cv", "mae_cv", "r2_cv")})
        print(o["report"]["criteria"])
    else:
        assert "cv" not in o, o
' >actual.txt
  python3 - "$here/../core" >expected.txt <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import derive_cv
for name, n in (("cv_RF", 5), ("cv_SVM", 6)):
    print(name, n, {k: repr(v) for k, v in derive_cv.values(*derive_cv.FIXTURE[name]).items()})
    print({"golbraikh_tropsha": None, "r0_2_difference": None, "rm2": None, "ccc": None, "q2": None,
           "why": "the external-validation criteria are not applicable: they are decided for test sets only"})
PY
  report "json ($cv)"
done

# The long table: the four rows after each training cell's others.
"${run[@]}" --cv 'cv_*' --table - cv_study.csv 2>/dev/null | grep -E ',(q2|rmse|mae|r2)_cv,' | cut -d, -f2-5 >actual.txt
cat >expected.txt <<'TEXT'
pred_RF,training,q2_cv,0.6593750000000004
pred_RF,training,rmse_cv,0.4669047011971499
pred_RF,training,mae_cv,0.4599999999999998
pred_RF,training,r2_cv,0.912901785714286
pred_SVM,training,q2_cv,0.31299999999999967
pred_SVM,training,rmse_cv,0.6177917664283548
pred_SVM,training,mae_cv,0.5833333333333335
pred_SVM,training,r2_cv,0.4118348623853207
TEXT
report long_rows

# Problems: the file's, as --calc's (exit 1); --cv without --set is a usage
# error (exit 2).
"${run[@]}" --cv 'x_*' cv_study.csv >/dev/null 2>actual.txt
echo "exit $?" >>actual.txt
printf '%s\nexit 1\n' "velmora-stats: cv_study.csv: --cv x_* names no column of a model's --calc pattern (the columns: ID, pIC50, pred_RF, pred_SVM, cv_RF, cv_SVM, Set)." >expected.txt
report pattern_matching_nothing
"${run[@]}" --cv pred_GP=cv_RF cv_study.csv >/dev/null 2>actual.txt
echo "exit $?" >>actual.txt
printf '%s\nexit 1\n' "velmora-stats: cv_study.csv: --cv pred_GP=cv_RF names no model (the models: pred_RF, pred_SVM)." >expected.txt
report model_naming_no_model
"$stats" --expr pIC50 --calc 'pred_*' --cv 'cv_*' cv_study.csv >/dev/null 2>actual.txt
echo "exit $?" >>actual.txt
head -1 actual.txt >first.txt
tail -1 actual.txt >>first.txt
mv first.txt actual.txt
printf '%s\nexit 2\n' "velmora-stats: --cv needs --set: the training rows are the set column's" >expected.txt
report cv_without_set

finish
echo "ok: cv"
