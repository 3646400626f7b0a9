#!/usr/bin/env bash
# R CMD build of a copy of the package's source folder (the tarball's help
# pages list the catalogue's values, so the build installs the package once
# against this build's core). Arguments: R, the source folder, a work
# folder, velmora-r.mk, the tarball to write.
set -euo pipefail
r="$1" source="$2" work="$3" mk="$4" tarball="$5"
rm -rf "$work"
mkdir -p "$work"
cp -R "$source" "$work/velmora"
(cd "$work/velmora" && ./cleanup)
cd "$work"
# The package's files compiled with every warning (but R's registration of
# routines, which casts function types) and without debug information.
printf 'CXX20FLAGS = -O2 -Wall -Wextra -Wno-cast-function-type\n' > Makevars
R_MAKEVARS_USER="$work/Makevars" VELMORA_R_MAKE="$mk" MAKEFLAGS="${MAKEFLAGS:--j2}" R_LIBS_USER="$work/none" \
  "$r" CMD build --no-build-vignettes velmora > build.log 2>&1 || { cat build.log; exit 1; }
mv velmora_*.tar.gz "$tarball"
