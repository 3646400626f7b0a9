"""Every value of velmora.report, velmora.analyse and velmora.evaluate equals velmora-stats --json --report on the
same files, bit for bit: the fixtures and generated data sets."""

import csv
import os
import random
import subprocess

import pytest

import velmora
from conftest import companion_json, fixture, same_value

AGREEMENT = ["n", "min_expr", "max_expr", "min_calc", "max_calc", "r", "r2", "ccc", "iic", "rm2", "rm2_expr_on_calc",
             "rm2_calc_on_expr", "delta_rm2"]
# The file's lines and ids of the largest error belong to the companion's files.
FILE_PLACES = {"max_abs_error_line", "max_abs_error_id"}


def assert_same_report(result, expected, places=False):
    values = result.to_dict()
    names = [name for name in expected if places or name not in FILE_PLACES]
    assert list(values) == names
    for name in names:
        if name == "criteria":
            assert values[name] == expected[name]
        else:
            assert same_value(values[name], expected[name]), name


def assert_same_agreement(values, line):
    for name in AGREEMENT:
        assert same_value(values[name], line[name]), name


# (data file, training file or None, read options)
CASES = [
    ("four.txt", None, {}),
    ("eight.txt", None, {}),
    ("tiny.txt", None, {}),
    ("scale.txt", None, {}),
    ("pairs1500.txt", None, {}),
    ("report_constant.txt", None, {}),
    ("report_textbook.txt", "report_train.txt", {}),
    ("report_textbook.txt", "report_train_flat.txt", {}),
    ("exact_table.csv", None, {}),
    ("exact_edges.csv", None, {}),
    ("tables/missing_values.csv", None, {}),
    ("tables/knime.tsv", None, {}),
    ("tables/quoted.csv", None, {"expr": "pIC50", "calc": "pred"}),
]


@pytest.mark.parametrize("name,train,options", CASES)
def test_fixture_reports_equal_the_companion(name, train, options):
    arguments = ["--train", fixture(train)] if train else []
    for option, value in options.items():
        arguments += [f"--{option}", value]
    [line] = companion_json(*arguments, fixture(name))
    table = velmora.read(fixture(name), **options)
    training = velmora.read(fixture(train)).expr if train else None
    result = velmora.report(table.expr, table.calc, training)
    assert_same_report(result, line["report"])
    assert_same_agreement(result._agreement_values(), line)
    assert table.skipped == line["skipped"]


def write_pairs(path, pairs):
    with open(path, "w") as out:
        out.write(f"{len(pairs)}\n")
        for x, y in pairs:
            out.write(f"{x!r} {y!r}\n")


def generated_sets():
    rng = random.Random(27)
    sets = []
    # A large common offset: the naive sums cancel.
    base = [rng.gauss(0, 1) for _ in range(200)]
    sets.append(("offset", [(1e9 + v, 1e9 + v + rng.gauss(0, 0.1)) for v in base]))
    # Values near the top of the double range.
    sets.append(("huge", [(1e300 * rng.uniform(1, 2), 1e300 * rng.uniform(1, 2)) for _ in range(50)]))
    # Tiny values, subnormal products.
    sets.append(("tiny", [(1e-200 * rng.uniform(1, 2), 1e-200 * rng.uniform(1, 2)) for _ in range(50)]))
    # A model close to the observations, with repeated values.
    sets.append(("close", [(float(i % 7), i % 7 + rng.choice([-0.25, 0.0, 0.5])) for i in range(300)]))
    return sets


@pytest.mark.parametrize("label,pairs", generated_sets(), ids=lambda v: v if isinstance(v, str) else "")
def test_generated_sets_equal_the_companion(tmp_path, label, pairs):
    data, train = tmp_path / f"{label}.txt", tmp_path / "train.txt"
    write_pairs(data, pairs)
    write_pairs(train, pairs[::3])
    [line] = companion_json("--train", str(train), str(data))
    expr, calc = [x for x, _ in pairs], [y for _, y in pairs]
    result = velmora.report(expr, calc, [x for x, _ in pairs[::3]])
    assert_same_report(result, line["report"])
    if line["error"] is None:
        assert_same_agreement(velmora.analyse(expr, calc).to_dict(), line)
    else:
        with pytest.raises(velmora.AnalysisError) as error:
            velmora.analyse(expr, calc)
        assert str(error.value) == line["error"]


