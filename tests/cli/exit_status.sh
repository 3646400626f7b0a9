#!/usr/bin/env bash
# The manual page, --help and the README state the same exit statuses.
# Usage: bash exit_status.sh VELMORA_STATS TESTS_CLI_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
root="$(cd "$2/../.." && pwd)"
statement="0 when every run completed and every output was written, 1 when a run failed, an input could not be \
opened or read, or an output could not be written, 2 for a usage error."
# The text with its lines joined and runs of blanks squeezed.
joined() { tr '\n' ' ' | tr -s ' '; }
for source in help manual readme; do
  case "$source" in
    help) text="$("$stats" --help | joined)" ;;
    manual) text="$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$root/doc/velmora-stats.1" | grep -v '^\.' | joined)" ;;
    readme) text="$(joined <"$root/README.md")" ;;
  esac
  if [[ "$text" == *"$statement"* ]]; then
    ok "$source"
  else
    fail "$source does not state: $statement"
  fi
done
finish
