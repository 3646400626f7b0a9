#!/usr/bin/env bash
# The R package's test: R CMD build of a copy of r/, then R CMD check
# --no-manual of the tarball (its testthat tests among the checks) against
# this build's core; fails on an ERROR or a WARNING and shows the NOTEs.
# Arguments: R, the package's source folder, a work folder, velmora-r.mk,
# velmora-stats (empty: the comparisons with it skip).
set -euo pipefail
r="$1" source="$2" work="$3" mk="$4" stats="${5:-}"
rm -rf "$work"
mkdir -p "$work"
cp -R "$source" "$work/velmora"
cd "$work"
export VELMORA_R_MAKE="$mk" VELMORA_STATS="$stats" TZ="${TZ:-UTC}" MAKEFLAGS="${MAKEFLAGS:--j2}"
export _R_CHECK_FORCE_SUGGESTS_=false R_LIBS_USER="$work/none"
"$r" CMD build --no-build-vignettes velmora > build.log 2>&1 || { cat build.log; exit 1; }
tarball=$(ls velmora_*.tar.gz)
status=0
"$r" CMD check --no-manual "$tarball" > check.log 2>&1 || status=$?
cat check.log
if [ -d velmora.Rcheck/tests ]; then
  cat velmora.Rcheck/tests/*.Rout.fail 2>/dev/null || true
fi
if [ "$status" -ne 0 ] || grep -Eq '^Status: .*(ERROR|WARNING)' check.log; then
  echo "R CMD check found an ERROR or a WARNING" >&2
  exit 1
fi
