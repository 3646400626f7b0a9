#!/usr/bin/env bash
# The companion against pandas.read_excel on one workbook of 10^5 rows and
# four columns (written by xlsxwriter), timed side by side as whole commands,
# best of three each. Needs python3-pandas, python3-openpyxl, python3-xlsxwriter.
# Usage: bash bench/xlsx_speed.sh VELMORA_STATS
set -euo pipefail
stats="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3=/usr/bin/python3
"$python3" - "$work/big.xlsx" <<'PY'
import random, sys, xlsxwriter
random.seed(7)
wb = xlsxwriter.Workbook(sys.argv[1], {"constant_memory": True})
ws = wb.add_worksheet("Results")
ws.write_row(0, 0, ["id", "pIC50", "pred", "note"])
for i in range(1, 100001):
    y = round(random.uniform(4, 9), 3)
    ws.write_row(i, 0, ["m%d" % i, y, round(y + random.gauss(0, 0.4), 3), "ok"])
wb.close()
PY
best() {  # best NAME COMMAND...: the least wall time of three runs, in seconds
  local name="$1" least=""
  shift
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$@" >"$work/$name.out"
    end=$(date +%s%N)
    local t=$(((end - start) / 1000000))
    [[ -z "$least" || $t -lt $least ]] && least=$t
  done
  echo "$least"
}
ours=$(best ours "$stats" --report --expr pIC50 --calc pred "$work/big.xlsx")
theirs=$(best pandas "$python3" "$here/xlsx_peer.py" "$work/big.xlsx" pIC50 pred)
grep -E '^(r2|ccc|rmse|mae|q2_f2|k|k_prime|r0_2|r0_2_prime) +=' "$work/ours.out" | tr -s ' ' | tr '\n' ' '
echo
cat "$work/pandas.out"
echo "velmora-stats ${ours} ms, pandas.read_excel ${theirs} ms, ratio $(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.3f", a / b }')"
