"""report(ci=...): the bootstrap intervals around the exact point values, the criteria's shares, the analytic
intervals against their textbook formulas, reproducibility and the refused options."""

import math
import statistics

import numpy as np
import pytest

import velmora

rng = np.random.default_rng(3)
EXPR = 6 + rng.normal(size=60)
CALC = EXPR + rng.normal(scale=0.4, size=60)


@pytest.fixture(scope="module")
def with_ci():
    return velmora.report(EXPR, CALC, train=EXPR[:20], ci=0.9, resamples=2000, seed=5)


def test_intervals_hold_the_exact_point_values(with_ci):
    plain = velmora.report(EXPR, CALC, train=EXPR[:20])
    intervals = with_ci.intervals
    assert list(intervals)[:5] == ["r", "r2", "ccc", "iic", "rm2"]
    for name in ("rmse", "mae", "q2_f1", "q2_f2", "k", "ccc", "r2"):
        interval = intervals[name]
        assert interval.value == getattr(plain, name)
        assert interval.lower < interval.value < interval.upper, name
    assert intervals["r"].value == plain.agreement.r
    assert with_ci.ci == {"level": 0.9, "method": "bca", "resamples": 2000, "seed": 5, "undefined": 0, "why": None}
    assert set(with_ci.criteria_shares) == {"golbraikh_tropsha", "r0_2_difference", "rm2", "ccc", "q2"}
    assert all(0 <= share <= 1 for share in with_ci.criteria_shares.values())
    frame = with_ci.to_frame()
    row = frame[frame.value_name == "rmse"].iloc[0]
    assert (row.lower, row.upper) == (intervals["rmse"].lower, intervals["rmse"].upper)


def test_the_same_seed_gives_the_same_bounds(with_ci):
    again = velmora.report(EXPR, CALC, train=EXPR[:20], ci=0.9, resamples=2000, seed=5)
    other = velmora.report(EXPR, CALC, train=EXPR[:20], ci=0.9, resamples=2000, seed=6)
    assert again.intervals == with_ci.intervals
    assert other.intervals["rmse"] != with_ci.intervals["rmse"]
    wider = velmora.report(EXPR, CALC, ci=0.99, resamples=2000, seed=5, method="percentile")
    assert wider.intervals["ccc"].lower < with_ci.intervals["ccc"].lower
    assert wider.ci["method"] == "percentile"


def test_analytic_intervals_follow_their_formulas(with_ci):
    a = with_ci.analytic
    n, z = len(EXPR), statistics.NormalDist().inv_cdf(0.95)  # two-sided 90 %
    r = with_ci.agreement.r
    half = z / math.sqrt(n - 3)
    assert a["r_fisher"] == pytest.approx((math.tanh(math.atanh(r) - half), math.tanh(math.atanh(r) + half)),
                                          rel=1e-12)
    differences = [float(c) - float(e) for e, c in zip(EXPR, CALC)]
    bias, sd = statistics.fmean(differences), statistics.stdev(differences)
    assert a["bias"] == pytest.approx(bias, rel=1e-12) and a["sd"] == pytest.approx(sd, rel=1e-12)
    # The limits take the normal quantile of 97.5 % itself (1.959964 to 7 digits).
    q = statistics.NormalDist().inv_cdf(0.975)
    assert a["loa"] == pytest.approx((bias - q * sd, bias + q * sd), rel=1e-12)
    assert a["c_b"] == pytest.approx(with_ci.ccc / r, rel=1e-12)


def test_too_few_pairs_and_bad_options():
    few = velmora.report([1, 2], [1.5, 2.5], ci=0.95, resamples=100)
    assert few.ci["why"] and all(i.lower is None and i.why for i in few.intervals.values())
    for options, message in [({"ci": 1.5}, "between 0 and 1"), ({"ci": 0.95, "resamples": 10}, "resamples is from"),
                             ({"ci": 0.95, "method": "normal"}, "method must be")]:
        with pytest.raises(ValueError, match=message):
            velmora.report(EXPR, CALC, **options)
    assert velmora.report(EXPR, CALC).intervals is None


def test_bounds_stay_within_the_values_ranges():
    # Four pairs: 2 of the 6 pairs of distinct rows fall and 4 rise, so the resamples of two rows put more than
    # 2.5 % of r's replicates at -1 and at 1 (by hand, to the replicates' accuracy); R2's at 1.
    four = velmora.report([5.2, 6.1, 4.8, 6.4], [5.0, 6.3, 5.1, 6.0], ci=0.95, method="percentile")
    assert -1 <= four.intervals["r"].lower <= -1 + 1e-10 and four.intervals["r"].upper == 1
    assert four.intervals["r2"].upper == 1


def test_the_largest_error_has_no_interval(with_ci):
    largest = with_ci.intervals["max_abs_error"]
    assert largest.value == with_ci.max_abs_error
    assert (largest.lower, largest.upper) == (None, None)
    assert largest.why == "a bootstrap does not estimate the sampling distribution of a maximum"
    row = with_ci.to_frame().set_index("value_name").loc["max_abs_error"]
    assert math.isnan(row.lower) and math.isnan(row.upper)  # the frame's empty bounds
