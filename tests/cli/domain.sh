#!/usr/bin/env bash
# velmora-stats with the applicability domain: --residuals against
# derive_domain_cli.py (numpy's pinv, a brute-force distance loop), the JSON
# line's domain and outliers and the test set inside the domain (from
# derive_domain_cli.py --summary and --given), and the messages of bad
# requests (by hand).
# Usage: bash domain.sh VELMORA_STATS TESTS_CLI_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
stats="$1"
here="$2"
make_work
cp "$here"/fixtures/domain.csv "$work"/
cd "$work"
study=(--expr y --calc pred,pred2 --set Set --id ID)

# Every row of both models, each model in its own descriptors.
"$stats" "${study[@]}" --descriptors 'd*' --descriptors pred2=d1 --ad-k 3 --residuals r.tsv domain.csv \
  >/dev/null 2>&1
/usr/bin/python3 "$here/derive_domain_cli.py" domain.csv r.tsv 3 0.5 pred=d1,d2,d3 pred2=d1 >actual.txt
printf 'pred ok\npred2 ok\n' >expected.txt
report residuals_tsv
"$stats" "${study[@]}" --descriptors 'd*' --ad-k 4 --ad-z 1.25 --residuals - domain.csv >r.csv 2>/dev/null
/usr/bin/python3 - >actual.txt <<'PY'
import csv, subprocess
rows = list(csv.reader(open("r.csv")))
print(",".join(rows[0]), len(rows) - 1)
PY
echo "file,model,set,line,id,expr,calc,residual,std_residual,leverage,distance,in_domain,outlier 34" >expected.txt
report residuals_standard_output_in_place_of_the_texts
mv r.csv r.csv.csv
/usr/bin/python3 "$here/derive_domain_cli.py" domain.csv r.csv.csv 4 1.25 pred=d1,d2,d3 pred2=d1,d2,d3 >actual.txt
printf 'pred ok\npred2 ok\n' >expected.txt
report residuals_k_and_z

# The JSON lines: each test set again inside the domain, the counts, the
# rows outside and the outliers by line and id.
"$stats" "${study[@]}" --descriptors 'd*' --ad-k 3 --json domain.csv 2>/dev/null | /usr/bin/python3 -c '
import json, sys
for line in sys.stdin:
    o = json.loads(line)
    d = o["domain"]
    print(o["model"], o["set"], o["n"], d["parameters"], d["h_star"], d["inside"], d["outside"], d["unknown"],
          [(r["line"], r["id"]) for r in d["outside_rows"] if o["set"] != "training"],
          [(r["line"], r["id"], round(r["std_residual"], 10)) for r in o["outliers"]])
' >actual.txt
/usr/bin/python3 "$here/derive_domain_cli.py" --summary domain.csv 3 0.5 pred=d1,d2,d3 pred2=d1,d2,d3 >expected.txt
report json_domain_and_outliers

# Given leverages: h* from --leverage-limit, s with p′ = --parameters.
"$stats" --expr y --calc pred2 --set Set --id ID --leverage d3 --parameters 2 --leverage-limit 4.5 --json \
  domain.csv 2>/dev/null | /usr/bin/python3 -c '
import json, sys
for line in sys.stdin:
    o = json.loads(line)
    d = o["domain"]
    assert d["d_threshold"] is None and d["distance_reason"] == "no descriptors", d
    print(o["model"], o["set"], o["n"], d["parameters"], d["h_star"], d["inside"], d["outside"], d["unknown"],
          [(r["line"], r["id"]) for r in d["outside_rows"] if o["set"] != "training"],
          [(r["line"], r["id"], round(r["std_residual"], 10)) for r in o["outliers"]])
print("s", round(d["s"], 12))
' >actual.txt
/usr/bin/python3 "$here/derive_domain_cli.py" --given domain.csv d3 2 4.5 pred2 >expected.txt
report given_leverages

# Without the domain's options the output is the one it was.
"$stats" "${study[@]}" --json domain.csv 2>/dev/null | grep -c '"domain"' >actual.txt
echo 0 >expected.txt
report no_domain_without_descriptors

# Bad requests: usage errors (2) before any read, problems of the table (1).
printf 'ID,y,pred,d1,Set\na,1,1,4,train\nb,2,2,x1,test\n' >bad.csv
: >actual.txt
for args in "--descriptors x*" "--descriptors pred9=d1" "--descriptors pred" "--leverage d1" \
  "--ad-k 3" "--residuals r.txt --descriptors d1" "--domain some --descriptors d1" "--ad-k 0 --descriptors d1"; do
  # shellcheck disable=SC2086
  "$stats" --expr y --calc pred --set Set --id ID $args domain.csv >/dev/null 2>err.txt
  echo "$? $(head -1 err.txt)" >>actual.txt
done
"$stats" --expr y --calc pred --descriptors d1 domain.csv >/dev/null 2>err.txt
echo "$? $(head -1 err.txt)" >>actual.txt
"$stats" --expr y --calc pred --set Set --descriptors d1 bad.csv >/dev/null 2>err.txt
echo "$? $(head -1 err.txt)" >>actual.txt
cat >expected.txt <<'TXT'
1 velmora-stats: domain.csv: --descriptors x* names no column (the columns: ID, y, pred, pred2, d1, d2, d3, Set).
1 velmora-stats: domain.csv: --descriptors pred9=d1: pred9 is no model (the models: pred).
1 velmora-stats: domain.csv: --descriptors pred: the column pred is the expr, a calc, the set or the id column.
2 velmora-stats: --leverage needs --parameters P, the model's parameters p′ of h* = 3p′/n and of the residuals' s
2 velmora-stats: --ad-k needs --descriptors
2 velmora-stats: --residuals writes CSV or TSV: its FILE must end in .csv or .tsv, or be - for standard output
2 velmora-stats: invalid --domain value 'some' (leverage, distance or both)
2 velmora-stats: invalid --ad-k value '0' (a whole number from 1 to 1000)
2 velmora-stats: --descriptors and --leverage need --set: the training rows define the domain
1 velmora-stats: bad.csv: line 3, column d1: "x1" is not a number.
TXT
report bad_requests

finish
