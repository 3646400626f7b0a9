#!/usr/bin/env bash
# Installs the Debian packages the build, the window, the Python module, the R
# package and the tests need (scikit-learn for the module's example, python3-venv for pip
# install into a venv), and
# generates the German locale the separator tests use. Safe to run again.
set -euo pipefail

# Names that every Debian release since 12 knows; libclang-rt-dev follows
# the release's default clang.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libpng-dev libcairo2-dev libpango1.0-dev libcsv-dev libgmp-dev libmpfr-dev
  libzip-dev libexpat1-dev libboost-dev libeigen3-dev nettle-dev python3-openpyxl python3-xlsxwriter
  chromium poppler-utils python3-html5lib
  xvfb xauth xdotool imagemagick x11-utils
  fonts-dejavu-core fonts-wqy-microhei fontconfig locales
  clang clang-format libclang-rt-dev git
  desktop-file-utils man-db dpkg-dev file python3 python3-pil acl
  python3-dev pybind11-dev python3-numpy python3-pytest python3-pandas python3-sklearn python3-venv
  r-base-dev r-cran-rcpp r-cran-testthat
)
# Any one of each group will do; the first that the release offers is
# installed. The window's font: Debian 12 ships Liberation 2 as
# fonts-liberation2 (its fonts-liberation is the older 1.07), later releases
# as fonts-liberation.
alternatives=(
  "fonts-liberation2 fonts-liberation"
)

# (Command output is captured whole: under pipefail an early-closing grep -q
# would fail the pipe.)
installed() { [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]; }
offered() { [[ "$(apt-cache policy "$1" 2>/dev/null)" =~ Candidate:\ [^\(] ]]; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
missing_groups=()
for group in "${alternatives[@]}"; do
  found=0
  for p in $group; do
    if installed "$p"; then found=1; break; fi
  done
  ((found)) || missing_groups+=("$group")
done

if ((${#missing[@]} + ${#missing_groups[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  for group in "${missing_groups[@]}"; do
    chosen=""
    for p in $group; do
      if offered "$p"; then chosen="$p"; break; fi
    done
    [[ -n "$chosen" ]] || { echo "setup: none of these packages is available: $group" >&2; exit 1; }
    missing+=("$chosen")
  done
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen
fi
