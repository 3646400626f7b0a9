#!/usr/bin/env bash
# velmora-stats on .xlsx workbooks written by openpyxl and xlsxwriter
# (make_workbooks.py): each good workbook gives the same JSON values as the
# same table as CSV; each bad or hostile one its message, exit 1, no output.
# Usage: bash xlsx.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import openpyxl, xlsxwriter' 2>/dev/null; then python="$candidate"; break; fi
done
[[ -n "$python" ]] || { echo "skipped: python3-openpyxl and python3-xlsxwriter are needed"; exit 77; }
make_work
"$python" "$here/make_workbooks.py" "$work" || exit 1
cd "$work"

# JSON without the keys that name the input.
values() { sed -E 's/"file":"[^"]*",//; s/"format":"[^"]*",//; s/"sheet":"[^"]*",//'; }

# same_values NAME SHEET NOTES "CSV ARGS" "WORKBOOK ARGS": the workbook's
# JSON values and exit status equal the CSV's, its "format" and "sheet" are
# "xlsx" and SHEET, and standard error holds the CSV's lines, then NOTES.
same_values() {
  local name="$1" sheet="$2" notes="$3" csv_args workbook_args
  read -r -a csv_args <<<"$4"
  read -r -a workbook_args <<<"$5"
  local csv="${csv_args[-1]}" workbook="${workbook_args[-1]}"
  "$stats" --json "${csv_args[@]}" 2>csv_err.txt | values >expected.txt
  local csv_status=${PIPESTATUS[0]}
  "$stats" --json "${workbook_args[@]}" >json.txt 2>err.txt
  local status=$?
  values <json.txt >actual.txt
  report "$name"
  { echo "\"format\":\"xlsx\",\"sheet\":\"$sheet\""; sed "s/^velmora-stats: $csv: /velmora-stats: $workbook: /" csv_err.txt
    [[ -n "$notes" ]] && echo "$notes"; echo "exit $csv_status"; } >expected.txt
  { grep -o '"format":"[^"]*","sheet":"[^"]*"' json.txt; cat err.txt; echo "exit $status"; } >actual.txt
  report "$name (format, sheet, notes)"
}

text_note="velmora-stats: shared.xlsx: 2 values stored as text read as numbers"
same_values numbers Data "" "numbers.csv" "numbers.xlsx"
same_values shared_strings_as_text "Results 1" "$text_note" "--expr pIC50 --calc pred shared.csv" \
  "--expr pIC50 --calc pred shared.xlsx"
# The table starts in column B: its numbers count from column A.
same_values shared_by_number "Results 1" "$text_note" "--expr 2 --calc 3 shared.csv" "--expr 3 --calc 4 shared.xlsx"
same_values first_visible Visible "" "sheets.csv" "sheets.xlsx"
same_values sheet_by_name Hidden "" "sheets_hidden.csv" "--sheet Hidden sheets.xlsx"
same_values sheet_by_number Second "" "sheets_second.csv" "--sheet 3 sheets.xlsx"
same_values formula_values Sheet1 "" "formulas.csv" "formulas.xlsx"

# A study of two models and three sets reads from a sheet as from the same
# table as CSV: the text, the JSON lines and the reports.
study_note="velmora-stats: study.xlsx: 1 value stored as text read as a number"
for options in "" "--json" "--report --id ID" "--json --report"; do
  # shellcheck disable=SC2086
  "$stats" $options --set Set --expr pIC50 --calc 'pred_*' study.csv 2>err.txt | values >expected.txt
  sed 's/study\.csv/study.xlsx/g' err.txt >>expected.txt
  echo "$study_note" >>expected.txt
  # shellcheck disable=SC2086
  "$stats" $options --set Set --expr pIC50 --calc 'pred_*' study.xlsx 2>err.txt | values >actual.txt
  cat err.txt >>actual.txt
  report "study ${options:-text}"
done
"$stats" --json --set Set --expr pIC50 --calc pred_a,pred_b study.xlsx 2>/dev/null |
  grep -c '"format":"xlsx","sheet":"Study"' >actual.txt
"$stats" --json --set Set --expr pIC50 --calc pred_a,pred_b study.csv 2>/dev/null | wc -l >expected.txt
report "study lines name the sheet"

# Standard input and a name without the suffix: --format xlsx.
"$stats" --json numbers.csv 2>/dev/null | values >expected.txt
"$stats" --json --format xlsx - <numbers.xlsx 2>/dev/null | values >actual.txt
report standard_input
cp numbers.xlsx numbers.bin
"$stats" --json --format xlsx numbers.bin 2>/dev/null | values >actual.txt
report format_option
cp numbers.xlsx NUMBERS.XLSM
"$stats" --json NUMBERS.XLSM 2>/dev/null | values >actual.txt
report suffix_in_any_case

