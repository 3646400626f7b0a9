"""Tables read and evaluated, the tidy DataFrame, the notebook's HTML, the figure and its file, the help texts."""

import html.parser
import math
import os
import subprocess
import sys

import numpy as np
import pytest

import velmora
from conftest import EXAMPLES, fixture

STUDY = dict(expr="pIC50", calc=["pred_RF", "pred_SVM"], set="Set", id="ID")


def test_a_study_table_reads_every_row_with_nan_where_missing():
    table = velmora.read(fixture("study.csv"), **STUDY)
    assert table.names == ["pIC50", "pred_RF", "pred_SVM"] and len(table) == 9
    assert np.isnan(table.models["pred_SVM"][1]) and not np.isnan(table.models["pred_RF"]).any()
    assert table.sets[:3] == ["Training", "Training", "Test"] and table.ids[0] == "C1"
    assert table.expr.dtype == np.float64 and table.expr[2] == 7.4
    # One model without sets: the rows missing a value are skipped, as velmora-stats skips them.
    plain = velmora.read(fixture("study.csv"), expr="pIC50", calc="pred_SVM")
    assert len(plain) == 8 and plain.skipped == 1 and not np.isnan(plain.calc).any()


def test_evaluation_from_a_dataframe_equals_the_one_from_the_table():
    table = velmora.read(fixture("study.csv"), **STUDY)
    from_table = velmora.evaluate(table)
    frame = table.to_frame()
    from_frame = velmora.evaluate(frame, "pIC50", ["pred_RF", "pred_SVM"], set="Set")
    from_dict = velmora.evaluate({name: frame[name].tolist() for name in frame}, "pIC50", ["pred_RF", "pred_SVM"],
                                 set="Set")
    for other in (from_frame, from_dict):
        assert list(other.results) == list(from_table.results)
        for key, result in from_table.results.items():
            # A Table also knows each row's line and id.
            places = {"max_abs_error_line": result.max_abs_error_line, "max_abs_error_id": result.max_abs_error_id}
            assert dict(other[key].to_dict(), **places) == result.to_dict()
    # The SVM model skips its own missing row, in its training set.
    assert from_table["pred_SVM", "training"].skipped == 1 and from_table["pred_RF", "training"].skipped == 0


def test_tidy_frame_holds_every_value():
    evaluation = velmora.evaluate(velmora.read(fixture("study.csv"), **STUDY))
    frame = evaluation.to_frame()
    assert list(frame.columns) == ["file", "model", "set", "value_name", "value", "lower", "upper", "text",
                                   "reference"]
    assert frame.value.dtype == "float64"
    result = evaluation["pred_RF", "test"]
    cell = frame[(frame.model == "pred_RF") & (frame.set == "test")]
    # Each value once, by the report's name where the report gives it.
    assert not cell.value_name.duplicated().any() and "rm2" not in set(cell.value_name)
    rows, texts = dict(zip(cell.value_name, cell.value)), dict(zip(cell.value_name, cell.text))
    for name, value in result.to_dict().items():
        if name == "criteria":
            continue
        if isinstance(value, str):
            assert texts[name] == value and math.isnan(rows[name]), name
        else:
            assert rows[name] == value or (value is None and math.isnan(rows[name])), name
    assert rows["iic"] == result.agreement.iic
    assert rows["criterion_ccc"] == (1 if result.criteria["ccc"] else 0)
    assert texts["criterion_ccc"] == ("pass" if result.criteria["ccc"] else "fail")
    # A report alone gives the same rows.
    single = velmora.report([1, 2, 3, 4], [2, 1, 4, 3]).to_frame()
    assert dict(zip(single.value_name, single.value))["q2_f2"] == velmora.report([1, 2, 3, 4], [2, 1, 4, 3]).q2_f2


class _Checker(html.parser.HTMLParser):
    """Tags opened and closed in order; the cells' text."""

    VOID = {"br", "img", "meta", "hr"}

    def __init__(self):
        super().__init__()
        self.open, self.cells, self.problems = [], [], []

    def handle_starttag(self, tag, attrs):
        if tag not in self.VOID:
            self.open.append(tag)

    def handle_endtag(self, tag):
        if not self.open or self.open.pop() != tag:
            self.problems.append(tag)

    def handle_data(self, data):
        if self.open and self.open[-1] in ("td", "th"):
            self.cells.append(data)


def parsed(text):
    checker = _Checker()
    checker.feed(text)
    checker.close()
    assert not checker.problems and not checker.open
    return checker.cells


