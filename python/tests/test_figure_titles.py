"""The figure's title and axis titles (title, expr_title, calc_title) as velmora-stats --title, --expr-title and
--calc-title give them, in velmora.figure() and Evaluation.figure(), with one model and with several."""

import os
import subprocess

import pytest

import velmora
from conftest import fixture

STUDY = dict(expr="pIC50", calc=["pred_RF", "pred_SVM"], set="Set", id="ID")
ARGUMENTS = ["--expr", "pIC50", "--calc", "pred_*", "--set", "Set", fixture("study.csv")]


def companion(tmp_path, *arguments):
    """The bytes of velmora-stats --figure tmp_path/figure.svg on the arguments."""
    program = os.environ.get("VELMORA_STATS")
    if not program:
        pytest.skip("VELMORA_STATS names no velmora-stats to compare with")
    target = tmp_path / "figure.svg"
    subprocess.run([program, "--figure", str(target), *arguments], check=True, capture_output=True)
    return target.read_bytes()


def test_titles_are_the_companions_with_several_models(tmp_path):
    table = velmora.read(fixture("study.csv"), **STUDY)
    evaluation = velmora.evaluate(table)
    titles = dict(title="Figure 2", expr_title="measured pIC50", calc_title="predicted")
    both = companion(tmp_path, "--title", "Figure 2", "--expr-title", "measured pIC50", "--calc-title", "predicted",
                     *ARGUMENTS)
    assert evaluation.figure(**titles).data == both
    assert velmora.figure(table.expr, table.models, sets=table.sets, nan="skip", **titles).data == both
    # The calc title names every panel's axis: not the figure of the models' names.
    plain = companion(tmp_path, "--title", "Figure 2", "--expr-title", "measured pIC50", *ARGUMENTS)
    assert plain != both
    assert velmora.figure(table.expr, table.models, sets=table.sets, nan="skip", title="Figure 2",
                          expr_title="measured pIC50").data == plain
    # By default the file's name, the expr column's and each model's.
    assert evaluation.figure().data == companion(tmp_path, *ARGUMENTS)


def test_titles_of_one_model_and_of_plain_pairs(tmp_path):
    table = velmora.read(fixture("study.csv"), **STUDY)
    one = ["--expr", "pIC50", "--calc", "pred_RF", "--set", "Set", fixture("study.csv")]
    named = companion(tmp_path, "--calc-title", "RF", "--figure-kind", "residuals", *one)
    assert velmora.figure(table.expr, table.models["pred_RF"], sets=table.sets, title="study.csv", expr_title="pIC50",
                          calc_title="RF", kind="residuals").data == named
    # A mapping of one model: the calc title given wins over the model's name.
    assert velmora.figure(table.expr, {"pred_RF": table.models["pred_RF"]}, sets=table.sets, title="study.csv",
                          expr_title="pIC50", calc_title="RF", kind="residuals").data == named
    pairs = velmora.read(fixture("four.txt"))
    both = companion(tmp_path, "--title", "four pairs", "--calc-title", "model", fixture("four.txt"))
    assert velmora.figure(pairs.expr, pairs.calc, title="four pairs", calc_title="model").data == both
    assert velmora.figure(pairs.expr, {"model": pairs.calc}, title="four pairs").data == both


def test_titles_must_be_texts():
    evaluation = velmora.evaluate(velmora.read(fixture("study.csv"), **STUDY))
    for name in ("expr_title", "calc_title"):
        with pytest.raises(ValueError, match=name):
            evaluation.figure(**{name: 1})
