"""The README's pandas example runs as written on both tables, from Python and from the companion's files, and
gives numbers: each model's RMSE on the test set as numpy computes it from the example table."""

import os
import re
import shutil
import subprocess

import numpy as np
import pandas
import pytest

import velmora  # noqa: F401 (the README's blocks import it)
from conftest import EXAMPLES

README = os.path.join(EXAMPLES, "..", "README.md")


def _blocks():
    with open(README, encoding="utf-8") as readme:
        return re.findall(r"```python\n(.*?)```", readme.read(), re.S)


def _run(lines, namespace, companion):
    """Runs each line, the expression after "# or" in place of the line's own where `companion` asks for it; gives
    the value of each line that is an expression."""
    values = []
    for line in lines:
        code, _, comment = line.partition("#")
        if companion and comment.strip().startswith("or "):
            target = code.split("=")[0].strip()
            code = f"{target} = {comment.strip()[3:]}"
        code = code.strip()
        if not code:
            continue
        if re.match(r"^\w+ = ", code):
            exec(code, namespace)
        else:
            values.append(eval(code, namespace))
    return values


def test_the_pandas_example_works_on_both_forms(tmp_path, monkeypatch):
    quick, tables = _blocks()[0], next(block for block in _blocks() if "wide=True" in block)
    os.makedirs(tmp_path / "examples")
    shutil.copy(os.path.join(EXAMPLES, "study.csv"), tmp_path / "examples")
    monkeypatch.chdir(tmp_path)
    # The test rows' RMSE of each model, from the example table by numpy.
    data = pandas.read_csv("examples/study.csv")
    test = data[data.Set.str.strip().str.lower() == "test"]  # labels are compared without case
    rmse = {model: float(np.sqrt(np.mean((test[model] - test.pIC50) ** 2))) for model in ("pred_RF", "pred_SVM")}
    namespace = {"pandas": pandas}
    exec(quick, namespace)
    results = {"python": _run(tables.splitlines(), dict(namespace), companion=False)}
    program = os.environ.get("VELMORA_STATS")
    if program:
        subprocess.run([program, "--expr", "pIC50", "--calc", "pred_*", "--set", "Set", "--report", "--ci",
                        "--table", "results.csv", "--table-wide", "wide.csv", "examples/study.csv"], check=True,
                       capture_output=True)
        results["companion"] = _run(tables.splitlines(), dict(namespace), companion=True)
    for form, (pivoted, best, sorted_test) in results.items():
        assert pivoted.dtype == "float64", form
        for model, value in rmse.items():
            assert pivoted[model, "test"] == pytest.approx(value, rel=1e-15), form
        assert set(best.model) == {"pred_RF", "pred_SVM"} and best.value.dropna().between(0, 1).all(), form
        assert best.value.notna().sum() == 4, form  # training and test; the validation set has 2 rows
        assert list(sorted_test.model) == sorted(rmse, key=rmse.get), form
        assert list(sorted_test.rmse) == pytest.approx(sorted(rmse.values()), rel=1e-15), form
        assert (sorted_test.rmse_lower <= sorted_test.rmse).all() and (sorted_test.rmse <= sorted_test.rmse_upper).all()
    if "companion" in results:
        pandas.testing.assert_series_equal(results["python"][0], results["companion"][0])
