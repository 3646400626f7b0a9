#!/usr/bin/env bash
# velmora-studio on a virtual X display: started with a study table and its
# columns on the command line, it opens on the study table; the keyboard
# selects a test cell (the next row: pred_RF on validation) and exports the
# figure, the page and the long table through the file dialog, and each is
# the bytes the companion writes for the same options. Screenshots of the views are kept
# in SHOTS_DIR when it is given.
# usage: studio_window.sh BUILD_DIR EXAMPLES_DIR [SHOTS_DIR]
# (exit 77 when no X server starts)
set -euo pipefail
build="$(cd "$1" && pwd)"
examples="$(cd "$2" && pwd)"
shots="${3:-}"
studio="$build/src/studio/velmora-studio"
stats="$build/src/cli/velmora-stats"

for program in "$studio" "$stats"; do [[ -x "$program" ]] || { echo "not built: $program"; exit 1; }; done
command -v xdotool >/dev/null || { echo "missing xdotool (scripts/setup.sh installs it)"; exit 1; }
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed, no X server can be started"; exit 77; }

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  if [[ -n "$app_pid" ]]; then kill "$app_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
  echo "SKIP: no X server could be started:"
  cat "$work/xvfb.log"
  exit 77
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=1700000000 XDG_CONFIG_HOME="$work/config"
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "SKIP: the X server on $DISPLAY takes no connections:"
  cat "$work/xvfb.log"
  exit 77
fi

wait_for() {
  for _ in $(seq 150); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$app_pid" 2>/dev/null || { echo "the program ended early"; return 1; }
    sleep 0.2
  done
  return 1
}
visible_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
shot() { if [[ -n "$shots" ]]; then sleep 0.5; import -window root "$shots/$1.png"; fi; }

cp "$examples/study.csv" "$work/study.csv"
columns=(--expr pIC50 --calc 'pred_*' --set Set)
(cd "$work" && exec "$studio" "${columns[@]}" study.csv) &
app_pid=$!
wait_for visible_windows '^velmora-studio$' || { echo "the window did not appear"; exit 1; }
window="$(visible_windows '^velmora-studio$' | head -n 1)"
shot study

# The first test cell is selected and the table has the focus: Down selects
# the next row, pred_RF on the validation set.
xdotool windowfocus --sync "$window" key Down
sleep 1
shot cell
# The other views, by their keys; back to the table.
if [[ -n "$shots" ]]; then
  for view in c:comparison g:figure; do
    xdotool windowfocus --sync "$window" key "alt+${view%%:*}"
    shot "${view#*:}"
  done
  xdotool windowfocus --sync "$window" key alt+1
  shot open
  xdotool windowfocus --sync "$window" key alt+2
  sleep 0.3
fi

# Exports through the save dialog: its name field has the focus.
export_as() {
  local keys="$1" target="$2"
  xdotool windowfocus --sync "$window" key "$keys"
  dialog_open() { [[ "$(visible_windows '.' | grep -vx "$window" | head -n 1)" != "" ]]; }
  wait_for dialog_open || { echo "no dialog for $target"; exit 1; }
  local dialog
  dialog="$(visible_windows '.' | grep -vx "$window" | head -n 1)"
  sleep 0.5
  xdotool windowfocus --sync "$dialog" type --delay 20 "$target"
  xdotool windowfocus --sync "$dialog" key Return
  wait_for test -s "$target" || { echo "not written: $target"; exit 1; }
}
export_as ctrl+shift+f "$work/figure.svg"
export_as ctrl+shift+p "$work/page.html"
export_as ctrl+shift+t "$work/long.csv"
sleep 0.5

# Nothing else opened: no message box.
others="$(visible_windows '.' | grep -vx "$window" || true)"
for other in $others; do
  echo "an unexpected window is open: $(xdotool getwindowname "$other")"
  exit 1
done

# The companion's files for the same options, the page under the same name.
mv "$work/page.html" "$work/studio-page.html"
(cd "$work" && "$stats" "${columns[@]}" --html "$work/page.html" study.csv >/dev/null 2>&1) || true
(cd "$work" && "$stats" "${columns[@]}" --figure "$work/companion.svg" --figure-kind parity \
  --figure-set validation study.csv >/dev/null 2>&1) || true
(cd "$work" && "$stats" "${columns[@]}" --report --table "$work/companion.csv" study.csv >/dev/null 2>&1) || true
cmp "$work/studio-page.html" "$work/page.html" || { echo "the page differs from the companion's"; exit 1; }
cmp "$work/long.csv" "$work/companion.csv" || { echo "the long table differs from the companion's"; exit 1; }
cmp "$work/figure.svg" "$work/companion.svg" || { echo "the figure differs from the companion's"; exit 1; }
echo "the page, the figure and the long table are the companion's bytes"

xdotool windowfocus --sync "$window" key ctrl+q
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$app_pid" || status=$?
app_pid=""
[[ "$status" == 0 ]] || { echo "exit status $status"; exit 1; }
