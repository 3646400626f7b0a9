#!/usr/bin/env bash
# --save-as and --plot over the kinds of target a user can name: each output
# must end as the new content or leave the old one, keep owner, group, mode,
# links and redirections, and leave no temporary behind.
# Usage: bash outputs.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
here="$2"
make_work
# A copy that another user may run.
run_as_other_users "$1"
# The figure module is loaded from the program's folder.
cp "$(dirname "$1")"/velmora-figure.so "$work/" 2>/dev/null || true
cp "$here/fixtures/four.txt" "$here/fixtures/pairs1500.txt" "$work/"
chmod 644 "$work"/*.txt
is_root=0
[[ $(id -u) -eq 0 ]] && is_root=1

# The bytes --save-as writes for four.txt.
printf '4\r\n    1.000    3.000\r\n    2.000    1.000\r\n    3.000    5.000\r\n    4.000    3.000\r\n' \
  >"$work/four.saved"
texts="$(expected_output four)"

# is_new OUTPUT FILE: FILE holds what OUTPUT writes for four.txt.
is_new() {
  case "$1" in
    save-as) cmp -s "$2" "$work/four.saved" ;;
    plot) plot_picture --region --markers 4 "$work/four.txt" "$2" >/dev/null 2>&1 ;;
  esac
}

temporaries() { find "$work" -name '.velmora-*' | wc -l; }

owner_of() { stat -c '%U:%G %a' "$1"; }

for output in save-as plot; do
  case_dir="$work/$output"
  mkdir -p "$case_dir"
  chmod 755 "$case_dir"

  # A new file.
  t="$case_dir/new"
  "$stats" --"$output" "$t" "$work/four.txt" >/dev/null 2>&1 || fail "$output new: exit $?"
  is_new "$output" "$t" || fail "$output new: content"

  # A regular file: replaced, its mode kept.
  t="$case_dir/regular"
  echo old >"$t"
  chmod 640 "$t"
  "$stats" --"$output" "$t" "$work/four.txt" >/dev/null 2>&1 || fail "$output regular: exit $?"
  is_new "$output" "$t" || fail "$output regular: content"
  [[ $(stat -c %a "$t") == 640 ]] || fail "$output regular: mode $(stat -c %a "$t")"

  # Another user's file: owner, group and mode kept, so its owner can read it.
  if ((is_root)); then
    t="$case_dir/own"
    echo old >"$t"
    chown nobody:nogroup "$t"
    chmod 600 "$t"
    "$stats" --"$output" "$t" "$work/four.txt" >/dev/null 2>&1 || fail "$output own: exit $?"
    is_new "$output" "$t" || fail "$output own: content"
    [[ $(owner_of "$t") == "nobody:nogroup 600" ]] || fail "$output own: $(owner_of "$t")"
    setpriv --reuid=nobody --regid=nogroup --clear-groups cat "$t" >/dev/null || fail "$output own: owner cannot read"
  else
    echo "skip $output own: needs root"
  fi

  # An access control list is kept with the file.
  t="$case_dir/acl"
  echo old >"$t"
  if command -v setfacl >/dev/null && setfacl -m u:nobody:rw "$t" 2>/dev/null; then
    getfacl -c "$t" 2>/dev/null >"$work/acl.before"
    "$stats" --"$output" "$t" "$work/four.txt" >/dev/null 2>&1 || fail "$output acl: exit $?"
    is_new "$output" "$t" || fail "$output acl: content"
    getfacl -c "$t" 2>/dev/null | cmp -s - "$work/acl.before" || fail "$output acl: $(getfacl -c "$t" 2>&1)"
  else
    echo "skip $output acl: no setfacl or no access control lists here"
  fi

  # Two hard links: both names see the new content.
  t="$case_dir/link1"
  echo old >"$t"
  ln "$t" "$case_dir/link2"
  "$stats" --"$output" "$t" "$work/four.txt" >/dev/null 2>&1 || fail "$output hard link: exit $?"
  is_new "$output" "$t" || fail "$output hard link: first name"
  is_new "$output" "$case_dir/link2" || fail "$output hard link: second name"
  [[ $(stat -c %h "$t") == 2 ]] || fail "$output hard link: split"

  # A writable file in a directory its user cannot write.
  if ((is_root)); then
    mkdir "$case_dir/rodir"
    t="$case_dir/rodir/w"
    echo old >"$t"
    chown nobody:nogroup "$t"
    chmod 755 "$case_dir/rodir"
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$stats" --"$output" "$t" "$work/four.txt" \
      >/dev/null 2>"$work/err" || fail "$output read-only directory: exit $?, $(cat "$work/err")"
    is_new "$output" "$t" || fail "$output read-only directory: content"
  else
    echo "skip $output read-only directory: needs root to run as another user"
  fi

  # A dangling symbolic link: its target is created, the link stays.
  mkdir "$case_dir/sub"
  ln -s sub/target "$case_dir/dangling"
  "$stats" --"$output" "$case_dir/dangling" "$work/four.txt" >/dev/null 2>&1 || fail "$output dangling: exit $?"
  [[ -L "$case_dir/dangling" ]] || fail "$output dangling: the link was replaced"
  is_new "$output" "$case_dir/sub/target" || fail "$output dangling: target"

  # /dev/stdout appended to a log: the log and the texts kept, data after them.
  log="$case_dir/log"
  echo "earlier log" >"$log"
  "$stats" --"$output" /dev/stdout "$work/four.txt" >>"$log" 2>"$work/err" || fail "$output stdout: exit $?"
  printf 'earlier log\n%s\n' "$texts" >"$work/head"
  head_size=$(wc -c <"$work/head")
  head -c "$head_size" "$log" | cmp -s - "$work/head" || fail "$output stdout: log or texts lost"
  tail -c +"$((head_size + 1))" "$log" >"$case_dir/appended"
  is_new "$output" "$case_dir/appended" || fail "$output stdout: data"

  # A size-limited write: the old file stays, no temporary, exit 1.
  t="$case_dir/limited"
  echo old >"$t"
  status=0
  (ulimit -f 1 && exec "$stats" --"$output" "$t" "$work/pairs1500.txt") >/dev/null 2>"$work/err" || status=$?
  [[ $status -eq 1 ]] || fail "$output size limit: exit $status"
  [[ "$(cat "$t")" == old ]] || fail "$output size limit: old file lost"
  [[ "$(cat "$work/err")" == "velmora-stats: $t: File too large" ]] || fail "$output size limit: $(cat "$work/err")"

  # A full device: written in place, the failure reported.
  status=0
  "$stats" --"$output" /dev/full "$work/four.txt" >/dev/null 2>"$work/err" || status=$?
  [[ $status -eq 1 && "$(cat "$work/err")" == "velmora-stats: /dev/full: No space left on device" ]] ||
    fail "$output full: exit $status, $(cat "$work/err")"

  [[ $(temporaries) -eq 0 ]] || fail "$output: temporaries left: $(find "$work" -name '.velmora-*')"
done

# Targets the system refuses, for every output: the system's words, exit 1,
# the texts still printed.
mkdir "$work/folder.svg" "$work/locked"
chmod 555 "$work/locked"
for output in save-as save-as-exact plot figure; do
  status=0
  "$stats" --"$output" "$work/folder.svg" "$work/four.txt" >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 1 && "$(cat "$work/err")" == "velmora-stats: $work/folder.svg: Is a directory" ]] ||
    fail "$output directory: exit $status, $(cat "$work/err")"
  cmp -s "$work/out" <(printf '%s\n' "$texts") || fail "$output directory: texts"
  t="$work/locked/new.svg"
  status=0
  if ((is_root)); then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$stats" --"$output" "$t" "$work/four.txt" \
      >/dev/null 2>"$work/err" || status=$?
  else
    "$stats" --"$output" "$t" "$work/four.txt" >/dev/null 2>"$work/err" || status=$?
  fi
  [[ $status -eq 1 && "$(cat "$work/err")" == "velmora-stats: $t: Permission denied" && ! -e "$t" ]] ||
    fail "$output locked directory: exit $status, $(cat "$work/err")"
done

finish
echo "ok: outputs"
