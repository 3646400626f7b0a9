#!/usr/bin/env bash
# The decimal separator of the environment's locale: a comma under German
# settings in the texts; the data file and the JSON numbers keep the full stop.
# Usage: bash locale.sh VELMORA_STATS TESTS_CLI_DIR   (exit 77: locale missing)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' || { echo "de_DE.UTF-8 is not generated"; exit 77; }
make_work
cd "$here/fixtures"

LC_ALL=de_DE.UTF-8 "$stats" four.txt >"$work/out" 2>"$work/err"
status=$?
transcript "$work/out" "$work/err" "$status" >"$work/actual"
diff -u "$here/expected/four_de.expected.txt" "$work/actual" || exit 1

LC_ALL=de_DE.UTF-8 "$stats" --json four.txt >"$work/json" || exit 1
grep -F '"four.txt"' "$here/expected/json.expected.txt" | diff -u - "$work/json" || exit 1
echo "ok: locale"
