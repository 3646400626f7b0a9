#!/usr/bin/env bash
# What reaches a terminal and standard output: names from files and the
# command line escaped in the texts and messages (not in JSON or the tables),
# the long table on standard output with --table -, a table of a header
# alone, and control characters in the page's names.
# Usage: bash terminal.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
make_work
cd "$work"

printf 'e,c\n1,1.2\n2,1.9\n3,3.2\n4,3.8\n' >t.csv
rlo=$'\u202e' lri=$'\u2066' pdi=$'\u2069'
# Two models whose names hold bidirectional controls.
printf 'e,m%sab,n%sx%s\n1,1.2,0.9\n2,1.9,2.2\n3,3.2,2.7\n4,3.8,4.1\n' "$rlo" "$lri" "$pdi" >bidi.csv

# no_raw FILE WHAT: FILE holds no control byte but line feeds, and no
# bidirectional control.
no_raw() {
  if LC_ALL=C grep -qP '[\x00-\x09\x0B-\x1F\x7F]|\xE2\x80[\xAA-\xAE]|\xE2\x81[\xA6-\xA9]' "$1"; then
    fail "$2: raw bytes: $(od -c "$1" | head -5)"
  else
    ok "$2"
  fi
}

# contains FILE TEXT WHAT: FILE holds the literal TEXT.
contains() {
  if grep -qF -- "$2" "$1"; then ok "$3"; else fail "$3: no '$2' in: $(cat "$1")"; fi
}

# --- File names and bidirectional controls in the texts and messages.
esc="$(printf 'esc\033[31mred.csv')"
cp t.csv "$esc"
cp t.csv "r${rlo}l.csv"
"$stats" t.csv "$esc" "r${rlo}l.csv" >out.txt 2>err.txt
contains out.txt '==> esc\x1B[31mred.csv <==' "header escapes a control byte"
contains out.txt '==> r\u202El.csv <==' "header escapes a bidirectional control"
no_raw out.txt "headers"

missing="$(printf 'gone\033]0;t\007%s.csv' "$lri")"
"$stats" "$missing" >out.txt 2>err.txt
contains err.txt 'velmora-stats: gone\x1B]0;t\x07\u2066.csv: ' "a message escapes the file name"
no_raw err.txt "message on a missing file"

"$stats" --expr e --calc "m${rlo}ab" --calc "n${lri}x${pdi}" bidi.csv >out.txt 2>err.txt
contains out.txt 'm\u202Eab' "study header escapes U+202E"
contains out.txt 'n\u2066x\u2069' "study header escapes U+2066 and U+2069"
no_raw out.txt "study table"
"$stats" --expr e --calc "m${rlo}ab" --calc "zz${rlo}" bidi.csv >out.txt 2>err.txt
echo 'velmora-stats: bidi.csv: --calc zz\u202E names no column (the columns: e, m\u202Eab, n\u2066x\u2069).' >expected.txt
cp err.txt actual.txt
report "a message escapes column names"

# JSON and the long table keep the names as the file has them.
"$stats" --json --table raw.csv --expr e --calc "m${rlo}ab" --calc "n${lri}x${pdi}" bidi.csv >out.txt 2>err.txt
contains out.txt "\"model\":\"m${rlo}ab\"" "JSON keeps the name"
contains raw.csv "bidi.csv,m${rlo}ab," "the table keeps the name"
"$stats" --json "$esc" >out.txt 2>err.txt
contains out.txt '"file":"esc\u001b[31mred.csv"' "JSON escapes as JSON only"

# --- --table -: the long table on standard output in place of the texts.
# same_table NAME FILE ARGS...: ARGS with --table - give FILE as ARGS with
# --table FILE wrote it, and the same messages and exit status.
same_table() {
  local name="$1" file="$2"
  shift 2
  "$stats" --table "$file" "$@" >file_out.txt 2>file_err.txt
  local file_status=$?
  "$stats" --table - "$@" >actual.txt 2>std_err.txt
  local std_status=$?
  if [[ ! -s file_out.txt ]]; then
    fail "$name: the run with a file printed no texts"
  elif ! cmp -s "$file" actual.txt; then
    fail "$name: $(diff "$file" actual.txt | head -5)"
  elif [[ $file_status -ne $std_status ]] || ! cmp -s file_err.txt std_err.txt; then
    fail "$name: exit $file_status/$std_status, $(cat file_err.txt) / $(cat std_err.txt)"
  else
    ok "$name"
  fi
}
same_table "table - as CSV" o.csv t.csv
same_table "table - of several files" o.csv t.csv "$esc"
same_table "table - of a study" o.csv --expr e --calc "m${rlo}ab" --calc "n${lri}x${pdi}" --report bidi.csv
same_table "table - with intervals" o.csv --ci --resamples 200 --report t.csv
"$stats" --table o.csv t.csv >/dev/null 2>&1
"$stats" --table o.tsv t.csv >/dev/null 2>&1
"$stats" --table - --table-format tsv t.csv >actual.txt 2>err.txt
cmp -s o.tsv actual.txt && [[ ! -s err.txt ]] && ok "table - as TSV" || fail "table - as TSV: $(head -3 actual.txt)"
grep -q $'^file\tmodel\tset\tvalue_name\tvalue\tlower\tupper\ttext\treference$' o.tsv && ok "the TSV is one" || fail "TSV: $(head -1 o.tsv)"
"$stats" --table results.txt --table-format tsv t.csv >/dev/null 2>&1
cmp -s o.tsv results.txt && ok "a name without extension takes --table-format" || fail "results.txt"
"$stats" --table results.CSV --table-format csv t.csv >/dev/null 2>&1
cmp -s o.csv results.CSV && ok "the format may repeat the extension" || fail "results.CSV"
# The wide form takes the same rules: its own extension, else --table-format.
"$stats" --table - --table-wide w.tsv t.csv >o2.csv 2>/dev/null
"$stats" --table-wide - --table-format tsv t.csv >actual.txt 2>err.txt
cmp -s w.tsv actual.txt && cmp -s o.csv o2.csv && [[ ! -s err.txt ]] && ok "table-wide - as TSV" ||
  fail "table-wide - as TSV: $(head -3 actual.txt)"
