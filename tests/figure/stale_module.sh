#!/usr/bin/env bash
# velmora-stats beside a figure module of another version: the statistics as
# always, then the figure's failure with both versions and exit status 1; no
# figure file.
# Usage: bash stale_module.sh VELMORA_STATS OTHER_MODULE OTHER_VERSION VERSION FIXTURE
set -euo pipefail
stats="$1" other="$2" other_version="$3" version="$4" fixture="$5"
work="$(realpath "$(mktemp -d)")"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

cp "$stats" "$work/velmora-stats"
cp "$other" "$work/velmora-figure.so"
status=0
"$work/velmora-stats" --figure "$work/out.svg" "$fixture" >"$work/out" 2>"$work/err" || status=$?
fail() {
  echo "$*"
  exit 1
}
[[ $status -eq 1 ]] || fail "exit status $status, expected 1"
grep -q '^R2 ' "$work/out" || fail "no statistics: $(cat "$work/out")"
expected="velmora-stats: $work/out.svg: the figure renderer $work/velmora-figure.so is version $other_version;"
expected+=" this program needs version $version."
[[ "$(cat "$work/err")" == "$expected" ]] || fail "message: $(cat "$work/err")"
[[ ! -e "$work/out.svg" ]] || fail "a figure file was written"
echo "ok: stale figure module refused"
