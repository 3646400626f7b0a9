"""The public functions' arguments: wrong types and values out of range are ValueErrors naming the argument; calc
patterns on DataFrames and dicts; an evaluation's set keys; the reasons of a training set's report."""

import os

import numpy as np
import pandas
import pytest

import velmora
from conftest import EXAMPLES

EXPR, CALC = [1.0, 2.5, 3.0, 4.5, 6.0], [1.25, 2.0, 3.5, 4.0, 6.5]
COLUMNS = {"e": EXPR, "m": CALC}
MAX_SEED = 2**64 - 1


def _report(**options):
    return velmora.report(EXPR, CALC, **options)


def _evaluate(**options):
    return velmora.evaluate(COLUMNS, "e", "m", **options)


def _figure(**options):
    return velmora.figure(EXPR, CALC, **options)


def _evaluation_figure(**options):
    return velmora.evaluate(COLUMNS, "e", "m").figure(**options)


def _analyse(**options):
    return velmora.analyse(EXPR, CALC, **options)


def _read(**options):
    options.setdefault("path", os.path.join(EXAMPLES, "ExprCalc.txt"))
    return velmora.read(**options)


# (call, argument, bad value, the argument's name as the message gives it)
BAD_ARGUMENTS = [
    (_report, "ci", "high", "ci"), (_report, "ci", True, "ci"), (_report, "ci", 1.5, "ci"),
    (_report, "ci", float("nan"), "ci"), (_report, "ci", [0.95], "ci"), (_report, "ci", 10**400, "ci"),
    (_report, "resamples", 10, "resamples"), (_report, "resamples", 1.5, "resamples"),
    (_report, "resamples", "many", "resamples"), (_report, "resamples", 10**7, "resamples"),
    (_report, "seed", -1, "seed"), (_report, "seed", 2**64, "seed"), (_report, "seed", 0.5, "seed"),
    (_report, "seed", "1", "seed"), (_report, "seed", None, "seed"),
    (_report, "method", "normal", "method"), (_report, "method", 1, "method"),
    (_report, "nan", "drop", "nan"), (_report, "nan", None, "nan"),
    (_analyse, "separator", ",,", "separator"), (_analyse, "separator", 1, "separator"),
    (_analyse, "separator", "", "separator"), (_analyse, "nan", 0, "nan"),
    (_evaluate, "ci", 2, "ci"), (_evaluate, "resamples", "10000", "resamples"), (_evaluate, "seed", -5, "seed"),
    (_evaluate, "method", None, "method"), (_evaluate, "separator", 44, "separator"),
    (_evaluate, "train_labels", 3, "train_labels"), (_evaluate, "test_labels", [None], "test_labels"),
    (_read, "path", 5, "path"), (_read, "expr", [1], "expr"), (_read, "expr", 0, "expr"),
    (_read, "calc", 1.5, "calc"), (_read, "header", "no", "header"), (_read, "decimal_comma", 2, "decimal_comma"),
    (_read, "delimiter", 59, "delimiter"), (_read, "missing", 5, "missing"), (_read, "format", 1, "format"),
    (_read, "sheet", -1, "sheet"), (_read, "train_labels", 7, "train_labels"),
    (_figure, "format", 1, "format"), (_figure, "kind", None, "kind"), (_figure, "size", "big", "size"),
    (_figure, "size", (400,), "size"), (_figure, "size", 10**12, "size"), (_figure, "title", 5, "title"),
    (_figure, "separator", "", "separator"), (_figure, "nan", "x", "nan"), (_figure, "expr_title", 1, "expr_title"),
    (_evaluation_figure, "format", b"svg", "format"), (_evaluation_figure, "size", (400, "x"), "size"),
    (_evaluation_figure, "ci", "0.95", "ci"), (_evaluation_figure, "title", 3, "title"),
]


@pytest.mark.parametrize("call,argument,value,name", BAD_ARGUMENTS)
def test_a_bad_argument_is_a_value_error_naming_it(call, argument, value, name):
    with pytest.raises(ValueError) as raised:
        call(**{argument: value})
    message = str(raised.value)
    assert message.startswith((f"{name} ", f"the {name} "))
    assert len(message) < 200


def test_the_seed_out_of_range_names_the_seed_and_not_the_array():
    # The call: a long array, a negative seed.
    x = np.linspace(1, 2, 1000)
    with pytest.raises(ValueError) as raised:
        velmora.report(x, x + 0.01, ci=0.95, seed=-1)
    assert str(raised.value) == "seed is a whole number from 0 to 18446744073709551615, not -1"


