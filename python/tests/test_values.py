"""The module's numbers against exact rational values of their formulas (exact.py), its texts, failures and
inputs: kinds of sequences, lengths, dimensions, NaN and infinities."""

import math
import threading
from concurrent.futures import ThreadPoolExecutor
from fractions import Fraction

import numpy as np
import pytest

import velmora
from exact import square_root, values


def within_one_ulp(result, exact):
    return abs(Fraction(result) - exact) <= Fraction(math.ulp(float(exact)))


# A large common offset: numpy's sums lose most digits here.
OFFSET_EXPR = [1e8 + v for v in (0.1, 0.25, 0.3, 0.45, 0.7, 0.8)]
OFFSET_CALC = [1e8 + v for v in (0.12, 0.2, 0.35, 0.41, 0.75, 0.79)]


@pytest.mark.parametrize("expr,calc,window", [
    ([1, 2, 3, 4], [1.1, 1.9, 3.2, 3.9], True),
    (OFFSET_EXPR, OFFSET_CALC, True),
    # The window's extended sums underflow here; the exact values do not.
    ([1e-300, 3e-300, 2e-300], [1.5e-300, 2.5e-300, 2.5e-300], False),
])
def test_report_values_are_within_an_ulp_of_the_exact_ones(expr, calc, window):
    exact = values(expr, calc)
    result = velmora.report(expr, calc)
    for name in ("r2", "ccc", "mae", "q2_f2", "k", "r0_2"):
        assert within_one_ulp(getattr(result, name), exact[name]), name
    assert within_one_ulp(result.rmse, square_root(exact["rmse_squared"]))
    if not window:
        with pytest.raises(velmora.AnalysisError):
            velmora.analyse(expr, calc)
        return
    agreement = velmora.analyse(expr, calc)
    assert within_one_ulp(agreement.r2, exact["r2"])
    assert within_one_ulp(agreement.ccc, exact["ccc"])


def test_worked_example_by_hand():
    # expr 1..4 against calc 2, 1, 4, 3 (swapped pairs): mean 2.5 each, S_yy = S_pp = 5, S_yp = 3, so r = 0.6,
    # r2 = 0.36, ccc = 2*3 / (5 + 5) = 0.6, every error 1: rmse = mae = 1, q2_f2 = 1 - 4/5 = 0.2.
    result = velmora.report([1, 2, 3, 4], [2, 1, 4, 3])
    assert (result.n, result.rmse, result.mae, result.max_abs_error, result.max_abs_error_row) == (4, 1.0, 1.0, 1.0, 1)
    assert result.r2 == 0.36 and result.ccc == 0.6 and result.q2_f2 == pytest.approx(0.2, abs=1e-16)
    assert result.q2_f1 is None and "training" in result.why("q2_f1")
    assert result.why("rmse") is None
    assert result.criteria == {"golbraikh_tropsha": False, "r0_2_difference": True, "rm2": False, "ccc": False,
                               "q2": False}
    agreement = velmora.analyse([1, 2, 3, 4], [2, 1, 4, 3], ",")
    assert agreement.texts[0].endswith("= 0,3600") and agreement.texts[1].endswith("= 0,6000")
    assert len(agreement.texts) == 4
    with pytest.raises(KeyError):
        result.why("no_such_value")


def test_training_set_gives_q2_f1_and_f3():
    # Training mean 2.5, sum_t (t - 2.5)^2 / 4 = 1.25; test SSE 4 over n = 4:
    # q2_f1 = 1 - 4 / sum (y - 2.5)^2 = 1 - 4/5, q2_f3 = 1 - 1 / 1.25.
    result = velmora.report([1, 2, 3, 4], [2, 1, 4, 3], train=[1, 2, 3, 4])
    assert result.q2_f1 == pytest.approx(0.2, abs=1e-16) and result.q2_f3 == pytest.approx(0.2, abs=1e-16)
    assert result.q2_f1 == float(Fraction(1, 5)) and result.q2_f3 == float(Fraction(1, 5))


