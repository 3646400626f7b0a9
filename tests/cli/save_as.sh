#!/usr/bin/env bash
# --save-as: the data set, once read, in the fixed-width form; read back it
# gives the same analysis. Written also when a later stage fails, not when
# the file could not be read.
# Usage: bash save_as.sh VELMORA_STATS TESTS_CLI_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
fixtures="$here/fixtures"

# The writer's worked example: (1.5, -2.25) and (10, 0.0625).
"$stats" --save-as "$work/example.txt" "$fixtures/writer_example.txt" >/dev/null
printf '2\r\n    1.500   -2.250\r\n   10.000    0.063\r\n' >"$work/example.expected"
cmp "$work/example.txt" "$work/example.expected" || fail_now "writer example bytes"

# Round trip: whole numbers survive the 3 decimals, so the saved file gives
# the transcript of the original.
"$stats" --save-as "$work/four.txt" "$fixtures/four.txt" >/dev/null
printf '4\r\n    1.000    3.000\r\n    2.000    1.000\r\n    3.000    5.000\r\n    4.000    3.000\r\n' \
  >"$work/four.expected"
cmp "$work/four.txt" "$work/four.expected" || fail_now "four.txt bytes"
"$stats" "$work/four.txt" >"$work/again.out"
expected_output four | diff -u - "$work/again.out" || fail_now "read back"

# Standard input as the source.
"$stats" --save-as "$work/stdin.txt" - <"$fixtures/four.txt" >/dev/null
cmp "$work/stdin.txt" "$work/four.expected" || fail_now "from standard input"

# A later stage fails: the data set was read and is saved; exit 1 all the same.
status=0
"$stats" --save-as "$work/constant.txt" "$fixtures/constant_expr.txt" >/dev/null 2>&1 || status=$?
[[ $status -eq 1 ]] || fail_now "constant_expr exit $status"
printf '3\r\n    1.000    2.000\r\n    1.000    3.000\r\n    1.000    4.000\r\n' | cmp - "$work/constant.txt" ||
  fail_now "constant_expr bytes"

# LoadData fails: nothing is written.
status=0
"$stats" --save-as "$work/bad.txt" "$fixtures/bad_value.txt" >/dev/null 2>&1 || status=$?
[[ $status -eq 1 && ! -e "$work/bad.txt" ]] || fail_now "bad_value exit $status or file written"

# A target that cannot be written: its message, exit 1, the analysis still printed.
status=0
"$stats" --save-as "$work/no/such/dir.txt" "$fixtures/four.txt" >"$work/out" 2>"$work/err" || status=$?
[[ $status -eq 1 ]] || fail_now "unwritable target exit $status"
[[ "$(cat "$work/err")" == "velmora-stats: $work/no/such/dir.txt: No such file or directory" ]] || fail_now "message: $(cat "$work/err")"
grep -qx 'R2              = 0.1000' "$work/out" || fail_now "analysis missing"
# The 3 decimals change a value: said on stderr, counted; none for whole numbers.
printf 'a,b\n1.2345,2\n3,4.5678\n-0.0625,6\n' >"$work/fine.csv"
"$stats" --save-as "$work/fine.txt" "$work/fine.csv" >/dev/null 2>"$work/err"
[[ "$(cat "$work/err")" == "velmora-stats: $work/fine.csv: 3 values rounded to 3 decimals by --save-as" ]] ||
  fail_now "rounding message: $(cat "$work/err")"
printf 'a,b\n1.5,2\n3,4.0001\n' >"$work/one.csv"
"$stats" --save-as "$work/one.txt" "$work/one.csv" >/dev/null 2>"$work/err"
[[ "$(cat "$work/err")" == "velmora-stats: $work/one.csv: 1 value rounded to 3 decimals by --save-as" ]] ||
  fail_now "rounding message, one value: $(cat "$work/err")"
"$stats" --save-as "$work/four.txt" "$fixtures/four.txt" >/dev/null 2>"$work/err"
[[ ! -s "$work/err" ]] || fail_now "whole numbers reported as rounded: $(cat "$work/err")"

