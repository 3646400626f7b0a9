#!/usr/bin/env bash
# The real window on a virtual X display: Start on a shipped data file, close
# the range notice with Enter, and compare the plot region of a screenshot
# with the picture tests/support/plot_picture.py draws from the plot's rules; then
# Exit, which must end the program with status 0. The window must open at
# 494, 140. With a setting such as QT_FONT_DPI=144 or QT_SCALE_FACTOR=1.5 the
# program runs in that environment and the buttons are pressed from the
# keyboard, since the window's own density rule may have moved them; the plot
# must still be the same pixels, drawn one to one.
# usage: plot_window.sh BUILD_DIR FIXTURES_DIR [NAME=VALUE]
# (exit 77 when no X server starts)
set -euo pipefail
build="$(cd "$1" && pwd)"
fixtures="$(cd "$2" && pwd)"
setting="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
app="$build/src/app/velmora"
data="$fixtures/plot_markers.txt"

[[ -x "$app" ]] || { echo "not built: $app"; exit 1; }
for tool in xdotool import /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
# Debian's interpreter, which has the packaged imaging library.
picture() { /usr/bin/python3 "$here/../support/plot_picture.py" "$data" "$work/shot.ppm"; }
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

# A display of our own, its number chosen by the server; no window manager,
# so the window stands at its requested position without a frame.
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
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
# The program starts once the server takes connections.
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

# Waits up to 20 s for a command to succeed while the program runs.
wait_for() {
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$app_pid" 2>/dev/null || { echo "the program ended early"; return 1; }
    sleep 0.2
  done
  return 1
}
visible_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# The default file name reads the fixture from the working directory.
cp "$data" "$work/ExprCalc.txt"
if [[ -n "$setting" ]]; then
  (cd "$work" && exec env "$setting" "$app") &
else
  (cd "$work" && exec "$app") &
fi
app_pid=$!

wait_for visible_windows '^Velmora$' || { echo "the window did not appear"; exit 1; }
window="$(visible_windows '^Velmora$' | head -n 1)"

# No window manager: the position asked for is the position on the screen.
geometry="$(xdotool getwindowgeometry "$window")"
echo "$geometry"
grep -q 'Position: 494,140 ' <<<"$geometry" || { echo "the window is not at 494, 140"; exit 1; }
if [[ -z "$setting" ]]; then
  grep -q 'Geometry: 592x339$' <<<"$geometry" || { echo "the client area is not 592 x 339"; exit 1; }
fi

# Start (the Exit button has the focus: Tab moves it to Start); the range
# notice, captioned with the application title too, is the second visible
# window of that name.
if [[ -n "$setting" ]]; then
  xdotool windowfocus --sync "$window" key Tab Return
else
  xdotool mousemove --sync --window "$window" 420 296 click 1
fi
notice_open() { [[ "$(visible_windows '^Velmora$' | grep -vx "$window" | head -n 1)" != "" ]]; }
wait_for notice_open || { echo "the range notice did not open"; exit 1; }
notice="$(visible_windows '^Velmora$' | grep -vx "$window" | head -n 1)"
xdotool windowfocus --sync "$notice" key Return
wait_for bash -c "! xdotool search --onlyvisible --name '^Velmora$' | grep -qx '$notice'" ||
  { echo "Enter did not close the range notice"; exit 1; }

# The plot is drawn once the caption has changed; the screenshot is taken
# until the picture is complete or 20 s have passed.
wait_for visible_windows '^Vedovoda zi zarovoruvav$' || { echo "the caption did not change"; exit 1; }
matches() {
  import -window "$window" -depth 8 "ppm:$work/shot.ppm" && picture
}
if ! wait_for matches; then
  picture || true
  exit 1
fi
picture

# Every stage passed: no error box is open.
others="$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$window" || true)"
for other in $others; do
  echo "an unexpected window is open: $(xdotool getwindowname "$other")"
  exit 1
done

if [[ -n "$setting" ]]; then
  xdotool windowfocus --sync "$window" key shift+Tab Return
else
  xdotool mousemove --sync --window "$window" 524 296 click 1
fi
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "Exit did not end the program"
  exit 1
fi
status=0
wait "$app_pid" || status=$?
app_pid=""
[[ "$status" == 0 ]] || { echo "exit status $status"; exit 1; }
echo "exit status 0"
