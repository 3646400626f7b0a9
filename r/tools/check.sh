#!/usr/bin/env bash
# The R package's test: R CMD check --no-manual of the tarball that R CMD
# build made (its testthat tests among the checks) against this build's
# core; fails on an ERROR or a WARNING and shows the NOTEs. Arguments: R,
# the tarball, a work folder, velmora-r.mk, velmora-stats (empty: the
# comparisons with it skip).
set -euo pipefail
r="$1" tarball="$2" work="$3" mk="$4" stats="${5:-}"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# The package's files compiled with every warning (but R's registration of
# routines, which casts function types) and without debug information.
printf 'CXX20FLAGS = -O2 -Wall -Wextra -Wno-cast-function-type\n' > Makevars
export R_MAKEVARS_USER="$work/Makevars"
export VELMORA_R_MAKE="$mk" VELMORA_STATS="$stats" TZ="${TZ:-UTC}" MAKEFLAGS="${MAKEFLAGS:--j2}"
export _R_CHECK_FORCE_SUGGESTS_=false R_LIBS_USER="$work/none"
status=0
"$r" CMD check --no-manual "$tarball" > check.log 2>&1 || status=$?
cat check.log
if [ -d velmora.Rcheck/tests ]; then
  cat velmora.Rcheck/tests/*.Rout.fail 2>/dev/null || true
fi
if grep -q 'warning:' velmora.Rcheck/00install.out 2>/dev/null; then
  grep -B2 -A4 'warning:' velmora.Rcheck/00install.out
  echo "the package's files compile with warnings" >&2
  exit 1
fi
if [ "$status" -ne 0 ] || grep -Eq '^Status: .*(ERROR|WARNING)' check.log; then
  echo "R CMD check found an ERROR or a WARNING" >&2
  exit 1
fi
