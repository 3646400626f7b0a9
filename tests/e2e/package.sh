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
# The Python module, with its figure renderer beside it, where Debian's
# interpreter looks under a prefix other than /usr.
python_dir=""
if [[ -f "$build/python/velmora/__init__.py" ]]; then
  python_dir="$(cd "$work/prefix" && find . -path '*/dist-packages/velmora/__init__.py' | head -n 1)"
  [[ "$python_dir" == ./lib/python3.*/dist-packages/velmora/__init__.py ]] || { echo "not installed: the Python module"; exit 1; }
  python_dir="$work/prefix/$(dirname "$(dirname "$python_dir")")"
  [[ -f "$python_dir/velmora/velmora-figure.so" ]] || { echo "not installed: the figure module beside the Python module"; exit 1; }
  PYTHONPATH="$python_dir" /usr/bin/python3 -c 'import velmora; print(velmora.report([1,2,3,4],[1.1,1.9,3.2,3.9]).ccc)'
fi
# The R package, with the figure module beside its shared object, in the R
# library under the prefix.
r_library=""
if [[ -f "$build/r/velmora-r.mk" ]]; then
  r_library="$work/prefix/lib/R/site-library"
  [[ -f "$r_library/velmora/libs/velmora-figure.so" ]] || { echo "not installed: the R package's figure module"; exit 1; }
  TZ=UTC Rscript -e ".libPaths('$r_library'); library(velmora); print(velmora_ccc_vec(c(1,2,3,4), c(1.1,1.9,3.2,3.9)))"
fi
for file in bin/velmora bin/velmora-stats share/applications/velmora.desktop \
  share/icons/hicolor/scalable/apps/velmora.svg share/man/man1/velmora-stats.1; do
  [[ -e "$work/prefix/$file" ]] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate "$work/prefix/share/applications/velmora.desktop"
# The studio, where it was built, with its own entry and icon.
if [[ -x "$build/src/studio/velmora-studio" ]]; then
  for file in bin/velmora-studio share/applications/velmora-studio.desktop \
    share/icons/hicolor/scalable/apps/velmora-studio.svg; do
    [[ -e "$work/prefix/$file" ]] || { echo "not installed: $file"; exit 1; }
  done
  desktop-file-validate "$work/prefix/share/applications/velmora-studio.desktop"
fi
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/prefix/share/man/man1/velmora-stats.1" 2>&1 >/dev/null)"
[[ -z "$warnings" ]] || { echo "man page warnings: $warnings"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb="$(ls "$work"/package/velmora_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* ]] || { echo "dependencies not from dpkg-shlibdeps"; exit 1; }
[[ "$depends" == *"fonts-liberation2 | fonts-liberation"* ]] || { echo "no dependency on the window's font"; exit 1; }
[[ "$depends" == *libpangocairo* ]] || { echo "no dependency on the figure's text library"; exit 1; }
[[ "$(dpkg-deb -f "$deb" Recommends)" == *fonts-wqy-microhei* ]] || { echo "the CJK font is not recommended"; exit 1; }

dpkg -x "$deb" "$work/root"
output="$(cd "$root/examples" && "$work/root/usr/bin/velmora-stats" ExprCalc.txt)"
echo "$output"
grep -qx 'n=40' <<<"$output"
grep -q '^R2              = 0[.,][0-9]\{4\}$' <<<"$output"
# The installed program finds its figure module.
(cd "$root/examples" && "$work/root/usr/bin/velmora-stats" --figure "$work/figure.svg" ExprCalc.txt >/dev/null)
grep -q '<svg' "$work/figure.svg" || { echo "no figure from the installed program"; exit 1; }

# The package's Python module, in the place Debian's interpreter looks under
# /usr, draws with the renderer it ships.
if [[ -n "$python_dir" ]]; then
  [[ "$depends" == *python3-numpy* ]] || { echo "no dependency on python3-numpy"; exit 1; }
  # (From a folder without a package of that name: /usr/lib/python3 stands in
  # for the system's place.)
  (cd "$work" && PYTHONPATH="$work/root/usr/lib/python3/dist-packages" /usr/bin/python3 -c '
import velmora
print(velmora.report([1, 2, 3, 4], [1.1, 1.9, 3.2, 3.9]).ccc)
assert velmora.__file__.startswith("'"$work/root/usr/lib/python3/dist-packages/"'")
assert b"<svg" in velmora.figure([1, 2, 3], [1, 3, 2]).data')
fi

# The R package: a package of its own that depends on R, the main one not.
if [[ -n "$r_library" ]]; then
  [[ "$depends" != *r-base-core* ]] || { echo "the main package depends on R"; exit 1; }
  r_deb="$(ls "$work"/package/r-cran-velmora_*.deb)"
  r_depends="$(dpkg-deb -f "$r_deb" Depends)"
  echo "r-cran-velmora Depends: $r_depends"
  [[ "$r_depends" == *r-base-core* && "$r_depends" == *libgmp* ]] || { echo "r-cran-velmora: dependencies missing"; exit 1; }
  dpkg -x "$r_deb" "$work/r-root"
  (cd "$work" && TZ=UTC Rscript -e ".libPaths('$work/r-root/usr/lib/R/site-library'); library(velmora)
stopifnot(startsWith(find.package('velmora'), '$work/r-root/'))
stopifnot(length(velmora_figure(velmora_report(c(1, 2, 3), c(1, 3, 2)))) > 0)")
fi
