#!/usr/bin/env bash
# pip install of the source into a fresh venv of the interpreter, offline and
# without build isolation, reusing the build tree's module; then the smoke
# test in that venv (no numpy there) against velmora-stats, and the venv
# removed. Usage: run.sh PYTHON SOURCE BUILD VELMORA_STATS
set -euo pipefail
python="$1" source="$2" build="$3" stats="${4:-}"
if [[ -z "$stats" ]]; then
  echo "SKIP: the build has no velmora-stats to compare with" >&2
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The installed package alone, whatever the caller's environment points at.
unset PYTHONPATH PYTHONHOME PIP_CONFIG_FILE PIP_REQUIRE_VIRTUALENV
export PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_INPUT=1 PIP_NO_CACHE_DIR=1 PYTHONDONTWRITEBYTECODE=1

"$python" -m venv "$work/venv" || {
  echo "FAIL: $python -m venv cannot make a venv (Debian: install python3-venv)" >&2
  exit 1
}
"$work/venv/bin/pip" install --quiet --no-build-isolation --no-index \
  --config-settings "build-dir=$build" "$source"
cd "$work"
"$work/venv/bin/python" "$source/tests/python_venv/smoke.py" "$stats"
