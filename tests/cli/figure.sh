#!/usr/bin/env bash
# --figure: written only when the run completed; after a failure no file is
# written and an existing one keeps its bytes; the same input gives the same
# bytes in every format; the PDF dates follow SOURCE_DATE_EPOCH; --figure-set
# chooses the set of a study figure's lines; the titles replace the defaults.
# Usage: bash figure.sh VELMORA_STATS TESTS_CLI_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
fixtures="$here/fixtures"
unset SOURCE_DATE_EPOCH

# Each format twice, in two processes: identical bytes, of the right kind.
for ext in svg pdf png; do
  "$stats" --figure "$work/a.$ext" "$fixtures/four.txt" >/dev/null
  [[ $ext != pdf ]] || sleep 1 # a date written from the clock would now differ
  "$stats" --figure "$work/b.$ext" "$fixtures/four.txt" >/dev/null
  cmp -s "$work/a.$ext" "$work/b.$ext" || fail_now "$ext: two runs gave different bytes"
done
head -c 5 "$work/a.svg" | grep -q '^<?xml' || fail_now "svg: not an SVG file"
head -c 5 "$work/a.pdf" | grep -q '^%PDF-' || fail_now "pdf: not a PDF file"
head -c 8 "$work/a.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail_now "png: not a PNG file"

# The PDF dates: the fixed one, or SOURCE_DATE_EPOCH (2024-02-29 12:00 UTC).
# (Cairo 1.16 writes them without the "D:" prefix.)
grep -aEq "/CreationDate \((D:)?19700101000000" "$work/a.pdf" || fail_now "pdf: not the fixed creation date"
SOURCE_DATE_EPOCH=1709208000 "$stats" --figure "$work/dated.pdf" "$fixtures/four.txt" >/dev/null
grep -aEq "/CreationDate \((D:)?20240229120000" "$work/dated.pdf" || fail_now "pdf: creation date not from SOURCE_DATE_EPOCH"
grep -aEq "/ModDate \((D:)?20240229120000" "$work/dated.pdf" || fail_now "pdf: modification date not from SOURCE_DATE_EPOCH"

# A failed run (a constant column in the plot stage) writes nothing and
# leaves an existing figure as it was, with nothing left beside it.
mkdir "$work/failed"
printf 'kept' >"$work/failed/kept.svg"
status=0
message="$("$stats" --figure "$work/failed/kept.svg" "$fixtures/constant_expr.txt" 2>&1 >/dev/null)" || status=$?
[[ $status -eq 1 ]] || fail_now "constant_expr: exit $status, expected 1"
[[ "$message" == "velmora-stats: $fixtures/constant_expr.txt: "* ]] || fail_now "constant_expr: message '$message'"
[[ "$(cat "$work/failed/kept.svg")" == kept ]] || fail_now "constant_expr: the existing figure changed"
status=0
"$stats" --figure "$work/failed/new.png" "$fixtures/bad_value.txt" >/dev/null 2>&1 || status=$?
[[ $status -eq 1 ]] || fail_now "bad_value: exit $status, expected 1"
[[ "$(ls "$work/failed")" == kept.svg ]] || fail_now "failed runs left: $(ls "$work/failed")"

# A figure that cannot be written is a failure with its message.
status=0
message="$("$stats" --figure "$work/no/such/dir.svg" "$fixtures/four.txt" 2>&1 >/dev/null)" || status=$?
[[ $status -eq 1 && "$message" == "velmora-stats: $work/no/such/dir.svg: No such file or directory" ]] ||
  fail_now "unwritable figure: exit $status, message '$message'"

# A wrong extension, an unknown kind and a kind without a figure are usage
# errors.
status=0
"$stats" --figure "$work/figure.jpg" "$fixtures/four.txt" >/dev/null 2>&1 || status=$?
[[ $status -eq 2 && ! -e "$work/figure.jpg" ]] || fail_now "jpg: exit $status, expected 2 and no file"
status=0
message="$("$stats" --figure "$work/k.svg" --figure-kind qq "$fixtures/four.txt" 2>&1 >/dev/null)" || status=$?
[[ $status -eq 2 && ! -e "$work/k.svg" && "$message" == *"invalid --figure-kind value 'qq' (parity, residuals or bland-altman)"* ]] ||
  fail_now "unknown kind: exit $status, message '$message'"
