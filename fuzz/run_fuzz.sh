#!/usr/bin/env bash
# Runs one fuzz target for a bounded time on a scratch copy of the seeds, so
# the repository's corpus is never written. A crash input is kept in
# fuzz/found/ for turning into a regression fixture.
set -euo pipefail
target="$1"
seconds="$2"
shift 2
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
for seeds in "$@"; do
  [[ -d "$seeds" ]] && find "$seeds" -maxdepth 1 -type f -exec cp {} "$corpus/" \;
done
found="$(cd "$(dirname "$0")" && pwd)/found"
mkdir -p "$found"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -artifact_prefix="$found/" -print_final_stats=1 "$corpus"
