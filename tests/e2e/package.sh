#!/usr/bin/env bash
# Installs the build into a staging prefix and builds the Debian package,
# unpacks it into a temporary root and runs the installed velmora-stats on
# the shipped example.
set -euo pipefail
build="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
module="$(cd "$work/prefix" && find . -name velmora-figure.so -path '*/velmora/*' | head -n 1)"
[[ -n "$module" ]] || { echo "not installed: the figure module"; exit 1; }
for file in bin/velmora bin/velmora-stats share/applications/velmora.desktop \
  share/icons/hicolor/scalable/apps/velmora.svg share/man/man1/velmora-stats.1; do
  [[ -e "$work/prefix/$file" ]] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate "$work/prefix/share/applications/velmora.desktop"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/prefix/share/man/man1/velmora-stats.1" 2>&1 >/dev/null)"
[[ -z "$warnings" ]] || { echo "man page warnings: $warnings"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb="$(ls "$work"/package/velmora_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* ]] || { echo "dependencies not from dpkg-shlibdeps"; exit 1; }
[[ "$depends" == *"fonts-liberation2 | fonts-liberation"* ]] || { echo "no dependency on the window's font"; exit 1; }

dpkg -x "$deb" "$work/root"
output="$(cd "$root/examples" && "$work/root/usr/bin/velmora-stats" ExprCalc.txt)"
echo "$output"
grep -qx 'n=40' <<<"$output"
grep -q '^R2              = 0[.,][0-9]\{4\}$' <<<"$output"
# The installed program finds its figure module.
(cd "$root/examples" && "$work/root/usr/bin/velmora-stats" --figure "$work/figure.svg" ExprCalc.txt >/dev/null)
grep -q '<svg' "$work/figure.svg" || { echo "no figure from the installed program"; exit 1; }
