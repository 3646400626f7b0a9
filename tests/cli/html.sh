#!/usr/bin/env bash
# velmora-stats --html: the page holds the values derived beside the tests
# (four.txt by hand, the study by derive_study.py, the trial's largest
# errors and best models by derive_page.py), opens on a summary within
# 300 KB for the trial of make_trial.py, names its inputs' bytes
# as sha256sum does, is read strictly by html5lib with every id its own,
# gives the same bytes under SOURCE_DATE_EPOCH, shows the intervals of --ci,
# and goes through the output rules (clash with an input, unwritable target).
# Usage: bash html.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
cp "$here"/fixtures/four.txt "$here"/fixtures/study.csv "$here"/fixtures/report_train.txt "$work"/
cd "$work"
export SOURCE_DATE_EPOCH=1700000000
page() { /usr/bin/python3 "$here/html_page.py" "$@"; }

# four.txt: expr 1 2 3 4, calc 3 1 5 3. By hand: r2 = 2^2/(5*8) = 0.1,
# CCC = 2(2/4) / (5/4 + 8/4 + 0^2) = 0.2857, errors 2 1 2 1: RMSE =
# sqrt(10/4) = 1.5811, MAE = 1.5; Q2F2 = 1 - 10/5 = -1 (the sum of squares of
# expr about its mean is 5).
"$stats" --html four.html four.txt >/dev/null 2>errors.txt || fail "exit status"
page check four.html && ok well_formed || fail well_formed
page values four.html >values.txt
missing=0
for line in "R2 = 0.1000" "CCC = 0.2857" "RMSE = 1.5811" "MAE = 1.5000" "Q2F2 = −1.0000" "n = 4"; do
  grep -qF "| $line" values.txt || { fail "value $line"; missing=1; }
done
((missing)) || ok values
# The provenance names the bytes as read; standard input gives the same.
grep -qF "$(sha256sum <four.txt | cut -d' ' -f1)" four.html && ok sha256 || fail sha256
grep -qF ">$(stat -c %s four.txt)<" four.html && ok size || fail size
"$stats" --html stdin.html - <four.txt >/dev/null 2>&1
grep -qF "$(sha256sum <four.txt | cut -d' ' -f1)" stdin.html && ok stdin_sha256 || fail stdin_sha256
grep -qF "<code>velmora-stats --html four.html four.txt</code>" four.html && ok command || fail command
grep -qF "2023-11-14T22:13:20Z" four.html && ok date || fail date

# The same input and date give the same bytes.
mv four.html first.html
"$stats" --html four.html four.txt >/dev/null 2>&1
cmp -s four.html first.html && ok reproducible || fail reproducible

# With --ci: each value's bootstrap interval and the share of resamples that
# define it, and the intervals from formulas. By hand for four.txt: Fisher's
# r interval tanh(atanh(0.3162) -+ 1.96/sqrt(4 - 3)) = -0.9264 .. 0.9796;
# calc - expr = 2 -1 2 -1: bias 0.5, s = sqrt(9/3) = 1.7321, limits
# 0.5 -+ 1.96 s = -2.8948 and 3.8948.
"$stats" --html ci.html --ci --resamples 200 four.txt >/dev/null 2>&1
missing=0
for text in '95.0 % interval</th><th scope="col">Resamples defined' '−0.9264 – 0.9796 (95.0 %)' \
  '<td class="num">0.5000</td><td class="num mono">0.5</td>' '<td class="num mono">1.7320508075688772</td>' \
  '<td class="num">−2.8948</td>' '<td class="num">3.8948</td>' 'doi.org/10.1080/01621459.1987.10478410' \
  'doi.org/10.1016/S0140-6736(86)90837-8'; do
  grep -qF -- "$text" ci.html || { fail "ci $text"; missing=1; }
done
page check ci.html || missing=1
((missing)) || ok ci

