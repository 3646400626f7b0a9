#!/usr/bin/env bash
# velmora-stats on tables: each fixture table holds the pairs of eight.txt and
# must give its transcript; the bad tables give their messages; the exact
# save reads back to the same doubles. Expected texts are written by hand
# (the numbers of eight.txt come from derive_expected.py).
# Usage: bash tables.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
cp "$here"/fixtures/eight.txt "$here"/fixtures/four.txt "$here"/fixtures/tables/* "$work"/
cd "$work"
expected_output eight >eight.out

# same_case NAME STDERR ARGS...: the transcript of eight.txt, this stderr, exit 0.
same_case() {
  local name="$1" errors="$2"
  shift 2
  "$stats" "$@" >out.txt 2>err.txt </dev/null
  local status=$?
  { cat eight.out; echo "--- stderr"; [[ -n "$errors" ]] && echo "$errors"; echo "--- exit 0"; } >expected.txt
  transcript out.txt err.txt "$status" >actual.txt
  report "$name"
}

same_case pairs "" eight.txt
same_case pandas "" --expr pIC50 --calc pred pandas.csv
same_case pandas_by_number "" --expr 3 --calc 4 pandas.csv
same_case r_quoted_header "" --expr pIC50 --calc pred r_style.csv
same_case spreadsheet_bom_crlf "" --delimiter ';' --decimal-comma --expr ' pIC50' --calc pred spreadsheet.csv
same_case tsv "" knime.tsv
tail -n +2 knime.tsv >noheader.tab
same_case tsv_no_header "" --no-header noheader.tab
cp knime.tsv tabs.txt
same_case format_option "" --format tsv tabs.txt
"$stats" --format tsv - <knime.tsv >out.txt 2>err.txt
status=$?
{ cat eight.out; echo "--- stderr"; echo "--- exit 0"; } >expected.txt
transcript out.txt err.txt "$status" >actual.txt
report standard_input_tsv
same_case quoted_fields "" --expr 3 --calc 4 quoted.csv
same_case missing_values "velmora-stats: missing_values.csv: 5 rows without a value skipped" missing_values.csv

# Words named missing with --missing replace NA, NaN, N/A and null.
sed 's/^NA,/-,/; s/^null,NaN/.,-/; s|n/a|N.D.|' missing_values.csv >named_missing.csv
same_case named_missing "velmora-stats: named_missing.csv: 5 rows without a value skipped" \
  --missing '-,., n.d. ' named_missing.csv

# Aligned columns read with --delimiter ' ': the transcript of eight.txt.
tail -n +2 eight.txt | awk 'BEGIN { print "   pIC50      pred" } { printf "  %6s\t  %8s  \n", $1, $2 }' >aligned.txt
same_case aligned_columns "" --format csv --delimiter ' ' aligned.txt

# Columns by number pick the columns asked for: expr and calc swapped.
"$stats" --expr 2 --calc 1 knime.tsv >out.txt 2>&1
echo "min(expr)=5.150  max(expr)=8.200  min(calc)=4.800  max(calc)=8.050" >expected.txt
sed -n 2p out.txt >actual.txt
report swapped_columns

# A pairs file's columns by number: swapped (four.txt's expr 1..4, calc 1..5).
"$stats" --expr 2 --calc 1 four.txt >out.txt 2>&1
echo "min(expr)=1.000  max(expr)=5.000  min(calc)=1.000  max(calc)=4.000" >expected.txt
sed -n 2p out.txt >actual.txt
report swapped_pairs_columns
# A name or a third column is an error for a pairs file; the table still runs.
"$stats" --expr pIC50 --calc pred eight.txt pandas.csv >out.txt 2>err.txt
status=$?
{ echo "==> eight.txt <=="; echo; echo "==> pandas.csv <=="; cat eight.out; echo "--- stderr"
  echo 'velmora-stats: eight.txt: --expr "pIC50" names a column by its header, but a pairs file has none; choose 1 or 2.'
  echo "--- exit 1"; } >expected.txt
transcript out.txt err.txt "$status" >actual.txt
report pairs_column_by_name
"$stats" --expr 1 --calc 3 eight.txt >out.txt 2>err.txt
status=$?
{ echo "--- stderr"; echo "velmora-stats: eight.txt: --calc 3: a pairs file has only columns 1 and 2."; echo "--- exit 1"; } >expected.txt
transcript out.txt err.txt "$status" >actual.txt
report pairs_third_column

# The JSON line: the numbers of eight.txt, the format, the columns, the skipped rows.
# (A column name is an error for a pairs file, so eight.txt runs on its own.)
{
  "$stats" --json eight.txt
  "$stats" --json --expr pIC50 --calc pred pandas.csv missing_values.csv
} >actual.txt 2>/dev/null
numbers='"min_expr":4.8,"max_expr":8.05,"min_calc":5.15,"max_calc":8.2,"r":0.9664330218923414,"r2":0.9339927858039628,"ccc":0.9633754342673463,"iic":0.9664330218923407,"rm2":0.8606060084712683,"rm2_expr_on_calc":0.8943572481286726,"rm2_calc_on_expr":0.8268547688138642,"delta_rm2":0.06750247931480842,"error":null}'
{
  echo '{"file":"eight.txt","format":"pairs","expr_column":null,"calc_column":null,"n":8,"skipped":0,'"$numbers"
  echo '{"file":"pandas.csv","format":"csv","expr_column":"pIC50","calc_column":"pred","n":8,"skipped":0,'"$numbers"
  echo '{"file":"missing_values.csv","format":"csv","expr_column":"pIC50","calc_column":"pred","n":8,"skipped":5,'"$numbers"
} >expected.txt
report json
"$stats" --json --no-header noheader.tab >actual.txt 2>/dev/null
echo '{"file":"noheader.tab","format":"tsv","expr_column":null,"calc_column":null,"n":8,"skipped":0,'"$numbers" >expected.txt
report json_no_header

# Exact values at a large offset and near the top of the double range (the
# numbers from tests/core/derive_exact_values.py, exact fractions): CCC 0.8 at
# an offset of 1e16 as without it (by hand: 2·16/(32 + 8)), 0.8459 at 1e15
# where running sums gave 0.8620, and values near 1e300 that the window's
# sums overflow.
printf 'expr,calc\n1e16,10000000000000002\n10000000000000004,10000000000000004\n10000000000000008,10000000000000006\n' >offset16.csv
printf 'expr,calc\n' >offset15.csv
for pair in 8.75,7.25 6.5,6.5 8.5,7 3,3 8.5,7.75 6.75,5.5; do
  python3 -c "import sys; a, b = sys.argv[1].split(','); print(f'{1e15 + float(a)!r},{1e15 + float(b)!r}')" "$pair" >>offset15.csv
done
printf 'expr,calc\n1.5e300,1.25e300\n3e300,3.5e300\n2e300,1.5e300\n-1e300,-0.5e300\n' >huge.csv
"$stats" --json offset16.csv offset15.csv huge.csv 2>/dev/null | sed 's/.*"max_calc":[^,]*,//; s/,"error".*//' >actual.txt
cat >expected.txt <<'EOF2'
"r":1,"r2":1,"ccc":0.8,"iic":0.5,"rm2":0.25,"rm2_expr_on_calc":0.5,"rm2_calc_on_expr":5.333333333333329e-32,"delta_rm2":0.5
"r":0.9624090822114769,"r2":0.9262312415231373,"ccc":0.8459302325581395,"iic":0,"rm2":0.7077175429653441,"rm2_expr_on_calc":0.7679619738761375,"rm2_calc_on_expr":0.6474731120545506,"delta_rm2":0.120488861821587
"r":0.9530795822431125,"r2":0.9083606900887058,"ccc":0.9514925373134329,"iic":0.7148096866823346,"rm2":0.8565849336301128,"rm2_expr_on_calc":0.8873458028868986,"rm2_calc_on_expr":0.825824064373327,"delta_rm2":0.0615217385135716
EOF2
report exact_json
# The report decides the CCC criterion on the exact value: 0.8459 fails 0.85.
"$stats" --json --report offset15.csv 2>/dev/null | grep -o '"ccc":false' >actual.txt
echo '"ccc":false' >expected.txt
report exact_criterion