# --save-as-exact: the shortest texts that read back to the same doubles, as
# a data file; read back, it gives the same JSON line but for name and format.
"$stats" --save-as-exact "$work/exact.txt" --expr pIC50 --calc pred "$fixtures/tables/pandas.csv" >/dev/null
printf '8\r\n5.2 5.45\r\n6.1 5.9\r\n7.35 7.1\r\n4.8 5.15\r\n8.05 7.6\r\n6.6 6.85\r\n5.75 5.5\r\n7.9 8.2\r\n' |
  cmp - "$work/exact.txt" || fail_now "exact bytes"
# Values at the edge of the reader's double rounding, 17 digits, tiny and huge.
cp "$here/fixtures/exact_edges.csv" "$work/edges.csv"
"$stats" --save-as-exact "$work/edges.txt" "$work/edges.csv" >/dev/null 2>&1
# The texts of the table are the ones derive_exact_text.py gives these doubles.
{ printf '6\r\n'; tail -n +2 "$work/edges.csv" | tr ',' ' ' | sed 's/$/\r/'; } | cmp - "$work/edges.txt" ||
  fail_now "edges bytes"
"$stats" --json "$work/edges.csv" 2>/dev/null | sed 's/^{"file":[^,]*,"format":"csv","expr_column":"expr","calc_column":"calc",/{/' >"$work/a.json"
"$stats" --json "$work/edges.txt" 2>/dev/null | sed 's/^{"file":[^,]*,"format":"pairs","expr_column":null,"calc_column":null,/{/' >"$work/b.json"
cmp "$work/a.json" "$work/b.json" || fail_now "edges read back: $(cat "$work/a.json" "$work/b.json")"

# --save-as to a table's name is a usage error with a hint; nothing written.
for name in out.csv OUT.TSV; do
  status=0
  "$stats" --save-as "$work/$name" "$fixtures/four.txt" >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 2 && ! -s "$work/out" && ! -e "$work/$name" ]] || fail_now "--save-as $name: exit $status"
  [[ "$(head -n 1 "$work/err")" == "velmora-stats: --save-as writes the fixed-width data file, not a table: '$work/$name' (use --save-as-exact for a CSV or TSV table)" ]] ||
    fail_now "--save-as $name: $(cat "$work/err")"
done

# --save-as-exact to a table: the input's column names, LF lines, texts that
# read back to the same doubles under the data file's rule and correct
# rounding (derive_exact_table.py), at the edges of the reader's rounding.
"$stats" --save-as-exact "$work/exact.csv" "$fixtures/exact_table.csv" >/dev/null 2>&1 || true
/usr/bin/python3 "$here/derive_exact_table.py" "$fixtures/exact_table.csv" , | cmp - "$work/exact.csv" ||
  fail_now "exact table bytes: $(cat "$work/exact.csv")"
"$stats" --save-as-exact "$work/exact.TSV" "$fixtures/exact_table.csv" >/dev/null 2>&1 || true
/usr/bin/python3 "$here/derive_exact_table.py" "$fixtures/exact_table.csv" "$(printf '\t')" | cmp - "$work/exact.TSV" ||
  fail_now "exact TSV bytes: $(cat "$work/exact.TSV")"
# A pairs file's columns are expr and calc; a name the reader would split is quoted.
"$stats" --save-as-exact "$work/four.csv" "$fixtures/four.txt" >/dev/null
printf 'expr,calc\n1,3\n2,1\n3,5\n4,3\n' | cmp - "$work/four.csv" || fail_now "pairs to CSV: $(cat "$work/four.csv")"
printf 'a,b\t"x""y"\n0.1\t2\n' >"$work/named.tsv"
"$stats" --save-as-exact "$work/named.csv" "$work/named.tsv" >/dev/null 2>&1 || true
printf '"a,b","x""y"\n0.1,2\n' | cmp - "$work/named.csv" || fail_now "quoted names: $(cat "$work/named.csv")"
echo "ok: save-as"