# A study: one section per model and set, their values as derived in exact
# fractions; one figure of both models on every set.
"$stats" --html study.html --expr pIC50 --calc pred_RF,pred_SVM --set Set --id ID study.csv >/dev/null 2>&1
page check study.html && ok study_well_formed || fail study_well_formed
[[ "$(grep -o '<svg' study.html | wc -l)" == 1 ]] && grep -qF '<title id="fig1-title">Parity plots of study.csv' study.html &&
  ok one_figure || fail one_figure
/usr/bin/python3 "$here/derive_study.py" >derived.txt
page values study.html >found.txt
/usr/bin/python3 - derived.txt found.txt <<'PY' && ok study_values || fail study_values
import re, sys
derived = [line.split() for line in open(sys.argv[1])]
cells = re.findall(r"(\S+) / (\S+)", open(sys.argv[1]).readline())
expected = {(m, s.lower(), row[0]): value for row in derived[1:] if row[0] in ("R2", "CCC", "IIC")
            for (m, s), value in zip(cells, row[1:])}
found = {}
for line in open(sys.argv[2]):
    hit = re.match(r"The four values of (\S+) \u2014 set (\S+).* \| (R2|CCC|IIC) = (\S+)$", line.strip())
    if hit:
        found[(hit[1], hit[2].lower(), hit[3])] = hit[4]
sys.exit(0 if found == expected and len(found) == 18 else "%r != %r" % (found, expected))
PY
# The summary at the top gives n, R2 and CCC of each model on each set as
# derived.
page rows study.html >rows.txt
/usr/bin/python3 - derived.txt rows.txt <<'PY' && ok study_summary || fail study_summary
import re, sys
derived = [line.split() for line in open(sys.argv[1])]
cells = [(m, s.lower()) for m, s in re.findall(r"(\S+) / (\S+)", open(sys.argv[1]).readline())]
column = {row[0]: row[1:] for row in derived[1:]}
expected = [(m, s, column["n"][i], column["R2"][i], column["CCC"][i]) for i, (m, s) in enumerate(cells)]
found = [tuple(r) for r in (line.rstrip("\n").split(" | ") for line in open(sys.argv[2]))
         if r[0] == "Every model on every set"]
found = [(r[1], r[2].split()[0].lower(), r[3], r[4], r[5]) for r in found]
sys.exit(0 if found == expected else "%r != %r" % (found, expected))
PY
# With --ci and two models: pred_SVM against pred_RF on each set, and each
# criterion's share of resamples with --report.
"$stats" --html study_ci.html --ci --resamples 200 --report --expr pIC50 --calc pred_RF,pred_SVM --set Set \
  study.csv >/dev/null 2>&1
page check study_ci.html && grep -qF "pred_SVM − pred_RF</th>" study_ci.html &&
  [[ "$(grep -o 'Holds in resamples' study_ci.html | wc -l)" -ge 1 ]] && ok study_ci || fail study_ci
# The training set's Q²F1 is undefined as a value of the test sets, not for
# want of --train, which a study does not take.
[[ "$(grep -o 'a value of the test sets, measured against this set' study_ci.html | wc -l)" -ge 2 ]] &&
  ! grep -qF -- '(--train)' study_ci.html && ok study_training_reason || fail study_training_reason

# Several files: one page, a section each; the training set in the provenance.
"$stats" --html two.html --report --train report_train.txt four.txt study.csv >/dev/null 2>&1
[[ "$(grep -c '<section class="input"' two.html)" == 2 ]] && ok two_sections || fail two_sections
grep -qF "$(sha256sum <report_train.txt | cut -d' ' -f1)" two.html && ok train_sha256 || fail train_sha256

# The same page with one figure's prefix taken away shares its ids: the
# check sees it.
cp four.txt again.txt
"$stats" --html pair.html four.txt again.txt >/dev/null 2>&1
page check pair.html && grep -qF 'id="fig2-' pair.html || fail two_figures
sed '0,/fig2-/s//fig1-/; s/fig2-/fig1-/g' pair.html >shared.html
page check shared.html >/dev/null && fail shared_ids_seen || ok shared_ids_seen