# bad_case NAME BYTES STDERR ARGS...: the table written with printf BYTES
# into NAME gives STDERR and exit 1, and prints nothing.
bad_case() {
  local name="$1" bytes="$2" errors="$3"
  shift 3
  printf "$bytes" >"$name"
  "$stats" "$@" "$name" >out.txt 2>err.txt
  local status=$?
  { echo "--- stderr"; echo "$errors"; echo "--- exit 1"; } >expected.txt
  transcript out.txt err.txt "$status" >actual.txt
  report "$name"
}

twelve='compound,pIC50,pred\n'
for i in 2 3 4 5 6 7 8 9 10 11; do twelve+="c$i,5.$i,6.$i\n"; done
bad_case not_a_number.csv "${twelve}c12,abc,6.0\n" \
  'velmora-stats: not_a_number.csv: line 12, column pIC50: "abc" is not a number.' --expr pIC50 --calc pred
bad_case too_few_fields.csv "${twelve}c12,6.0\n" \
  'velmora-stats: too_few_fields.csv: line 12 has 2 fields; column pred is field 3.' --expr pIC50 --calc pred
bad_case decimal_commas.csv 'pIC50,pred\n5,2,5,45\n' \
  "velmora-stats: decimal_commas.csv: line 2 has 4 fields but the header has 2; for values with decimal commas, save the table with ';' between fields and read it with --delimiter ';' --decimal-comma."