def test_window_failure_is_the_companions_error():
    [line] = companion_json(fixture("constant_expr.txt"))
    table = velmora.read(fixture("constant_expr.txt"))
    with pytest.raises(velmora.AnalysisError) as error:
        velmora.analyse(table.expr, table.calc)
    assert str(error.value) == line["error"] == "Invalid floating point operation."
    # Scaling a column of one value onto the plot fails first.
    assert error.value.stage == "DrawPoints"
    # The report and its exact values stay.
    result = velmora.report(table.expr, table.calc)
    assert_same_report(result, line["report"])
    assert_same_agreement(result._agreement_values(), line)


def test_study_cells_equal_the_companion():
    lines = companion_json("--set", "Set", "--calc", "pred_RF,pred_SVM", "--expr", "pIC50", "--id", "ID",
                           fixture("study.csv"))
    table = velmora.read(fixture("study.csv"), expr="pIC50", calc=["pred_RF", "pred_SVM"], set="Set", id="ID")
    evaluation = velmora.evaluate(table)
    assert list(evaluation.results) == [(line["model"], line["set"]) for line in lines]
    for line in lines:
        result = evaluation[line["model"], line["set"]]
        assert (result.role, result.skipped) == (line["role"], line["skipped"])
        assert_same_report(result, line["report"], places=True)
        assert_same_agreement(result._agreement_values(), line)


def test_read_errors_are_the_companions_messages(tmp_path):
    bad = tmp_path / "bad.csv"
    bad.write_text("a,b\n1,2\n3,x\n")
    for path in [fixture("overflow.txt"), fixture("bad_value.txt"), str(bad), str(tmp_path / "absent.txt")]:
        [line] = companion_json(path)
        with pytest.raises(velmora.ReadError) as error:
            velmora.read(path)
        assert error.value.path == path
        assert error.value.message == line["error"]


def test_tidy_frame_equals_the_companions_table(tmp_path):
    program = os.environ.get("VELMORA_STATS")
    if not program:
        pytest.skip("VELMORA_STATS names no velmora-stats to compare with")
    target, wide_target = tmp_path / "tidy.csv", tmp_path / "wide.tsv"
    subprocess.run([program, "--report", "--set", "Set", "--calc", "pred_*", "--expr", "pIC50", "--id", "ID",
                    "--ci", "--resamples", "200", "--table", str(target), "--table-wide", str(wide_target),
                    fixture("study.csv")], capture_output=True)
    with open(target, newline="") as tidy:
        expected = list(csv.DictReader(tidy))
    table = velmora.read(fixture("study.csv"), expr="pIC50", calc="pred_*", set="Set", id="ID")
    evaluation = velmora.evaluate(table, ci=0.95, resamples=200)
    frame = evaluation.to_frame()
    assert len(frame) == len(expected)
    # Numbers alone in value, and the comparison's rows with their reference.
    assert frame.value.dtype == "float64" and "rmse_minus_reference" in set(frame.value_name)
    for (_, row), want in zip(frame.iterrows(), expected):
        assert (row.file, row.model, row.set, row.value_name, row.text or "", row.reference or "") == (
            fixture("study.csv"), want["model"], want["set"], want["value_name"], want["text"], want["reference"])
        for column in ("value", "lower", "upper"):
            got = row[column]
            assert (want[column] == "") if got != got else same_value(got, float(want[column])), column
    # The wide form: the same columns and fields (a tab apart).
    with open(wide_target, newline="") as wide:
        wide_rows = list(csv.reader(wide, delimiter="\t"))
    wide_frame = evaluation.to_frame(wide=True)
    assert list(wide_frame.columns) == wide_rows[0]
    for (_, row), want in zip(wide_frame.iterrows(), wide_rows[1:]):
        for got, text in zip(row, want):
            if isinstance(got, float):
                assert (text == "") if got != got else same_value(got, float(text))
            else:
                assert (got or "") == text


@pytest.mark.parametrize("name,train,method", [("report_textbook.txt", "report_train.txt", "bca"),
                                               ("pairs1500.txt", None, "percentile")])
