"""The applicability domain in Python: evaluate(descriptors=..., leverage=...) gives the same cells as
velmora-stats --descriptors, and Evaluation.residuals() the same rows as --residuals, bit for bit."""

import math
import os
import subprocess

import pytest

import velmora
from conftest import companion_json, fixture

STUDY = ["--expr", "y", "--calc", "pred,pred2", "--set", "Set", "--id", "ID"]


def companion_residuals(tmp_path, *arguments):
    program = os.environ.get("VELMORA_STATS")
    if not program:
        pytest.skip("VELMORA_STATS names no velmora-stats to compare with")
    out = tmp_path / "r.csv"
    subprocess.run([program, *STUDY, *arguments, "--residuals", str(out), fixture("domain.csv")], check=True,
                   capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    pandas = pytest.importorskip("pandas")
    return pandas.read_csv(out, keep_default_na=False, dtype=str)


def same_field(value, text):
    # The frame's value and the companion's field: numbers bit for bit, flags as true or false, empty for none.
    if value is None or (isinstance(value, float) and math.isnan(value)):
        return text == ""
    if isinstance(value, bool):
        return text == ("true" if value else "false")
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return text != "" and float(text).hex() == float(value).hex()
    return str(value) == text


@pytest.mark.parametrize("options, arguments", [
    (dict(descriptors=["d*", "pred2=d1"], ad_k=3), ["--descriptors", "d*", "--descriptors", "pred2=d1", "--ad-k", "3"]),
    (dict(descriptors={"pred": "d1,d2"}, leverage={"pred2": "d3"}, parameters=2, leverage_limit=4.5,
          domain="leverage"),
     ["--descriptors", "pred=d1,d2", "--leverage", "pred2=d3", "--parameters", "2", "--leverage-limit", "4.5",
      "--domain", "leverage"]),
])
def test_residuals_and_cells_as_the_companion(tmp_path, options, arguments):
    domain = {name: options.pop(name) for name in ("descriptors", "leverage") if name in options}
    table = velmora.read(fixture("domain.csv"), expr="y", calc="pred,pred2", set="Set", id="ID", **domain)
    evaluation = velmora.evaluate(table, **options)
    frame = evaluation.residuals()
    expected = companion_residuals(tmp_path, *arguments)
    assert list(frame.columns) == list(expected.columns)
    assert len(frame) == len(expected) == 2 * len(table)
    for got, want in zip(frame.itertuples(index=False), expected.itertuples(index=False)):
        for name, value, text in zip(frame.columns, got, want):
            if name == "file":
                continue
            assert same_field(value, text), (name, value, text)
    lines = {(line["model"], line["set"]): line for line in companion_json(*STUDY, *arguments, fixture("domain.csv"))}
    assert set(evaluation.results) == set(lines)
    assert ("pred", "test (in domain)") in lines
    for key, line in lines.items():
        assert evaluation[key].agreement.n == line["n"], key


def test_domain_arguments_are_checked():
    table = velmora.read(fixture("domain.csv"), expr="y", calc="pred,pred2", set="Set", id="ID")
    with pytest.raises(ValueError, match="leverage needs parameters"):
        velmora.evaluate(table, leverage="d3")
    with pytest.raises(velmora.ReadError, match="--descriptors x\\* names no column"):
        velmora.read(fixture("domain.csv"), expr="y", calc="pred,pred2", set="Set", descriptors="x*")
    with pytest.raises(velmora.ReadError, match="pred9 is no model"):
        velmora.read(fixture("domain.csv"), expr="y", calc="pred,pred2", set="Set", descriptors={"pred9": "d1"})
    with pytest.raises(ValueError, match="residuals\\(\\) needs"):
        velmora.evaluate(table).residuals()


def test_cross_validated_residuals_scale_the_standardised_residuals():
    # s over the training rows comes from cv - expr when cv is given, from calc - expr otherwise; numpy derives
    # both, with p' the rank of the training descriptors with a column of ones.
    numpy = pytest.importorskip("numpy")
    rng = numpy.random.default_rng(7)
    n_train, n_test = 14, 6
    d1, d2 = rng.normal(size=n_train + n_test), rng.normal(size=n_train + n_test)
    y = 2.0 + d1 - 0.5 * d2 + rng.normal(scale=0.3, size=d1.size)
    calc = y + rng.normal(scale=0.1, size=d1.size)
    cv = y + rng.normal(scale=0.6, size=d1.size)
    data = dict(y=y, pred=calc, cv_pred=cv, d1=d1, d2=d2, Set=["training"] * n_train + ["test"] * n_test)
    train = slice(0, n_train)
    x = numpy.column_stack([numpy.ones(n_train), d1[train], d2[train]])
    p = numpy.linalg.matrix_rank(x)
    for options, predictions in ((dict(cv="cv_pred"), cv), (dict(), calc)):
        evaluation = velmora.evaluate(data, expr="y", calc="pred", set="Set", descriptors="d1,d2", **options)
        frame = evaluation.residuals()
        s = math.sqrt(float(numpy.sum((predictions[train] - y[train]) ** 2)) / (n_train - p))
        assert list(frame["std_residual"]) == pytest.approx(list((calc - y) / s), rel=1e-12)
