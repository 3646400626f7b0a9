#!/usr/bin/env bash
# Outputs that would replace an input of the same command, or that two
# options send to one file: refused before anything is read or written.
# Usage: bash output_targets.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$2" && pwd)"
make_work
cd "$work"

cp "$here/fixtures/four.txt" "$here/fixtures/report_train.txt" .
printf 'expr,calc\n1,3\n2,1\n3,5\n4,3\n' >table.csv
cp four.txt four.svg
ln four.txt hard.txt
ln -s four.txt soft.txt
mkdir sub
snapshot() { find . -mindepth 1 -not -name out -not -name err -not -name before -printf '%p %s %n %T@\n' | sort; }
snapshot >before

# refused MESSAGE ARGS...: exit 2, the message alone, no texts, no file
# touched or created.
refused() {
  local message="$1"
  shift
  status=0
  "$stats" "$@" <"${stdin:-/dev/null}" >out 2>err || status=$?
  [[ $status -eq 2 && ! -s out && "$(cat err)" == "velmora-stats: $message" ]] ||
    fail "$*: exit $status, '$(cat err)'"
  snapshot | cmp -s - before || fail "$*: files changed: $(snapshot | diff before -)"
}

# The same name, another name of the same file, for every output.
for output in plot save-as save-as-exact; do
  refused "--$output four.txt would replace the input four.txt" --"$output" four.txt four.txt
  refused "--$output ./sub/../four.txt would replace the input four.txt" --"$output" ./sub/../four.txt four.txt
  refused "--$output hard.txt would replace the input four.txt" --"$output" hard.txt four.txt
  refused "--$output four.txt would replace the input soft.txt" --"$output" four.txt soft.txt
  refused "--$output $work/four.txt would replace the input four.txt" --"$output" "$work/four.txt" four.txt
done
refused "--figure four.svg would replace the input four.svg" --figure four.svg --format pairs four.svg
refused "--save-as-exact table.csv would replace the input table.csv" --save-as-exact table.csv table.csv
# The training file is an input too.
refused "--save-as report_train.txt would replace the input report_train.txt" \
  --report --train report_train.txt --save-as report_train.txt four.txt
# Standard input that is a file.
stdin=four.txt refused "--save-as hard.txt would replace the input - (standard input)" --save-as hard.txt -
stdin=report_train.txt refused "--plot report_train.txt would replace the input - (standard input)" \
  --report --train - --plot report_train.txt four.txt

# Two outputs to one file, existing or new: the first two named.
refused "--plot out.png and --figure out.png name the same file" --figure out.png --plot out.png four.txt
refused "--save-as new.txt and --save-as-exact sub/../new.txt name the same file" \
  --save-as new.txt --save-as-exact sub/../new.txt four.txt
refused "--plot report_train.txt and --save-as report_train.txt name the same file" \
  --plot report_train.txt --save-as report_train.txt --save-as-exact soft2.txt four.txt

# Allowed: standard input saved to a file, streams, two distinct outputs.
status=0
"$stats" --save-as saved.txt - <four.txt >/dev/null 2>err || status=$?
[[ $status -eq 0 && -s saved.txt ]] || fail "stdin to a file: exit $status, $(cat err)"
status=0
"$stats" --save-as /dev/stdout --save-as-exact /dev/stdout /dev/stdin <four.txt >streamed 2>err || status=$?
[[ $status -eq 0 ]] && grep -q '^    1.000    3.000' streamed && grep -q '^1 3' streamed ||
  fail "streams: exit $status, $(cat err)"
status=0
"$stats" --plot a.png --figure b.svg four.txt >/dev/null 2>err || status=$?
[[ $status -eq 0 && -s a.png && -s b.svg ]] || fail "two outputs: exit $status, $(cat err)"

finish
echo "ok: output targets"