def test_html_parses_and_shows_the_values():
    # A report shows the validation page's view of it: typeset names, the double itself, n/a with its reason.
    result = velmora.report([1, 2, 3, 4], [2, 1, 4, 3])
    text = result._repr_html_()
    cells = parsed(text)
    assert "Q<sup>2</sup><sub>F2</sub>" in text and repr(result.q2_f2) in cells and "n/a" in cells
    assert "needs the training set (train=)" in cells
    assert "<svg" in text  # the parity figure, drawn beside the extension
    evaluation = velmora.evaluate({"y": [1, 2, 3, 4], "a<b": [2, 1, 4, 3]}, "y", "a<b")
    page = evaluation._repr_html_()
    assert "a&lt;b" in page and repr(result.q2_f2) in parsed(page)
    cell = evaluation.results[("a<b", None)]._repr_html_()
    assert "a&lt;b" in cell and repr(result.q2_f2) in parsed(cell)
    assert "ccc" in parsed(velmora.analyse([1, 2, 3], [1, 3, 2])._repr_html_())


def test_figure_is_the_companions_figure(tmp_path):
    program = os.environ.get("VELMORA_STATS")
    if not program:
        pytest.skip("VELMORA_STATS names no velmora-stats to compare with")
    table = velmora.read(fixture("eight.txt"))
    for format in ("svg", "png"):
        target = tmp_path / f"figure.{format}"
        subprocess.run([program, "--figure", str(target), "--figure-size", "300x200", fixture("eight.txt")],
                       check=True, capture_output=True)
        drawn = velmora.figure(table.expr, table.calc, format=format, size=(300, 200), title="eight.txt")
        assert drawn.data == target.read_bytes()
    assert drawn._repr_png_() == drawn.data and drawn._repr_svg_() is None


def companion_figure(tmp_path, name, *arguments):
    """The bytes of velmora-stats --figure tmp_path/name on the arguments."""
    program = os.environ.get("VELMORA_STATS")
    if not program:
        pytest.skip("VELMORA_STATS names no velmora-stats to compare with")
    target = tmp_path / name
    subprocess.run([program, "--figure", str(target), *arguments], check=True, capture_output=True)
    return target.read_bytes()


def test_kinds_sets_and_models_are_the_companions_figures(tmp_path):
    # study.csv: Training, Test, Validation and "test" (one set with Test); pred_SVM misses a training value.
    table = velmora.read(fixture("study.csv"), **STUDY)
    study = ["--expr", "pIC50", "--set", "Set", fixture("study.csv")]
    for kind, format in [("parity", "svg"), ("residuals", "svg"), ("bland-altman", "png")]:
        both = companion_figure(tmp_path, f"{kind}.{format}", "--figure-kind", kind, "--calc", "pred_*", *study)
        drawn = velmora.figure(table.expr, table.models, sets=table.sets, kind=kind, format=format,
                               title="study.csv", expr_title="pIC50", nan="skip")
        assert drawn.data == both and drawn.dropped == 1, kind
        assert velmora.evaluate(table).figure(kind=kind, format=format).data == both, kind
    one = companion_figure(tmp_path, "one.svg", "--figure-kind", "residuals", "--calc", "pred_RF", *study)
    drawn = velmora.figure(table.expr, table.models["pred_RF"], sets=table.sets, kind="residuals",
                           title="study.csv", expr_title="pIC50", calc_title="pred_RF")
    assert drawn.data == one and drawn.dropped == 0
    # The roles from the lists given: the training rows drawn and described as a test set.
    swapped = companion_figure(tmp_path, "swapped.svg", "--train-labels", "test", "--test-labels",
                               "training,validation", "--calc", "pred_RF", "--figure-size", "300", *study)
    drawn = velmora.figure(table.expr, table.models["pred_RF"], sets=table.sets, size=300, title="study.csv",
                           expr_title="pIC50", calc_title="pred_RF", train_labels="test",
                           test_labels=["Training", "validation"])
    assert drawn.data == swapped and drawn.data != velmora.figure(
        table.expr, table.models["pred_RF"], sets=table.sets, size=300, title="study.csv", expr_title="pIC50",
        calc_title="pred_RF").data
    # Bland-Altman with ci: the bands of the companion's --ci, on a study and on plain pairs.
    banded = companion_figure(tmp_path, "banded.svg", "--figure-kind", "bland-altman", "--ci", "--ci-level", "0.9",
                              "--calc", "pred_*", *study)
    assert velmora.evaluate(table).figure(kind="bland-altman", ci=0.9).data == banded
    pairs = velmora.read(fixture("eight.txt"))
    for ci, options in [(None, []), (0.8, ["--ci", "--ci-level", "0.8"])]:
        plain = companion_figure(tmp_path, "plain.svg", "--figure-kind", "bland-altman", *options,
                                 fixture("eight.txt"))
        assert velmora.figure(pairs.expr, pairs.calc, kind="bland-altman", ci=ci, title="eight.txt").data == plain
    assert plain != velmora.figure(pairs.expr, pairs.calc, kind="bland-altman", title="eight.txt").data