def test_arguments_at_the_ends_of_their_ranges_are_taken():
    expected = _report(ci=0.9, resamples=100, seed=MAX_SEED).intervals
    assert _report(ci=np.float64(0.9), resamples=100.0, seed=np.uint64(MAX_SEED)).intervals == expected
    assert _report(ci=0.9, resamples=np.int64(100), seed=0).ci["seed"] == 0
    assert _read(header=np.bool_(True), decimal_comma=0).names == _read().names
    assert velmora.figure(EXPR, CALC, size=(100, 10000)).data == velmora.figure(EXPR, CALC, size=[100, 10000]).data


STUDY = os.path.join(EXAMPLES, "study.csv")


def test_calc_patterns_on_a_data_frame_resolve_as_read_resolves_them():
    frame = pandas.read_csv(STUDY)
    table = velmora.read(STUDY, expr="pIC50", calc="pred_*", set="Set")
    assert table.calc_names == ["pred_RF", "pred_SVM"]
    by_names = velmora.evaluate(frame, expr="pIC50", calc=["pred_RF", "pred_SVM"], set="Set")
    for calc in ("pred_*", "pred_[RS]*", "pred_RF,pred_SVM", ["pred_R?", "pred_SVM"], "p*_*"):
        evaluation = velmora.evaluate(frame, expr="pIC50", calc=calc, set="Set")
        assert list(evaluation.results) == list(by_names.results), calc
        for key, result in evaluation.results.items():
            assert result.to_dict() == by_names.results[key].to_dict()
    # The same on a dict of columns, and on the Table itself.
    columns = {name: frame[name].to_numpy() for name in ("pIC50", "pred_RF", "pred_SVM")}
    assert list(velmora.evaluate(columns, "pIC50", "pred_*").results) == [("pred_RF", None), ("pred_SVM", None)]
    assert list(velmora.evaluate(table, calc="pred_S*").results) == [("pred_SVM", s) for s in
                                                                      ("training", "test", "validation")]


def test_a_pattern_that_names_no_column_lists_the_columns():
    frame = pandas.DataFrame({"e": EXPR, "pred_RF": CALC, "Set": ["train"] * 2 + ["test"] * 3})
    with pytest.raises(KeyError) as raised:
        velmora.evaluate(frame, expr="e", calc="model_*", set="Set")
    assert raised.value.args[0] == "--calc model_* names no column (the columns: e, pred_RF, Set)"
    with pytest.raises(ValueError, match="the model pred_RF is named twice"):
        velmora.evaluate(frame, expr="e", calc=["pred_RF", "pred_*"], set="Set")


def test_a_data_frame_with_number_keys_takes_the_keys_first():
    # Column 1 is the key 1, not the first column: a key of the data is never a column number.
    frame = pandas.DataFrame({0: EXPR, 2: CALC, 1: EXPR[::-1]})
    evaluation = velmora.evaluate(frame, 0, 1)
    assert list(evaluation.results) == [("1", None)]
    assert evaluation["1", None].r2 == velmora.report(EXPR, EXPR[::-1]).r2


def test_set_keys_match_as_the_labels_do_and_a_missing_key_lists_the_keys():
    evaluation = velmora.evaluate(pandas.read_csv(STUDY), expr="pIC50", calc="pred_RF", set="Set")
    test = evaluation.results[("pred_RF", "test")]
    for label in ("Test", "test", " TEST\t", "tEsT "):
        assert evaluation["pred_RF", label] is test
    assert evaluation["pred_RF", "Training"] is evaluation.results[("pred_RF", "training")]
    with pytest.raises(KeyError) as raised:
        evaluation["pred_RF", "external"]
    assert raised.value.args[0] == ("the evaluation has no result ('pred_RF', 'external'); its keys are "
                                    "('pred_RF', 'training'), ('pred_RF', 'test'), ('pred_RF', 'validation')")
    # Model names are column names: compared as they are.
    with pytest.raises(KeyError, match="its keys are"):
        evaluation["PRED_RF", "test"]


def test_a_training_sets_report_says_its_test_set_values_are_the_test_sets():
    evaluation = velmora.evaluate(pandas.read_csv(STUDY), expr="pIC50", calc="pred_RF", set="Set")
    training, test = evaluation["pred_RF", "training"], evaluation["pred_RF", "test"]
    words = "a value of the test sets, measured against this set"
    for name in ("q2_f1", "q2_f3", "mae_judgement"):
        assert getattr(training, name) is None and training.why(name) == words
        assert getattr(test, name) is not None and test.why(name) is None
    # The page's own words for the same rows.
    assert training._repr_html_().count(words) >= 2
    # Without a set column, the report without train still says what it lacks.
    assert velmora.report(EXPR, CALC).why("q2_f1") == "it needs the training set's observed values, and none were given"
