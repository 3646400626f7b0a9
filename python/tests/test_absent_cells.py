"""evaluate() on a table where a set or a model holds no rows: no result there, one note, the comparison of the
models that have rows, and the companion's texts."""

import math

import pytest

import velmora

NAN = math.nan
NOTE = "pred_CV / test not analysed: no rows with both an expr and a calc value."


def cv_only():
    # pred_CV holds values on the training rows only; pred_B lacks the last test row.
    return {
        "e": [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0],
        "pred_A": [1.1, 2.1, 2.9, 4.2, 4.9, 6.1, 6.8, 8.3, 8.9],
        "pred_CV": [1.2, 1.8, 3.3, 3.9, 5.2, NAN, NAN, NAN, NAN],
        "pred_B": [0.9, 2.2, 3.1, 3.8, 5.1, 6.3, 7.1, 7.7, NAN],
        "Set": ["train"] * 5 + ["test"] * 4,
    }


def test_a_set_without_rows_has_no_result():
    e = velmora.evaluate({"e": [1, 2, 3], "c": [1.1, 2.2, 2.9], "s": ["test"] * 3}, "e", "c", "s")
    assert list(e.results) == [("c", "test")]
    assert e.notes == []
    assert e["c", "test"].n == 3


def test_a_model_without_values_on_a_set_has_no_result_there_and_leaves_its_comparison():
    e = velmora.evaluate(cv_only(), "e", ["pred_A", "pred_CV", "pred_B"], "Set", ci=0.95, resamples=200)
    assert list(e.results) == [("pred_A", "training"), ("pred_A", "test"), ("pred_CV", "training"),
                               ("pred_B", "training"), ("pred_B", "test")]
    assert e.notes == [NOTE]
    assert list(e.comparison["training"]["models"]) == ["pred_A", "pred_CV", "pred_B"]
    test = e.comparison["test"]
    assert (test["first"], test["rows"], test["left_out"]) == ("pred_A", 3, 1)
    assert list(test["models"]) == ["pred_A", "pred_B"]
    with pytest.raises(ValueError, match="^no figure of every model on every set: " + NOTE.replace(".", r"\.") + "$"):
        e.figure()


def test_a_model_without_values_anywhere_is_an_error():
    table = cv_only()
    table["pred_CV"] = [NAN] * 9
    with pytest.raises(ValueError, match=r"^pred_CV: no rows with both an expr and a calc value\.$"):
        velmora.evaluate(table, "e", ["pred_A", "pred_CV"], "Set")