def test_figure_sets_refused():
    expr, calc = [1, 2, 3, 4], [1.5, 2, 3.5, 3]
    for options, message in [({"sets": ["train", "train", "test", "tset"]}, '"tset".*neither'),
                             ({"sets": ["train", "test"]}, "2 labels for 4 rows"),
                             ({"sets": ["train", "train", "test", "test"], "test_labels": "train"},
                              "both a training and a test label"),
                             # The test set's calc is constant: no CCC, no figure.
                             ({"sets": ["train", "train", "test", "test"], "calc": [1.5, 2, 3, 3]}, "calc / test: "),
                             ({"sets": ["train", "train", "test", "test"], "calc": [1.5, np.nan, 3.5, 3]},
                              r"calc\[1\] is NaN"),
                             ({"calc": {"a": calc, "b": calc[:3]}}, "expr has 4 values and b 3"),
                             ({"calc": {}}, "calc names no model")]:
        arguments = dict(calc=calc)
        arguments.update(options)
        with pytest.raises(ValueError, match=message):
            velmora.figure(expr, arguments.pop("calc"), **arguments)


def test_figure_formats_sizes_and_save(tmp_path):
    drawn = velmora.figure([1, 2, 3, 4], [1.1, 1.9, 3.2, 3.9])
    assert drawn._repr_svg_().lstrip().startswith("<?xml") and "<svg" in drawn._repr_svg_()
    assert velmora.figure([1, 2, 3], [1, 3, 2], format="pdf").data.startswith(b"%PDF")
    target = tmp_path / "figure.svg"
    target.write_text("old")
    drawn.save(target)
    assert target.read_bytes() == drawn.data and os.listdir(tmp_path) == ["figure.svg"]
    with pytest.raises(OSError):
        drawn.save(tmp_path / "no_folder" / "figure.svg")
    for options, message in [({"size": 50}, "from 100 to 10000"), ({"format": "gif"}, "format must be"),
                             ({"kind": "qq"}, 'kind must be "parity", "residuals" or "bland-altman"'),
                             ({"ci": 0.95}, "ci bands the lines of a Bland-Altman figure"),
                             ({"kind": "bland-altman", "ci": 1}, "ci is a level between 0 and 1")]:
        with pytest.raises(ValueError, match=message):
            velmora.figure([1, 2], [1, 2], **options)


def test_help_explains_every_value():
    for function, names in [(velmora.report, ["rmse", "q2_f1", "q2_f3", "k_prime", "rm2_scaled_delta",
                                              "mae_judgement", "golbraikh_tropsha"]),
                            (velmora.analyse, ["iic", "delta_rm2", "rm2_calc_on_expr"])]:
        for name in names:
            assert f"    {name}: " in function.__doc__, name
    assert "Golbraikh and Tropsha" in velmora.report.__doc__
    assert velmora.Report.q2_f2.__doc__.startswith("1 - sum (y - p)^2")


def test_notebook_example_runs(tmp_path):
    pytest.importorskip("sklearn", reason="scikit-learn (python3-sklearn) is not installed")
    run = subprocess.run([sys.executable, os.path.join(EXAMPLES, "notebook.py")], cwd=tmp_path, capture_output=True,
                         text=True)
    assert run.returncode == 0, run.stderr
    assert "ccc" in run.stdout and (tmp_path / "parity.svg").read_bytes().startswith(b"<?xml")


def test_html_lists_the_largest_errors():
    # calc - expr = 1, -1, 1.5, -0.5: by size 1.5 (record 3), then 1 and -1 in the records' order, then -0.5.
    text = velmora.report([1, 2, 3, 4], [2, 1, 4.5, 3.5])._repr_html_()
    start = text.index("The 4 largest errors")
    rows = parsed(text[text.rindex("<table", 0, start):text.index("</table>", start) + 8])
    assert rows[rows.index("Row"):] == ["Row", "expr", "calc", "Residual (calc \u2212 expr)",
                                        "3", "3", "4.5", "1.5000", "1", "1", "2", "1.0000",
                                        "2", "2", "1", "\u22121.0000", "4", "4", "3.5", "\u22120.5000"]


def test_html_lists_the_largest_errors():
    # calc - expr = 1, -1, 1.5, -0.5: by size 1.5 (record 3), then 1 and -1 in the records' order, then -0.5.
    text = velmora.report([1, 2, 3, 4], [2, 1, 4.5, 3.5])._repr_html_()
    start = text.index("The 4 largest errors")
    rows = parsed(text[text.rindex("<table", 0, start):text.index("</table>", start) + 8])
    assert rows[rows.index("Row"):] == ["Row", "expr", "calc", "Residual (calc \u2212 expr)",
                                        "3", "3", "4.5", "1.5000", "1", "1", "2", "1.0000",
                                        "2", "2", "1", "\u22121.0000", "4", "4", "3.5", "\u22120.5000"]