bad_case extra_field.csv "${twelve}c12,6.0,7,x\n" \
  'velmora-stats: extra_field.csv: line 12 has 4 fields but the header has 3.' --expr pIC50 --calc pred
bad_case one_field.csv 'a,b\n1\n' 'velmora-stats: one_field.csv: line 2 has 1 field; column b is field 2.'
bad_case unknown_column.csv "${twelve}" \
  'velmora-stats: unknown_column.csv: no column "pXC50"; the columns are: compound, pIC50, pred.' --expr pXC50 --calc pred
bad_case unknown_number.csv ',pIC50,pred\n1,2,3\n' \
  'velmora-stats: unknown_number.csv: no column 4; the columns are: "", pIC50, pred.' --expr 4 --calc 2
# Names and values from the file reach the terminal as \xNN and U+FFFD: an
# escape sequence does not act, a NUL does not cut the message.
bad_case control_header.csv 'p\x1b[2Jx\x00y,pred\n5,6\n' \
  'velmora-stats: control_header.csv: no column "pIC50"; the columns are: p\x1B[2Jx\x00y, pred.' --expr pIC50 --calc pred
bad_case control_value.csv 'a\x7f,b\n1,\xff\x1b]0;t\x07\n' \
  $'velmora-stats: control_value.csv: line 2, column b: "\xef\xbf\xbd\\x1B]0;t\\x07" is not a number.'
bad_case control_name.csv 'a\x7f,b\nx,2\n' \
  'velmora-stats: control_name.csv: line 2, column a\x7F: "x" is not a number.'
bad_case unclosed_quote.csv "${twelve}\"c12,6.0,7\nc13,1,2\n" \
  'velmora-stats: unclosed_quote.csv: line 12: a quoted field is not closed.' --expr pIC50 --calc pred
bad_case stray_quote.csv 'a,b\n1,2\n3,4"5\n' \
  'velmora-stats: stray_quote.csv: line 3: a quote is out of place; a field with quotes in it must be quoted whole, its quotes doubled.'
bad_case no_pairs.csv 'pIC50,pred\n5.2,\nNA,6\n' \
  'velmora-stats: no_pairs.csv: no rows with both an expr and a calc value.'
bad_case lone_cr.csv 'pIC50,pred\r5.2,5.4\r\r6.1,x\r' \
  'velmora-stats: lone_cr.csv: line 4, column pred: "x" is not a number.'
