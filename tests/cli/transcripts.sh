#!/usr/bin/env bash
# velmora-stats against hand-written transcripts: for each case the standard
# output, then "--- stderr" and the standard error, then "--- exit N", must
# equal expected/CASE.expected.txt. The expected numbers come from the
# worked examples and from derive_expected.py, never from a run of the tool.
# Usage: bash transcripts.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
cp "$here"/fixtures/*.txt "$work"/
cp "$here"/fixtures/scale.txt "$work"/ExprCalc.txt
cd "$work"

# run_case NAME STDIN ARGS...: runs velmora-stats in the work folder.
run_case() {
  local name="$1" input="$2"
  shift 2
  local expected="$here/expected/$name.expected.txt"
  "$stats" "$@" <"$input" >out.txt 2>err.txt
  transcript out.txt err.txt $? >actual.txt
  report "$name" "$expected"
}

# Good data, the window's worked examples and a file above the window's 1000.
run_case scale /dev/null scale.txt
run_case four /dev/null four.txt
run_case pairs1500 /dev/null pairs1500.txt
run_case default_file /dev/null
# Values near 1e-161, where the window's rule loses the digits of CCC and rm2
# (it gives 0.9792 and 0.9219): the texts show the exact values
# (tests/core/derive_checked_stats.py).
run_case tiny /dev/null tiny.txt
# Each kind of failure: the texts shown so far stay, the message goes to stderr.
run_case bad_value /dev/null bad_value.txt
run_case bad_count /dev/null bad_count.txt
run_case constant_expr /dev/null constant_expr.txt
run_case empty /dev/null empty.txt
run_case overflow /dev/null overflow.txt
run_case huge_count /dev/null huge_count.txt
run_case missing /dev/null missing.txt
run_case empty_name /dev/null ""
run_case max_pairs /dev/null --max-pairs 3 scale.txt four.txt
# Several files, standard input.
run_case several /dev/null scale.txt bad_value.txt missing.txt four.txt
run_case stdin four.txt -
run_case stdin_among_files four.txt scale.txt -
run_case json /dev/null --json scale.txt four.txt constant_expr.txt bad_count.txt bad_value.txt missing.txt \
  pairs1500.txt
# The external-validation report: with a training set; several files, one
# failing after its data were read (the report still runs), one not found;
# a training file that cannot be read.
run_case report_train /dev/null --report --train report_train.txt report_textbook.txt
# The same training values as a table: its expr column, missing rows skipped
# and noted. The column names apply to both files, so the data file is a
# table too.
cp "$here"/fixtures/tables/report_train.csv "$work"/
{ echo observed,predicted; tail -n +2 report_textbook.txt | tr ' ' ','; } >report_textbook.csv
run_case report_train_table /dev/null --report --train report_train.csv --expr observed --calc predicted report_textbook.csv
run_case report_several /dev/null --report report_textbook.txt report_constant.txt missing.txt
run_case report_train_missing /dev/null --report --train nothere.txt report_textbook.txt
# Usage.
run_case version /dev/null --version
run_case unknown_option /dev/null --bogus scale.txt
run_case short_option /dev/null -j scale.txt
run_case plot_two_files /dev/null --plot p.png scale.txt four.txt
run_case save_as_two_files /dev/null --save-as s.txt scale.txt four.txt
run_case max_pairs_zero /dev/null --max-pairs 0 scale.txt
run_case max_pairs_missing /dev/null scale.txt --max-pairs

# --help: usage on stdout, exit 0, nothing on stderr.
"$stats" --help >out.txt 2>err.txt
status=$?
if [[ $status -eq 0 && ! -s err.txt ]] && head -n 1 out.txt | grep -q '^Usage: velmora-stats ' &&
  grep -q -- '--max-pairs M' out.txt; then
  ok help
else
  fail "help (exit $status)"
fi

finish
