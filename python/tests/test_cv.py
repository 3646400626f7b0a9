"""Cross-validated predictions in read() and evaluate(): the training set's q2_cv, rmse_cv, mae_cv and r2_cv
against tests/core/derive_cv.py (exact fractions), the training criteria not applicable, Golbraikh-Tropsha's
q2_cv condition on the test sets, and the problems of cv."""

import os
import sys

import pytest

import velmora
from conftest import fixture

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "core"))
import derive_cv  # noqa: E402

NOT_APPLICABLE = "the external-validation criteria are not applicable: they are decided for test sets only"


def cells(evaluation):
    return {(report.model, report.role): report for report in evaluation.results.values()}


def check(evaluation):
    found = cells(evaluation)
    for model, column in (("pred_RF", "cv_RF"), ("pred_SVM", "cv_SVM")):
        training = found[(model, "training")]
        expected = derive_cv.values(*derive_cv.FIXTURE[column])
        assert training.cv["column"] == column
        assert {name: training.cv[name] for name in expected} == expected
        assert training.criteria == dict.fromkeys(training.criteria, None)
        assert training.criteria_why == NOT_APPLICABLE
        assert found[(model, "test")].cv is None and found[(model, "test")].criteria_why is None
    assert found[("pred_RF", "test")].criteria["golbraikh_tropsha"] is True
    assert found[("pred_SVM", "test")].criteria["golbraikh_tropsha"] is False  # q2_cv = 0.313


def test_a_table_read_with_cv_keeps_its_pairs_for_evaluate():
    table = velmora.read(fixture("cv_study.csv"), expr="pIC50", calc="pred_*", set="Set", cv="cv_*")
    assert table.calc_names == ["pred_RF", "pred_SVM"]
    assert table.cv_of_model == {"pred_RF": "cv_RF", "pred_SVM": "cv_SVM"}
    check(velmora.evaluate(table))


def test_columns_take_a_list_pairs_or_a_pattern():
    table = velmora.read(fixture("cv_study.csv"), expr="pIC50", calc="pred_*", set="Set", cv="cv_*")
    data = {"pIC50": table.expr, **table.models, **table.cv, "Set": table.sets}
    for cv in ("cv_RF,cv_SVM", ["pred_SVM=cv_SVM", "pred_RF=cv_RF"], "cv_*"):
        check(velmora.evaluate(data, "pIC50", "pred_*", "Set", cv=cv))
    # Without cv the training criteria are still not applicable; pred_SVM's test set passes.
    plain = cells(velmora.evaluate(data, "pIC50", "pred_*", "Set"))
    assert plain[("pred_SVM", "training")].criteria_why == NOT_APPLICABLE
    assert plain[("pred_SVM", "test")].criteria["golbraikh_tropsha"] is True


@pytest.mark.parametrize("cv, error, text", [
    ("x_*", KeyError, "--cv x_\\* names no column of a model's --calc pattern"),
    ("pred_GP=cv_RF", ValueError, "--cv pred_GP=cv_RF names no model"),
    ("cv_RF", ValueError, "--cv lists 1 column for 2 models"),
])
def test_problems_of_cv(cv, error, text):
    table = velmora.read(fixture("cv_study.csv"), expr="pIC50", calc="pred_*", set="Set", cv="cv_*")
    data = {"pIC50": table.expr, **table.models, **table.cv, "Set": table.sets}
    with pytest.raises(error, match=text):
        velmora.evaluate(data, "pIC50", "pred_*", "Set", cv=cv)
    with pytest.raises(velmora.ReadError, match=text):
        velmora.read(fixture("cv_study.csv"), expr="pIC50", calc="pred_*", set="Set", cv=cv)