bad_case empty.csv '' 'velmora-stats: empty.csv: the table is empty.'
bad_case blank_lines.csv '\xef\xbb\xbf\n  \r\n\n' 'velmora-stats: blank_lines.csv: the table is empty.'
bad_case three_columns.csv "${twelve}" \
  'velmora-stats: three_columns.csv: the table has 3 columns; choose two with --expr and --calc. The columns are: compound, pIC50, pred.'
bad_case three_no_header.csv '1,2,3\n' \
  'velmora-stats: three_no_header.csv: the table has 3 columns; choose two with --expr and --calc (by number).' --no-header
bad_case header_as_values.csv 'a,b\n1,2\n' \
  'velmora-stats: header_as_values.csv: line 1, column 1: "a" is not a number.' --no-header
bad_case two_named_alike.csv 'a,a,b\n1,2,3\n' \
  'velmora-stats: two_named_alike.csv: two columns are named "a"; choose by number.' --expr a --calc b
bad_case point_with_decimal_comma.csv 'a;b\n2;3\n1.000,5;2\n' \
  'velmora-stats: point_with_decimal_comma.csv: line 3, column a: "1.000,5" is not a number.' --delimiter ';' --decimal-comma
bad_case comma_without_option.csv 'a;b\n1,5;2\n' \
  'velmora-stats: comma_without_option.csv: line 2, column a: "1,5" is not a number.' --delimiter ';'
# What the data file reads as 0 is no number in a table.
for text in - . + e5 .e1 1e; do
  bad_case "not_a_number_$text.csv" "expr,calc\n1,2\n3,$text\n" \
    "velmora-stats: not_a_number_$text.csv: line 3, column calc: \"$text\" is not a number."
done
bad_case default_words_replaced.csv 'a,b\n1,-\nNA,2\n' \
  'velmora-stats: default_words_replaced.csv: line 3, column a: "NA" is not a number.' --missing -
bad_case no_words_named.csv 'a,b\n1,-\nNA,2\n' \
  'velmora-stats: no_words_named.csv: line 2, column b: "-" is not a number.'
bad_case beyond_double.csv 'a,b\n1,2\n3,1e999\n' \
  'velmora-stats: beyond_double.csv: line 3, column b: "1e999" is beyond the range of a double.'
long=''
for i in 1 2 3 4 5 6 7; do long+='1234567890'; done
bad_case long_value.csv "a,b\n1,$long\n" \
  "velmora-stats: long_value.csv: line 2, column b: \"${long:0:64}...\" is longer than 64 characters."
bad_case line_of_record_start.csv 'note,pIC50,pred\n"a\nb",5,6\n\n"c\nd\ne",x,6\n' \
  'velmora-stats: line_of_record_start.csv: line 5, column pIC50: "x" is not a number.' --expr 2 --calc 3
bad_case above_max_pairs.csv 'a,b\n1,2\n3,4\nNA,1\n5,6\n' \
  'velmora-stats: above_max_pairs.csv: The file holds 3 pairs; at most 2 can be read.' --max-pairs 2

# A UTF-16 file with its byte-order mark reads as the same text in UTF-8: a
# spreadsheet's "Unicode text" (tab-separated UTF-16LE with CR LF) and a
# big-endian pairs file, both encoded by iconv. A broken unit is refused with
# its line, also one after the last pair a pairs file announces.
{ printf '\xff\xfe'; sed 's/$/\r/' knime.tsv | iconv -f UTF-8 -t UTF-16LE; } >unicode_text.txt
same_case utf16le_unicode_text "" --format tsv unicode_text.txt
{ printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE eight.txt; } >eight_utf16.txt
same_case utf16be_pairs "" eight_utf16.txt
bad_case unpaired_surrogate.csv '\xff\xfea\x00,\x00b\x00\r\x00\n\x001\x00,\x00\x3d\xd8\n\x00' \
  'velmora-stats: unpaired_surrogate.csv: line 2: the UTF-16 text has an unpaired surrogate (0xD83D).'
