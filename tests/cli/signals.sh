#!/usr/bin/env bash
# velmora-stats killed while it replaces a large file: after SIGKILL the file
# holds the old or the new content, never a mix; after SIGTERM or SIGHUP the
# old content and no temporary.
# Usage: bash signals.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
make_work

# 1,000,000 pairs: a 20 MB data file to write, so the temporary lives long
# enough to be caught.
python3 - "$work/big.txt" <<'EOF'
import sys
n = 1000000
with open(sys.argv[1], "w") as f:
    f.write(f"{n}\n")
    f.writelines(f"{i % 1000}.5 {i * 7 % 1000}.25\n" for i in range(n))
EOF
"$stats" --save-as "$work/new" "$work/big.txt" >/dev/null || fail "the new content"
printf '1\r\n    1.000    2.000\r\n' >"$work/old"

temporary_present() { compgen -G "$work/out/.velmora-*" >/dev/null; }

# kill_while_replacing SIGNAL DELAY: starts the replacement of out/target,
# sends SIGNAL DELAY seconds after its temporary appeared, and waits.
kill_while_replacing() {
  rm -rf "$work/out"
  mkdir "$work/out"
  cp "$work/old" "$work/out/target"
  "$stats" --save-as "$work/out/target" "$work/big.txt" >/dev/null &
  local pid=$! tries=0
  until temporary_present || ! kill -0 "$pid" 2>/dev/null; do
    sleep 0.01
    tries=$((tries + 1))
    ((tries < 6000)) || break
  done
  temporary_present || echo "note: the temporary was not seen before the end"
  sleep "$2"
  kill -s "$1" "$pid" 2>/dev/null
  wait "$pid"
}

for delay in 0 0.02 0.1 0.3; do
  kill_while_replacing KILL "$delay"
  if ! cmp -s "$work/out/target" "$work/old" && ! cmp -s "$work/out/target" "$work/new"; then
    fail "SIGKILL after $delay s: the file is neither the old nor the new content"
  fi
done

for signal in TERM HUP; do
  kill_while_replacing "$signal" 0
  status=$?
  [[ $status -eq $((128 + $(kill -l "$signal"))) ]] || fail "SIG$signal: exit $status"
  temporary_present && fail "SIG$signal: a temporary was left: $(ls -A "$work/out")"
  cmp -s "$work/out/target" "$work/old" || fail "SIG$signal: the old content is gone"
done

finish
echo "ok: signals"
