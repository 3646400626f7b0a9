#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it: the
# tracked files in a git checkout, else (an exported tree) the sources under
# src, tests, bench, fuzz, python and r.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd -P)"
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  [[ "$(git rev-parse --show-toplevel)" == "$root" ]]; then
  git ls-files -z '*.cpp' '*.h'
else
  find src tests bench fuzz python r -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z
fi | xargs -0 --no-run-if-empty clang-format --dry-run --Werror