# The count is shown once read, as for any problem of a pairs file's records.
printf '\xfe\xff\x001\x00\n\x001\x00 \x002\x00\n\x00' >odd_utf16.txt
"$stats" odd_utf16.txt >out.txt 2>err.txt
status=$?
{
  echo "n=1"
  echo "--- stderr"
  echo "velmora-stats: odd_utf16.txt: line 3: the UTF-16 text ends in the middle of a character (its count of bytes is odd)."
  echo "--- exit 1"
} >expected.txt
transcript out.txt err.txt "$status" >actual.txt
report odd_utf16

# The report names where its largest error lies: the line on which that
# row's record starts (the header is line 1; a quoted field spans its lines)
# and, with --id, the row's identifier, safe for a terminal in the text and a
# JSON string with --json. A pairs file gives the line of the pair's first
# value, and has no identifier column.
printf 'id,note,pIC50,pred\nc1,"a\nb",5.0,5.5\n\nc\x1b2,x,6.0,4.0\nc3,y,7.0,7.25\n' >ids.csv
"$stats" --report --expr pIC50 --calc pred --id id ids.csv 2>&1 | grep '^max_abs_error' >actual.txt
printf '%s\n' 'max_abs_error           = 2.0000' 'max_abs_error_row       = 2' 'max_abs_error_line      = 5' \
  'max_abs_error_id        = c\x1B2' >expected.txt
report report_id_text
"$stats" --json --report --expr 3 --calc 4 --id 1 ids.csv | grep -o '"max_abs_error_row":[^}]*"q2_f1"' >actual.txt
echo '"max_abs_error_row":2,"max_abs_error_line":5,"max_abs_error_id":"c\u001b2","q2_f1"' >expected.txt
report report_id_json
printf '3\n1 2\n\n  5\n   9\n4 4\n' >split_pair.txt
{
  "$stats" --report split_pair.txt
  "$stats" --report --expr 3 --calc 4 ids.csv
} 2>&1 | grep '^max_abs_error_line' >actual.txt
printf '%s\n' 'max_abs_error_line      = 4' 'max_abs_error_line      = 5' >expected.txt
report report_line_pairs_and_table
"$stats" --report --id 1 --expr 3 --calc 4 split_pair.txt ids.csv >out.txt 2>err.txt
status=$?
{ grep '^max_abs_error_id' out.txt; cat err.txt; echo "--- exit $status"; } >actual.txt
{
  echo 'max_abs_error_id        = c\x1B2'
  echo 'velmora-stats: split_pair.txt: --id names an identifier column, but a pairs file holds only its two values.'
  echo '--- exit 1'
} >expected.txt
report id_on_a_pairs_file
"$stats" --report --id pred --expr pIC50 --calc pred ids.csv >out.txt 2>err.txt
echo "--- exit $?" >>err.txt
head -n 1 err.txt >actual.txt
tail -n 1 err.txt >>actual.txt
printf '%s\n' "velmora-stats: --id and --calc name the same column 'pred'" '--- exit 2' >expected.txt
report id_is_the_calc_column
# A pattern that finds one model reads as a study table, then runs as the
# ordinary run, its largest error's place included.
"$stats" --report --expr pIC50 --calc 'pr*' --id id ids.csv 2>&1 | grep '^max_abs_error' >actual.txt
printf '%s\n' 'max_abs_error           = 2.0000' 'max_abs_error_row       = 2' 'max_abs_error_line      = 5' \
  'max_abs_error_id        = c\x1B2' >expected.txt
report id_with_a_study

# A header and no rows: no row to analyse, as when every row lacks a value.
bad_case header_only.csv 'pIC50,pred\n' 'velmora-stats: header_only.csv: no rows with both an expr and a calc value.'

# One skipped row is said in the singular.
printf 'a,b\n1,2\n\nNA,3\n4,6\n2,3\n' >one_skipped.csv
"$stats" one_skipped.csv >/dev/null 2>actual.txt
echo "velmora-stats: one_skipped.csv: 1 row without a value skipped" >expected.txt
report one_skipped

finish
