#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build,
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets for a bounded time when clang is available (the three
# configurations of CMakePresets.json).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/setup.sh"

echo "== formatting"
bash "$root/scripts/check_format.sh"

echo "== build and test"
bash "$root/scripts/build.sh" normal
(cd "$root" && ctest --preset normal -j"$jobs")

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
bash "$root/scripts/build.sh" sanitize
(cd "$root" && ctest --preset sanitize -j"$jobs")

if command -v clang++ >/dev/null; then
  echo "== fuzz"
  bash "$root/scripts/build.sh" fuzz
  (cd "$root" && ctest --preset fuzz -j"$jobs")
else
  echo "== fuzz: skipped, clang++ is not installed"
fi