# --train reads a workbook's expr column.
"$stats" --report --train sheets.csv numbers.csv >expected.txt 2>&1
"$stats" --report --train sheets.xlsx numbers.csv >actual.txt 2>&1
sed -i 's/sheets.xlsx/sheets.csv/' actual.txt
report train

# refused MESSAGE ARGS...: exit 1, this message, nothing on standard output.
refused() {
  local message="$1"
  shift
  local file="${*: -1}"
  "$stats" "$@" >out.txt 2>err.txt </dev/null
  local status=$?
  { echo "velmora-stats: $file: $message"; echo "exit 1"; } >expected.txt
  { cat out.txt err.txt; echo "exit $status"; } >actual.txt
  report "refused $file $*"
}

refused 'Sheet1!B3: a formula in a workbook that asks to be recalculated when opened, so its stored value cannot be trusted; open the workbook in a spreadsheet program and save it, or save it as CSV.' recalc.xlsx
refused 'Sheet!B4: a formula without a stored value; open the workbook in a spreadsheet program and save it.' no_value.xlsx
refused 'Sheet1!B4: a date (formatted as "yyyy-mm-dd") is not a measurement.' date.xlsx
refused 'Sheet1!B4: TRUE is a boolean, not a number.' boolean.xlsx
refused 'Sheet1!B12: "abc" is not a number.' text.xlsx
refused "Sheet1!C4: a value right of the header's last column, B." wide.xlsx
refused 'Study!A2: "c1" is not a number.' --set Set --expr pIC50 --calc pred_a,ID study.xlsx
refused 'the file is not an .xlsx workbook: it is not a zip archive, or it is truncated (an archive keeps its directory at its end).' truncated.xlsx
refused 'the file is not an .xlsx workbook: it is not a zip archive, or it is truncated (an archive keeps its directory at its end).' table.xlsx
refused 'the file is an encrypted workbook or an old .xls file, not an .xlsx archive; save it as .xlsx without a password, or as CSV.' compound.xlsx
refused 'the workbook is encrypted; save it without a password.' encrypted.xlsx
refused 'a .xls workbook cannot be read; save it as .xlsx or CSV.' old.xls
refused 'a .ods workbook cannot be read; save it as .xlsx or CSV.' open.ods
refused 'xl/worksheets/sheet1.xml holds a document type declaration, which no workbook has; refused.' laughs.xlsx
refused 'the workbook has no part xl/worksheets/sheet1.xml for its sheet "Data".' no_part.xlsx
refused 'the sheet "Chart" is a chartsheet, not a worksheet.' --sheet Chart sheets.xlsx
refused 'the workbook has no sheet "Nope"; its sheets are: "Chart" (a chartsheet), "Hidden" (hidden), "Visible", "Second".' --sheet Nope sheets.xlsx
refused 'the workbook has no sheet named "4" and 3 worksheets; its sheets are: "Chart" (a chartsheet), "Hidden" (hidden), "Visible", "Second".' --sheet 4 sheets.xlsx

# A zip bomb is refused by its ratio while it inflates (the message says so),
# and a bomb saved over an output leaves it whole. The time it takes is a
# benchmark's business; the limit here only stops a run that hangs.
echo "kept" >kept.txt
timeout 120 "$stats" --save-as kept.txt bomb.xlsx >out.txt 2>err.txt </dev/null
status=$?
{ echo "velmora-stats: bomb.xlsx: xl/worksheets/sheet1.xml inflates to more than 1000 times its compressed size; refused as a possible zip bomb."; echo "exit 1"; } >expected.txt
{ cat out.txt err.txt; echo "exit $status"; } >actual.txt
report "refused bomb.xlsx"
echo "kept" >expected.txt
cp kept.txt actual.txt
report "bomb leaves the output"

# Usage errors: table options that do not apply to a workbook.
usage() {  # usage MESSAGE ARGS...
  local message="$1"
  shift
  "$stats" "$@" >out.txt 2>err.txt </dev/null
  local status=$?
  { echo "velmora-stats: $message"; echo "exit 2"; } >expected.txt
  { cat out.txt; head -1 err.txt; echo "exit $status"; } >actual.txt
  report "usage $*"
}
usage "--delimiter applies to csv and tsv tables, not to the workbook numbers.xlsx" --delimiter ';' numbers.xlsx
usage "--decimal-comma applies to csv and tsv tables, not to the workbook numbers.xlsx" --decimal-comma numbers.xlsx
usage "--sheet applies to .xlsx workbooks, and no input is one" --sheet 1 numbers.csv

finish