grep -q $'^file\tmodel\tset\treference\tn\tr\t' w.tsv && [[ $(wc -l <w.tsv) -eq 2 ]] && ok "the wide TSV is one row" ||
  fail "wide TSV: $(head -2 w.tsv)"
# A failed file leaves its message and exit status; the others' rows go out.
"$stats" --table - t.csv gone.csv >actual.txt 2>err.txt
status=$?
"$stats" --table o.csv t.csv >/dev/null 2>&1
cmp -s o.csv actual.txt && [[ $status -eq 1 ]] && contains err.txt 'velmora-stats: gone.csv: ' "table - with a failed file" ||
  fail "table - with a failed file: exit $status"

# refused STATUS MESSAGE ARGS...: exit STATUS, MESSAGE the first line of
# standard error, nothing on standard output, no file "-".
refused() {
  local status="$1" message="$2"
  shift 2
  "$stats" "$@" >out.txt 2>err.txt </dev/null
  local got=$?
  if [[ $got -ne $status || -s out.txt || -e ./- || "$(head -1 err.txt)" != "velmora-stats: $message" ]]; then
    fail "$*: exit $got, '$(head -1 err.txt)'"
  else
    ok "refused: $*"
  fi
}
refused 2 "--json and --table - both write standard output; at most one output may be -" --json --table - t.csv
refused 2 "--json and --table-wide - both write standard output; at most one output may be -" --json --table-wide - t.csv
refused 2 "--table - and --table-wide - both write standard output; at most one output may be -" \
  --table - --table-wide - t.csv
for output in html plot save-as save-as-exact; do
  refused 2 "--$output - : only --table and --table-wide write standard output as -; name a file (or /dev/stdout)" \
    --"$output" - t.csv
done
refused 2 "--table o.csv names csv but --table-format is tsv" --table o.csv --table-format tsv t.csv
refused 2 "--table o.tsv names tsv but --table-format is csv" --table o.tsv --table-format csv t.csv
refused 2 "--table writes CSV or TSV: its FILE must end in .csv or .tsv, or --table-format csv or tsv must name the format" \
  --table /dev/stdout t.csv
refused 2 "--table-format needs --table or --table-wide" --table-format csv t.csv
refused 2 "--table-wide w.csv names csv but --table-format is tsv" --table - --table-wide w.csv --table-format tsv t.csv
refused 2 "--table-wide writes CSV or TSV: its FILE must end in .csv or .tsv, or --table-format csv or tsv must name the format" \
  --table-wide /dev/stdout t.csv
refused 2 "invalid --table-format value 'xlsx' (csv or tsv)" --table - --table-format xlsx t.csv

# --- A table of a header alone: the words of a table whose rows all lack a
# value, exit 1, whatever the outputs.
printf 'e,c\n' >header.csv
printf 'e,c\n1,\n,2\n' >empty_rows.csv
for options in "" "--report" "--report --ci" "--json"; do
  # shellcheck disable=SC2086
  "$stats" $options header.csv >out.txt 2>actual.txt
  status=$?
  # shellcheck disable=SC2086
  "$stats" $options empty_rows.csv >empty_out.txt 2>empty_err.txt
  sed 's/empty_rows\.csv/header.csv/' empty_err.txt >expected.txt
  echo 'velmora-stats: header.csv: no rows with both an expr and a calc value.' | cmp -s - actual.txt ||
    fail "header alone ${options:-plain}: $(cat actual.txt)"
  [[ $status -eq 1 ]] || fail "header alone ${options:-plain}: exit $status"
  if [[ $options == --json ]]; then
    contains out.txt '"error":"no rows with both an expr and a calc value."' "header alone: JSON error"
  else
    [[ ! -s out.txt ]] || fail "header alone ${options:-plain}: printed $(head -3 out.txt)"
  fi
  report "header alone ${options:-plain} as rows without values"
done

# --- The page shows control characters in names as \xNN, each its own.
printf 'e,ctl\a,ctl\b\n1,1.2,0.9\n2,1.9,2.2\n3,3.2,2.7\n4,3.8,4.1\n' >controls.csv
"$stats" --html page.html --expr e --calc "$(printf 'ctl\a')" --calc "$(printf 'ctl\b')" controls.csv >/dev/null 2>&1
contains page.html '<h3>ctl\x07</h3>' "page shows BEL as \\x07"
contains page.html '<h3>ctl\x08</h3>' "page shows BS as \\x08"
if grep -qF $'\uFFFD' page.html; then fail "page holds U+FFFD"; else ok "page without U+FFFD"; fi

finish
