#!/usr/bin/env bash
# The validation page in a real browser: headless Chromium, started here
# with every connection refused, renders it to a screenshot that shows its
# tables and prints it to an A4 PDF in which pdftotext finds the values (the
# closed details too), shows the trial's summary whole on its first screen; the
# browser's log shows no request of the page and no console message (a
# page that asks for an image shows that the log would). Skipped when
# Chromium is absent.
# Usage: bash html_browser.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
browser="$(command -v chromium || command -v chromium-browser || true)"
if [[ -z "$browser" ]]; then
  echo "chromium is not installed (scripts/setup.sh installs it): skipped"
  exit 77
fi
make_work
cp "$here"/fixtures/four.txt "$here"/fixtures/study.csv "$work"/
cd "$work"
export SOURCE_DATE_EPOCH=1700000000

# No display, a profile of its own, and a proxy that refuses every
# connection: the page may not need the network.
run_browser() {
  "$browser" --headless=new --no-sandbox --disable-gpu --no-first-run --disable-extensions \
    --user-data-dir="$work/profile" --proxy-server=127.0.0.1:9 --proxy-bypass-list='<-loopback>' \
    --disable-background-networking --disable-component-update --disable-sync --disable-default-apps \
    --enable-logging=stderr --v=1 "$@" 2>>browser.log
}
# What the log says of the page's loads: each request the network stack
# began (less the page's own file and the browser's own service hosts), and
# each console message (a load refused by the page's policy, a failed one).
load_problems() {
  grep -oE "NotifyBeforeURLRequest: [^ ]*|CONSOLE.*" browser.log |
    grep -vE "NotifyBeforeURLRequest: (file://$work/|https?://[^/]*\.(google\.com|googleapis\.com|gstatic\.com)/)"
}

"$stats" --html study.html --expr pIC50 --calc pred_RF,pred_SVM --set Set study.csv >/dev/null 2>&1
"$stats" --html four.html four.txt >/dev/null 2>&1

: >browser.log
run_browser --window-size=1000,1400 --screenshot="$work/shot.png" "file://$work/study.html" >/dev/null
/usr/bin/python3 - shot.png <<'PY' && ok screenshot || fail screenshot
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
width, height = image.size
pixels = image.load()
# Text and the tables' rules: dark pixels over the page, and the header
# cells' grey band (#eee) of the first table.
dark = sum(1 for y in range(0, height, 2) for x in range(0, width, 2) if sum(pixels[x, y]) < 200)
grey = sum(1 for y in range(height) for x in range(0, width, 4) if pixels[x, y] == (238, 238, 238))
sys.exit(0 if dark > 2000 and grey > 200 else "dark %d, grey %d" % (dark, grey))
PY

run_browser --no-pdf-header-footer --print-to-pdf="$work/study.pdf" "file://$work/study.html" >/dev/null
pdfinfo study.pdf | grep -q "Page size: *59[45].* x 84[12].* pts (A4)" && ok a4 || fail a4
pdftotext -layout study.pdf study.txt
# Values as derive_study.py gives them (pred_RF on the training set, pred_SVM
# on the validation set) and the provenance.
missing=0
for text in 0.8071 0.8881 0.7487 0.6932 0.5432 0.1667 "−0.2490" Provenance SHA-256 "$(sha256sum <study.csv | cut -c1-16)"; do
  grep -qF -- "$text" study.txt || { fail "pdf text $text"; missing=1; }
done
((missing)) || ok pdf_text

# The details of every cell print open: the training set's closed section
# is on paper too.
grep -qF "The external-validation report of pred_RF — set training" study.txt && ok pdf_details_open ||
  fail pdf_details_open

# The first screen (1400 x 900) of the trial's page shows its summary table
# whole: a copy of the page outlines the table in magenta, and the
# screenshot holds the outline's top and bottom edges (two long magenta
# rows) with the table's rows between them.
/usr/bin/python3 "$here/make_trial.py" trial.csv
"$stats" --html trial.html --report --ci --expr pIC50 --calc pred_RF,pred_SVM,pred_GP --set Set --id ID \
  trial.csv >/dev/null 2>&1
sed 's|</style>|table.summary{outline:3px solid #f0f}</style>|' trial.html >trial_marked.html
run_browser --window-size=1400,900 --screenshot="$work/trial.png" "file://$work/trial_marked.html" >/dev/null
/usr/bin/python3 - trial.png <<'PY' && ok first_screen || fail first_screen
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
width, height = image.size
pixels = image.load()
edges = [y for y in range(height) if sum(1 for x in range(width) if pixels[x, y] == (255, 0, 255)) > width // 2]
# A table of six rows of two lines each is over 200 pixels high.
ok = (width, height) == (1400, 900) and len(edges) >= 2 and edges[-1] - edges[0] > 200 and edges[-1] < height - 1
sys.exit(0 if ok else "size %r, magenta rows %r" % ((width, height), edges[:3] + edges[-3:]))
PY

run_browser --no-pdf-header-footer --print-to-pdf="$work/four.pdf" "file://$work/four.html" >/dev/null
pdftotext four.pdf four.txt
grep -qF "0.2857" four.txt && grep -qF "1.5811" four.txt && ok pdf_four || fail pdf_four
if problems="$(load_problems)"; then
  fail no_loads
  echo "$problems"
else
  ok no_loads
fi

# The same log does name a resource the page asks for.
printf '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>x</title></head><body>
<img src="http://192.0.2.1/x.png" alt="x"></body></html>\n' >asks.html
: >browser.log
run_browser --screenshot="$work/asks.png" "file://$work/asks.html" >/dev/null
load_problems >/dev/null && ok failed_load_seen || fail failed_load_seen

finish
