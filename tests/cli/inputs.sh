#!/usr/bin/env bash
# The inputs velmora-stats reads: whatever can be opened for reading, with
# the system's own words ("velmora-stats: NAME: TEXT", no full stop) for what
# cannot; JSON names that are not UTF-8; each file analysed on its own.
# Usage: bash inputs.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
here="$(cd "$2" && pwd)"
make_work
run_as_other_users "$1"
cp "$here"/fixtures/*.txt "$work"/
cd "$work"

four_texts="$(expected_output four)"

# check NAME STATUS EXPECTED_STDOUT EXPECTED_STDERR: compares the last run.
check() {
  [[ $status -eq $2 ]] || fail "$1: exit $status, expected $2"
  [[ "$(cat out)" == "$3" ]] || fail "$1: output '$(cat out)'"
  [[ "$(cat err)" == "$4" ]] || fail "$1: message '$(cat err)'"
}

# Readable inputs that are not regular files give the transcript of four.txt.
status=0
cat four.txt | "$stats" /dev/stdin >out 2>err || status=$?
check pipe 0 "$four_texts" ""

mkfifo fifo
cat four.txt >fifo &
status=0
"$stats" fifo >out 2>err || status=$?
wait
check "named pipe" 0 "$four_texts" ""

status=0
"$stats" <(cat four.txt) >out 2>err || status=$?
check "process substitution" 0 "$four_texts" ""

# Inputs that cannot be read: the system's text, exit 1.
mkdir folder
status=0
"$stats" folder >out 2>err || status=$?
check directory 1 "" "velmora-stats: folder: Is a directory"

status=0
"$stats" missing.txt >out 2>err || status=$?
check missing 1 "" "velmora-stats: missing.txt: No such file or directory"

long="$(printf 'n%.0s' {1..300})"
status=0
"$stats" "$long" >out 2>err || status=$?
check "name too long" 1 "" "velmora-stats: $long: File name too long"

cp four.txt locked.txt
chmod 600 locked.txt
if [[ $(id -u) -eq 0 ]]; then
  status=0
  setpriv --reuid=nobody --regid=nogroup --clear-groups "$stats" locked.txt >out 2>err || status=$?
  check unreadable 1 "" "velmora-stats: locked.txt: Permission denied"
else
  chmod 000 locked.txt
  status=0
  "$stats" locked.txt >out 2>err || status=$?
  check unreadable 1 "" "velmora-stats: locked.txt: Permission denied"
fi

# A failed read, of a data file or of a training file: the same words.
status=0
"$stats" /proc/self/mem >out 2>err || status=$?
check "read failure" 1 "" "velmora-stats: /proc/self/mem: Input/output error"
status=0
"$stats" --report --train /proc/self/mem four.txt >out 2>err || status=$?
check "training read failure" 1 "" "velmora-stats: /proc/self/mem: Input/output error"
status=0
"$stats" --report --train folder four.txt >out 2>err || status=$?
check "training directory" 1 "" "velmora-stats: folder: Is a directory"

# The JSON error field holds the bare text; the next file still runs.
status=0
"$stats" --json missing.txt scale.txt >out 2>err || status=$?
[[ $status -eq 1 ]] || fail "json missing: exit $status"
head -n 1 out | grep -qF '"error":"No such file or directory"}' || fail "json missing: $(head -n 1 out)"
sed -n 2p out | grep -qF '"file":"scale.txt","format":"pairs","expr_column":null,"calc_column":null,"n":3,"skipped":0,' || fail "json missing: next file $(sed -n 2p out)"

# Names that are not UTF-8: replacement characters in "file" and the exact
# bytes in "file_bytes" ("x" 78, "." 2e, "t" 74).
cp scale.txt "$(printf 'x\xff.txt')"
cp scale.txt "$(printf 'x\xfe.txt')"
status=0
"$stats" --json "$(printf 'x\xff.txt')" "$(printf 'x\xfe.txt')" scale.txt >out 2>err || status=$?
[[ $status -eq 0 ]] || fail "json names: exit $status"
sed -n 1p out >line
grep -qF "$(printf '{"file":"x\xef\xbf\xbd.txt","file_bytes":"78ff2e747874","format":"pairs","expr_column":null,"calc_column":null,"n":3,"skipped":0,')" line || fail "json names: $(cat line)"
sed -n 2p out >line
grep -qF "$(printf '{"file":"x\xef\xbf\xbd.txt","file_bytes":"78fe2e747874","format":"pairs","expr_column":null,"calc_column":null,"n":3,"skipped":0,')" line || fail "json names: $(cat line)"
sed -n 3p out | grep -q '^{"file":"scale.txt","format":"pairs","expr_column":null,"calc_column":null,"n":3,"skipped":0,' || fail "json names: a UTF-8 name got file_bytes"

# A file announcing more pairs than it holds: the missing ones read as (0, 0)
# and the companion says so; the JSON line gives both counts.
sed '1s/.*/6/' four.txt >short.txt
status=0
"$stats" short.txt >out 2>err || status=$?
[[ $status -eq 0 ]] || fail "short: exit $status"
[[ "$(cat err)" == "velmora-stats: short.txt: the file announces 6 pairs but holds 4; the missing pairs read as (0, 0)" ]] ||
  fail "short: message '$(cat err)'"
"$stats" --json short.txt four.txt >out 2>/dev/null
grep -qF '"n":6,"held":4,"skipped":0,"min_expr":0,' <(sed -n 1p out) || fail "short json: $(sed -n 1p out)"
grep -qF '"n":4,"skipped":0,' <(sed -n 2p out) || fail "short json: a complete file got held"

# Each file is its own analysis: alone or after others, the same line.
for file in empty.txt four.txt constant_expr.txt; do
  "$stats" --json "$file" >alone 2>/dev/null
  "$stats" --json pairs1500.txt scale.txt "$file" 2>/dev/null | tail -n 1 >after
  cmp -s alone after || fail "order: $file alone $(cat alone), after others $(cat after)"
done
# The empty file: the window shows zeros for the ranges of no pairs.
"$stats" --json scale.txt empty.txt >out 2>/dev/null
tail -n 1 out >line
grep -qF '"n":0,"skipped":0,"min_expr":0,"max_expr":0,"min_calc":0,"max_calc":0,' line || fail "empty after scale: $(cat line)"

finish
echo "ok: inputs"
