#!/usr/bin/env bash
# Configures and builds one of the CMakePresets.json configurations: normal
# (build/, the default), sanitize (build-sanitize/) or fuzz (build-fuzz/).
# usage: build.sh [PRESET] [CMAKE_CONFIGURE_ARG ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="${1:-normal}"
shift || true
cd "$root"
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