status=0
message="$("$stats" --figure-kind residuals "$fixtures/four.txt" 2>&1 >/dev/null)" || status=$?
[[ $status -eq 2 && "$message" == *"--figure-kind needs --figure"* ]] || fail_now "kind alone: exit $status, '$message'"

# Each kind, and a study's sets and models: the same bytes from two runs in
# every format. Two models make a grid of two panels side by side.
study=(--expr pIC50 --calc 'pred_*' --set Set "$fixtures/study.csv")
for ext in svg pdf png; do
  for kind in residuals bland-altman; do
    "$stats" --figure "$work/$kind-a.$ext" --figure-kind $kind "$fixtures/four.txt" >/dev/null
    "$stats" --figure "$work/$kind-b.$ext" --figure-kind $kind "$fixtures/four.txt" >/dev/null
    cmp -s "$work/$kind-a.$ext" "$work/$kind-b.$ext" || fail_now "$kind $ext: two runs gave different bytes"
  done
  "$stats" --figure "$work/study-a.$ext" "${study[@]}" >/dev/null 2>&1
  "$stats" --figure "$work/study-b.$ext" "${study[@]}" >/dev/null 2>&1
  cmp -s "$work/study-a.$ext" "$work/study-b.$ext" || fail_now "study $ext: two runs gave different bytes"
done
cmp -s "$work/residuals-a.png" "$work/a.png" && fail_now "residuals: the parity figure's bytes"
# With --ci the Bland-Altman plot bands its lines: other bytes, the same each
# time.
for run in 1 2; do
  "$stats" --figure "$work/ci-$run.svg" --figure-kind bland-altman --ci --resamples 100 "$fixtures/four.txt" >/dev/null
done
cmp -s "$work/ci-1.svg" "$work/ci-2.svg" || fail_now "bland-altman --ci: two runs gave different bytes"
cmp -s "$work/ci-1.svg" "$work/bland-altman-a.svg" && fail_now "bland-altman --ci: no bands"
# The PNG's width and height at bytes 16 to 23: 2 × 1200 by 1200.
[[ "$(od -An -tx1 -j16 -N8 "$work/study-a.png" | tr -d ' \n')" == 00000960000004b0 ]] ||
  fail_now "study png: not 2400 by 1200"
# A study whose model fails on a set writes no figure (constant calc).
printf 'y,p,Set\n1,2,train\n2,2,train\n3,4,test\n4,5,test\n' >"$work/constant.csv"
status=0
"$stats" --figure "$work/constant.svg" --expr y --calc p --set Set "$work/constant.csv" >/dev/null 2>&1 || status=$?
[[ $status -eq 1 && ! -e "$work/constant.svg" ]] || fail_now "failed study: exit $status or a figure written"
# --figure-set: the lines and bands of the set it names (as the set column's
# labels are compared; a training label names the training set), drawn in
# that set's colour (validation's bluish green 0 158 115); by default the
# first test set's, in its orange (230 159 0). A label that names no set
# fails the run with the sets there are and writes nothing; without --figure
# or --set it is a usage error.
one=(--figure-kind bland-altman --expr pIC50 --calc pred_RF --set Set "$fixtures/study.csv")
drawn() { "$stats" --figure "$work/$1.svg" "${@:2}" "${one[@]}" >/dev/null; }
drawn set-default
drawn set-test --figure-set ' TEST '
drawn set-validation --figure-set Validation
drawn set-cal --figure-set cal
drawn set-training --figure-set training
cmp -s "$work/set-default.svg" "$work/set-test.svg" || fail_now "--figure-set: the default is not the test set"
cmp -s "$work/set-cal.svg" "$work/set-training.svg" || fail_now "--figure-set cal: not the training set"
cmp -s "$work/set-default.svg" "$work/set-validation.svg" && fail_now "--figure-set Validation: the default figure"
strokes() { grep -c "stroke:rgb($2)" "$work/$1.svg" || true; }
[[ $(strokes set-validation '0%,61.960784%,45.098039%') -ge 2 && $(strokes set-validation '90.196078%,62.352941%,0%') -eq 0 ]] ||
  fail_now "--figure-set Validation: lines not in the validation set's colour"