def test_window_failures_raise_with_stage_and_message():
    with pytest.raises(velmora.AnalysisError) as error:
        velmora.analyse([2, 2, 2], [1, 2, 3])
    assert isinstance(error.value, ValueError)
    assert error.value.stage == "DrawPoints" and str(error.value) == "Invalid floating point operation."
    # The report has no window stages: its undefined values say why.
    result = velmora.report([2, 2, 2], [1, 2, 3])
    assert result.q2_f2 is None and result.why("q2_f2") == "the observed values do not vary"


def test_every_kind_of_sequence_gives_the_same_values():
    import pandas

    expr, calc = [1.0, 2.5, 3.0, 4.5, 6.0], [1.25, 2.0, 3.5, 4.0, 6.5]
    expected = velmora.report(expr, calc).to_dict()
    kinds = [
        (tuple(expr), tuple(calc)),
        (np.array(expr), np.array(calc)),
        (np.array(expr, dtype=np.float32), np.array(calc, dtype=np.float32)),  # these values are exact in float32
        (pandas.Series(expr), pandas.Series(calc)),
        (np.repeat(expr, 2)[::2], np.array(calc)),  # a strided view
        (np.array([1, 2.5, 3, 4.5, 6], dtype=object), calc),
    ]
    for x, y in kinds:
        assert velmora.report(x, y).to_dict() == expected
    assert velmora.report([1, 2, 3], [3, 2, 1]).to_dict() == velmora.report(range(1, 4), [3.0, 2.0, 1.0]).to_dict()


@pytest.mark.parametrize("expr,calc,error,message", [
    ([1, 2, 3], [1, 2], ValueError, "expr has 3 values and calc 2"),
    ([[1, 2], [3, 4]], [1, 2], ValueError, "expr has 2 dimensions"),
    ([1, 2, float("nan")], [1, 2, 3], ValueError, "expr[2] is NaN"),
    ([1, 2, 3], [1, float("inf"), 3], ValueError, "calc[1] is inf"),
    ([1, 2, 3], [1, 2, -math.inf], ValueError, "calc[2] is -inf"),
    (["a", "b"], [1, 2], TypeError, "expr holds"),
    ([1, None, 3], [1, 2, 3], ValueError, "expr[1] is NaN"),
    (5, [1], ValueError, "expr has 0 dimensions"),
])
def test_bad_inputs_are_refused_with_the_first_bad_index(expr, calc, error, message):
    for function in (velmora.analyse, velmora.report, velmora.figure):
        with pytest.raises(error) as raised:
            function(expr, calc)
        assert message in str(raised.value)


def test_nan_skip_drops_the_pairs_and_counts_them():
    expr = [1, float("nan"), 2, 3, 4, 5]
    calc = [1.1, 2, float("nan"), 2.9, 4.2, 4.8]
    kept = ([1, 3, 4, 5], [1.1, 2.9, 4.2, 4.8])
    skipped = velmora.report(expr, calc, nan="skip")
    assert skipped.dropped == 2 and skipped.to_dict() == velmora.report(*kept).to_dict()
    assert skipped.agreement.to_dict() == velmora.analyse(*kept).to_dict()
    agreement = velmora.analyse(expr, calc, nan="skip")
    assert agreement.dropped == 2 and agreement.n == 4
    drawn = velmora.figure(expr, calc, nan="skip")
    assert drawn.data == velmora.figure(*kept).data and drawn.dropped == 2
    # An infinity is no missing value.
    with pytest.raises(ValueError, match=r"calc\[1\] is inf"):
        velmora.analyse([1, 2, 3], [1, math.inf, math.nan], nan="skip")
    with pytest.raises(ValueError, match="nan must be"):
        velmora.analyse([1, 2], [1, 2], nan="drop")


def test_threads_at_once_give_the_sequential_values():
    rng = np.random.default_rng(7)
    data = [(rng.normal(size=20000), rng.normal(size=20000)) for _ in range(8)]
    expected = [velmora.report(x, x + 0.1 * y, train=x[:100]).to_dict() for x, y in data]
    barrier = threading.Barrier(8)

    def run(i):
        barrier.wait()
        x, y = data[i]
        return velmora.report(x, x + 0.1 * y, train=x[:100]).to_dict()

    with ThreadPoolExecutor(8) as pool:
        assert list(pool.map(run, range(8))) == expected
