#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window in examples/, where
# Start reads the shipped ExprCalc.txt.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "velmora: no display; start it under Xvfb with: cd $root/examples && xvfb-run -s '-screen 0 1280x1024x24' $root/build/src/app/velmora"
  exit 1
fi
cd "$root/examples"
exec "$root/build/src/app/velmora"