# The trial of a model builder: three models, a training and a test set, 208
# compounds, --report --ci. The page is at most 300 KB and opens on the
# summary; then come the comparison, each model on each set in a <details>
# section (the test set's open), the figure, the definitions, the references
# and the provenance. Each test cell lists its ten largest errors and the
# summary names the best models as derive_page.py finds them.
/usr/bin/python3 "$here/make_trial.py" trial.csv
"$stats" --html trial.html --report --ci --expr pIC50 --calc pred_RF,pred_SVM,pred_GP --set Set --id ID \
  trial.csv >/dev/null 2>&1
size="$(stat -c %s trial.html)"
echo "the trial's page: $size bytes"
((size <= 300000)) && page check trial.html && ok trial_size || fail "trial_size $size"
/usr/bin/python3 - trial.html <<'PY' && ok trial_order || fail trial_order
import sys
page = open(sys.argv[1], encoding="utf-8").read()
marks = ['<section id="summary">', '<h3>The models compared</h3>', '<details class="cell"', "<figure",
         '<section id="definitions">', '<section id="references">', '<section id="provenance">']
at = [page.find(mark) for mark in marks]
sys.exit(0 if -1 not in at and at == sorted(at) and page.count("<figure") == 1 else "%r" % list(zip(marks, at)))
PY
page outline trial.html >outline.txt
printf '%s pred_%s — set %s\n' closed RF training open RF test closed SVM training open SVM test closed GP training \
  open GP test | cmp -s - outline.txt && ok trial_details || { fail trial_details; cat outline.txt; }
/usr/bin/python3 "$here/derive_page.py" trial.csv pIC50 pred_RF,pred_SVM,pred_GP ID Set test >derived_page.txt
page rows trial.html >trial_rows.txt
/usr/bin/python3 - derived_page.txt trial_rows.txt <<'PY' && ok trial_errors_best || fail trial_errors_best
import re, sys
derived = [line.split() for line in open(sys.argv[1], encoding="utf-8")]
expected = [tuple(d[1:]) for d in derived if d[0] == "errors"]
best = {d[0]: d[1] for d in derived if d[0].startswith("best")}
found, best_found = [], None
for line in open(sys.argv[2], encoding="utf-8"):
    cells = line.rstrip("\n").split(" | ")
    hit = re.match(r"The 10 largest errors of (\S+) \u2014 set test$", cells[0])
    if hit:
        found.append((hit[1], *cells[1:]))
    if cells[0] == "The best model on each test set":
        best_found = {"best_rmse": cells[2], "best_ccc": cells[4]}
ok = found == expected and len(found) == 30 and best_found == best
sys.exit(0 if ok else "%r != %r, %r != %r" % (found, expected, best_found, best))
PY

# Hostile text is escaped: a model named like markup stays text.
printf 'expr,<b>x</b>&\n1,2\n2,1\n3,4\n' >markup.csv
"$stats" --html markup.html markup.csv >/dev/null 2>&1
page check markup.html && grep -qF '&lt;b&gt;x&lt;/b&gt;&amp;' markup.html && ! grep -qF '<b>x' markup.html &&
  ok escaped || fail escaped

# Outputs: the page may not replace an input, nor share a file with --figure;
# an unwritable place fails with the system's words and keeps nothing.
"$stats" --html four.txt four.txt >/dev/null 2>err.txt
[[ $? == 2 ]] && grep -qF -- "--html four.txt would replace the input four.txt" err.txt && ok clash || fail clash
"$stats" --html same.svg --figure same.svg four.txt >/dev/null 2>err.txt
[[ $? == 2 ]] && grep -qF "name the same file" err.txt && ok clash_figure || fail clash_figure
"$stats" --html no/such/dir/p.html four.txt >/dev/null 2>err.txt
[[ $? == 1 ]] && grep -qF "velmora-stats: no/such/dir/p.html: No such file or directory" err.txt &&
  ok unwritable || { fail unwritable; cat err.txt; }

finish