[[ $(strokes set-default '90.196078%,62.352941%,0%') -ge 2 ]] || fail_now "default figure set: lines not in the test set's colour"
status=0
message="$("$stats" --figure "$work/set-none.svg" --figure-set ext "${one[@]}" 2>&1 >/dev/null)" || status=$?
[[ $status -eq 1 && ! -e "$work/set-none.svg" &&
  "$message" == "velmora-stats: $fixtures/study.csv: --figure-set 'ext' names no set; the sets are training, test and validation" ]] ||
  fail_now "--figure-set ext: exit $status, message '$message'"
for missing in figure set; do
  arguments=(--figure "$work/set-usage.svg" --figure-set test --expr pIC50 --calc pred_RF --set Set "$fixtures/study.csv")
  [[ $missing == figure ]] && arguments=("${arguments[@]:2}")
  [[ $missing == set ]] && arguments=("${arguments[@]:0:8}" "$fixtures/study.csv")
  status=0
  message="$("$stats" "${arguments[@]}" 2>&1 >/dev/null)" || status=$?
  [[ $status -eq 2 && ! -e "$work/set-usage.svg" && "$message" == *"--figure-set needs --$missing"* ]] ||
    fail_now "--figure-set without --$missing: exit $status, message '$message'"
done

# --title, --expr-title and --calc-title: the texts the figure has by default
# give its bytes; other texts change them; with two models the calc title
# names the second panel's axis too. Each needs --figure.
two=(--expr pIC50 --calc pred_RF,pred_SVM --set Set "$fixtures/study.csv")
rf=(--expr pIC50 --calc pred_RF --set Set "$fixtures/study.csv")
"$stats" --figure "$work/two.svg" "${two[@]}" >/dev/null
"$stats" --figure "$work/two-same.svg" --title study.csv --expr-title pIC50 "${two[@]}" >/dev/null
"$stats" --figure "$work/two-title.svg" --title 'Figure 2' "${two[@]}" >/dev/null
"$stats" --figure "$work/two-calc.svg" --calc-title pred_RF "${two[@]}" >/dev/null
"$stats" --figure "$work/rf.svg" "${rf[@]}" >/dev/null
"$stats" --figure "$work/rf-same.svg" --calc-title pred_RF "${rf[@]}" >/dev/null
"$stats" --figure "$work/rf-expr.svg" --expr-title 'measured pIC50' "${rf[@]}" >/dev/null
cmp -s "$work/two.svg" "$work/two-same.svg" || fail_now "--title, --expr-title: the default texts changed the figure"
cmp -s "$work/rf.svg" "$work/rf-same.svg" || fail_now "--calc-title: the model's own name changed the figure"
for changed in two-title two-calc; do
  cmp -s "$work/two.svg" "$work/$changed.svg" && fail_now "$changed: the default figure"
done
cmp -s "$work/rf.svg" "$work/rf-expr.svg" && fail_now "--expr-title: the default figure"
for option in title expr-title calc-title; do
  status=0
  message="$("$stats" --$option x "$fixtures/four.txt" 2>&1 >/dev/null)" || status=$?
  [[ $status -eq 2 && "$message" == *"--$option needs --figure"* ]] || fail_now "--$option alone: exit $status, '$message'"
done
echo "ok: figure"

# A program without its figure module beside it: the statistics as always,
# then the figure's failure and the output failure's status; no file.
mkdir "$work/alone"
cp "$stats" "$work/alone/velmora-stats"
status=0
"$work/alone/velmora-stats" --figure "$work/alone.svg" "$fixtures/four.txt" >"$work/alone.out" 2>"$work/alone.err" ||
  status=$?
[[ $status -eq 1 ]] || fail_now "no module: exit status $status"
grep -q '^R2 ' "$work/alone.out" || fail_now "no module: no statistics"
grep -qx "velmora-stats: $work/alone.svg: the figure renderer cannot be loaded: no velmora-figure.so beside the program." \
  "$work/alone.err" || fail_now "no module: $(cat "$work/alone.err")"
[[ ! -e "$work/alone.svg" ]] || fail_now "no module: a figure file was written"
