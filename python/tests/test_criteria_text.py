"""The criteria in the notebook view state what each needs, then the values: never "ccc = 0.6 >= 0.85"."""

import html
import re

import velmora


def criteria_rows(page):
    """Each row of the criteria table as its text, by the criterion's name."""
    table = page[page.index('<table class="criteria">'):]
    table = table[:table.index("</table>")]
    rows = {}
    for row in re.findall(r'<tr><th scope="row">(.*?)</tr>', table):
        text = html.unescape(re.sub(r"<[^>]+>", "", row))
        name, _, rest = text.partition("\u2713" if "\u2713" in text else "\u2717")
        rows[name] = rest
    return rows


def test_each_criterion_states_its_requirement_before_the_values():
    # expr 1..4 against 2, 1, 4, 3: both means 2.5, variances 1.25, covariance 0.75, so
    # CCC = 1.5 / 2.5 = 0.6, r2 = 0.6^2 = 0.36, Q2F2 = 1 - 4 / 5 = 0.2; r0_2 and r'0_2 agree by symmetry.
    rows = criteria_rows(velmora.report([1, 2, 3, 4], [2, 1, 4, 3])._repr_html_())
    assert rows["CCC"].startswith(" fail") and "needs CCC \u2265 0.85; CCC = 0.6000" in rows["CCC"]
    assert rows["Q2"].startswith(" fail")
    assert ("needs each defined one of Q2F1, Q2F2 and Q2F3 \u2265 0.70; Q2F1 = n/a, Q2F2 = 0.2000, Q2F3 = n/a"
            in rows["Q2"])
    difference = rows["r02 difference"]
    assert difference.startswith(" pass") and "needs |r02 \u2212 r\u203202| < 0.3; |r02 \u2212 r\u203202| = 0.0000" in difference
    assert "needs R2 > 0.6, and " in rows["Golbraikh\u2013Tropsha"] and "; R2 = 0.3600, " in rows["Golbraikh\u2013Tropsha"]
    assert rows["r2m"].startswith(" fail") and rows["r2m"].index("needs") < rows["r2m"].index(" = ")
    # No condition reads as the values meeting it.
    for text in rows.values():
        assert re.search(r"= [0-9.]+ [<>\u2264\u2265]", text) is None, text