def test_intervals_equal_the_companions(name, train, method):
    arguments = ["--ci", "--resamples", "500", "--seed", "9", "--ci-level", "0.9", "--ci-method", method]
    [line] = companion_json(*arguments, *(["--train", fixture(train)] if train else []), fixture(name))
    table = velmora.read(fixture(name))
    training = velmora.read(fixture(train)).expr if train else None
    result = velmora.report(table.expr, table.calc, training, ci=0.9, resamples=500, seed=9, method=method)
    ci = line["ci"]
    assert list(result.intervals) == list(ci["values"])
    for value, bounds in ci["values"].items():
        interval = result.intervals[value]
        if bounds is None:
            assert interval.lower is None and interval.why == ci["why"][value], value
        else:
            assert same_value(interval.lower, bounds[0]) and same_value(interval.upper, bounds[1]), value
    assert result.criteria_shares == ci["holds"]
    assert [n for n, i in result.intervals.items() if i.percentile_fallback] == ci["percentile_fallback"]
    analytic = result.analytic
    for key in ("r_fisher", "r2_fisher", "ccc_lin"):
        assert all(same_value(a, b) for a, b in zip(analytic[key], ci[key])), key
    for key, value in line["agreement"].items():
        got = analytic[key]
        assert all(same_value(a, b) for a, b in zip(got, value)) if isinstance(value, list) else same_value(got, value)


def test_evaluation_intervals_and_comparison_equal_the_companions():
    arguments = ["--ci", "--resamples", "300", "--seed", "4", "--set", "Set", "--calc", "pred_RF,pred_SVM", "--expr",
                 "pIC50", fixture("study.csv")]
    lines = companion_json(*arguments)
    table = velmora.read(fixture("study.csv"), expr="pIC50", calc=["pred_RF", "pred_SVM"], set="Set")
    evaluation = velmora.evaluate(table, ci=0.95, resamples=300, seed=4)
    for line in lines:
        result = evaluation[line["model"], line["set"]]
        for value, bounds in line["ci"]["values"].items():
            interval = result.intervals[value]
            if bounds is None:
                assert interval.lower is None, value
            else:
                assert same_value(interval.lower, bounds[0]) and same_value(interval.upper, bounds[1]), value
        assert result.criteria_shares == line["ci"]["holds"]
        if "comparison" not in line:
            continue
        expected, got = line["comparison"], evaluation.comparison[line["set"]]
        assert (got["first"], got["rows"], got["left_out"]) == (expected["first"], expected["rows"],
                                                                 expected["left_out"])
        for model in expected["models"]:
            ours = got["models"][model["model"]]
            assert (ours["best_rmse"], ours["best_ccc"]) == (model["best_rmse"], model["best_ccc"])
            for value, d in model.get("differences", {}).items():
                mine = ours["differences"][value]
                assert same_value(mine.difference, d["difference"]) if d["difference"] is not None else \
                    mine.difference is None
                assert [mine.lower, mine.upper] == (d["ci"] or [None, None]) and mine.better == d["better"], value
    assert set(evaluation.comparison) == {"training", "test", "validation"}


def test_a_workbook_reads_as_the_companion_reads_it(tmp_path):
    openpyxl = pytest.importorskip("openpyxl", reason="python3-openpyxl is not installed")
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Data"
    sheet.append(["name", "pIC50", "pred"])
    for row in [("a", 5.25, 5.5), ("b", None, 6.0), ("c", 7.125, "7.25"), ("d", 4.5, 4.0), ("e", 6.75, 6.5)]:
        sheet.append(row)
    path = tmp_path / "book.xlsx"
    book.save(path)
    [line] = companion_json("--expr", "pIC50", "--calc", "pred", "--sheet", "Data", str(path))
    table = velmora.read(path, expr="pIC50", calc="pred", sheet="Data")
    assert (table.format, table.sheet, table.skipped, table.numbers_as_text) == ("xlsx", "Data", 1, 1)
    assert table.expr.tolist() == [5.25, 7.125, 4.5, 6.75] and table.calc.tolist() == [5.5, 7.25, 4.0, 6.5]
    assert table.skipped == line["skipped"] and line["sheet"] == "Data"
    assert_same_report(velmora.report(table.expr, table.calc), line["report"])
