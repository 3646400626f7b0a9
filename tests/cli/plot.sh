#!/usr/bin/env bash
# --plot: the PNG equals the picture tests/support/plot_picture.py builds from
# the plot rules;
# it is written after a failure once the plot has begun, and not at all when
# the run ended before the plot.
# Usage: bash plot.sh VELMORA_STATS TESTS_CLI_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
fixtures="$here/fixtures"
check() { plot_picture --region "$@"; }

# Markers at both edges of both ranges, and 1500 of them.
"$stats" --plot "$work/four.png" "$fixtures/four.txt" >/dev/null
check --markers 4 "$fixtures/four.txt" "$work/four.png"
"$stats" --plot "$work/many.png" "$fixtures/pairs1500.txt" >/dev/null
check --markers 1500 "$fixtures/pairs1500.txt" "$work/many.png"

# A constant expr column fails at the first point: frame and diagonal only.
status=0
"$stats" --plot "$work/constant.png" "$fixtures/constant_expr.txt" >/dev/null 2>&1 || status=$?
[[ $status -eq 1 ]] || { echo "constant_expr: exit $status, expected 1"; exit 1; }
check --markers 0 "$fixtures/constant_expr.txt" "$work/constant.png"

# A run that ends before the plot writes no picture.
status=0
"$stats" --plot "$work/none.png" "$fixtures/bad_value.txt" >/dev/null 2>&1 || status=$?
[[ $status -eq 1 && ! -e "$work/none.png" ]] || { echo "bad_value: exit $status or a PNG was written"; exit 1; }

# A picture that cannot be written is a failure with its message.
status=0
message="$("$stats" --plot "$work/no/such/dir.png" "$fixtures/four.txt" 2>&1 >/dev/null)" || status=$?
[[ $status -eq 1 && "$message" == "velmora-stats: $work/no/such/dir.png: No such file or directory" ]] ||
  { echo "unwritable plot: exit $status, message '$message'"; exit 1; }
echo "ok: plot"
