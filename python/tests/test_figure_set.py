"""The set of a figure's lines (statistics_set, as velmora-stats --figure-set) and the plain figure refused as
velmora-stats refuses it."""

import os
import subprocess

import pytest

import velmora
from conftest import fixture

STUDY = dict(expr="pIC50", calc=["pred_RF", "pred_SVM"], set="Set", id="ID")


def companion(tmp_path, *arguments):
    """velmora-stats --figure tmp_path/figure.svg on the arguments: its status, standard error and the figure's
    bytes (None when it wrote none)."""
    program = os.environ.get("VELMORA_STATS")
    if not program:
        pytest.skip("VELMORA_STATS names no velmora-stats to compare with")
    target = tmp_path / "figure.svg"
    if target.exists():
        target.unlink()
    run = subprocess.run([program, "--figure", str(target), *arguments], capture_output=True, text=True)
    return run.returncode, run.stderr, target.read_bytes() if target.exists() else None


def test_statistics_set_is_the_companions_figure_set(tmp_path):
    table = velmora.read(fixture("study.csv"), **STUDY)
    study = ["--figure-kind", "bland-altman", "--expr", "pIC50", "--calc", "pred_*", "--set", "Set",
             fixture("study.csv")]
    drawn = {}
    for label in (None, "Validation", "cal"):
        status, _, both = companion(tmp_path, *study, *([] if label is None else ["--figure-set", label]))
        assert status == 0 and both is not None, label
        figure = velmora.figure(table.expr, table.models, sets=table.sets, kind="bland-altman", title="study.csv",
                                expr_title="pIC50", nan="skip", statistics_set=label)
        assert figure.data == both, label
        assert velmora.evaluate(table).figure(kind="bland-altman", statistics_set=label).data == both, label
        drawn[label] = both
    # Three sets, three figures; the default is the first test set's.
    assert len(set(drawn.values())) == 3
    assert velmora.evaluate(table).figure(kind="bland-altman", statistics_set=" TEST ").data == drawn[None]


def test_statistics_set_refused():
    table = velmora.read(fixture("study.csv"), **STUDY)
    for call, message in [
            (lambda: velmora.evaluate(table).figure(statistics_set="ext"),
             "^statistics_set 'ext' names no set; the sets are training, test and validation$"),
            (lambda: velmora.figure(table.expr, table.models["pred_RF"], sets=table.sets, statistics_set="val"),
             "^statistics_set 'val' names no set"),
            (lambda: velmora.figure([1, 2, 3], [1, 3, 2], statistics_set="test"), "^statistics_set needs sets$"),
            (lambda: velmora.figure(table.expr, table.models["pred_RF"], sets=table.sets, statistics_set=1),
             "^statistics_set is a set's label, not 1$")]:
        with pytest.raises(ValueError, match=message):
            call()


def test_plain_figure_refused_with_the_companions_message(tmp_path):
    # A constant calc: the companion completes no run and draws no figure; figure() says why in the same words.
    pairs = tmp_path / "constant.txt"
    pairs.write_text("3\n1 2\n2 2\n3 2\n")
    status, errors, drawn = companion(tmp_path, str(pairs))
    assert status == 1 and drawn is None
    prefix = f"velmora-stats: {pairs}: "
    assert errors.startswith(prefix)
    message = errors[len(prefix):].rstrip("\n")
    assert message
    with pytest.raises(ValueError) as refused:
        velmora.figure([1, 2, 3], [2, 2, 2])
    assert str(refused.value) == message
