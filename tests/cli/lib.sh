# The helpers the transcripts of this folder share: their work folder, the
# counting of failed cases, the comparison of a run with its expected text.
# Sourced right after the script's `set` line; runs in the C.UTF-8 locale.
cli_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export LC_ALL=C.UTF-8
failures=0

# make_work: a new folder in $work, removed when the script exits.
make_work() {
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
}

# ok NAME and fail MESSAGE: a case passed, a case failed (counted; the
# script goes on). fail_now MESSAGE ends the script at its first failure.
ok() { echo "ok   $1"; }
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
fail_now() {
  echo "FAIL $*"
  exit 1
}

# report NAME [EXPECTED]: compares EXPECTED (expected.txt) with actual.txt,
# showing the difference when they differ.
report() {
  if diff -u "${2:-expected.txt}" actual.txt >diff.txt; then
    ok "$1"
  else
    echo "FAIL $1"
    cat diff.txt
    failures=$((failures + 1))
  fi
}

# transcript OUT ERR STATUS: a run as expected/*.expected.txt hold it: the
# standard output, "--- stderr", the standard error, "--- exit STATUS".
transcript() {
  cat "$1"
  echo "--- stderr"
  cat "$2"
  echo "--- exit $3"
}

# expected_output NAME: the standard output part of expected/NAME.expected.txt.
expected_output() { sed '/^--- stderr$/,$d' "$cli_dir/expected/$1.expected.txt"; }

# plot_picture ARGS...: tests/support/plot_picture.py under Debian's
# interpreter, which has the packaged imaging library.
plot_picture() { /usr/bin/python3 "$cli_dir/../support/plot_picture.py" "$@"; }

# finish: the script's end: exit 1 when a case failed.
finish() {
  ((failures == 0)) || {
    echo "$failures case(s) failed"
    exit 1
  }
}

# run_as_other_users PROGRAM: a copy of PROGRAM in $stats, in a $work that
# other users may enter, for the cases that run it as another user. The
# sanitizer's leak suppressions may sit in a folder that user cannot read
# (a private clone), so they are read from a copy in $work.
run_as_other_users() {
  chmod 755 "$work"
  if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) && -r "${BASH_REMATCH[1]}" ]]; then
    local supp="${BASH_REMATCH[1]}"
    cp "$supp" "$work/lsan.supp" && chmod 644 "$work/lsan.supp"
    export LSAN_OPTIONS="${LSAN_OPTIONS/suppressions=$supp/suppressions=$work/lsan.supp}"
  fi
  stats="$work/velmora-stats"
  cp "$1" "$stats"
}
