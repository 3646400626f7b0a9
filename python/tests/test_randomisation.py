"""y_randomisation: each scramble's r2 and Q2 against a recomputation on its permutation (numpy's least squares,
exact fractions for the statistics), the p-value and cR2p by hand, the undefined cR2p, the estimator left
untouched, and the argument errors."""

from fractions import Fraction

import pytest

import velmora

numpy = pytest.importorskip("numpy")

from exact import values as exact_values  # noqa: E402


class LeastSquares:
    """A linear model with an intercept, fitted by numpy's least squares: the estimator protocol, nothing else."""

    def fit(self, X, y):
        design = numpy.column_stack([numpy.ones(len(X)), numpy.asarray(X, dtype=float)])
        self.coef_ = numpy.linalg.lstsq(design, numpy.asarray(y, dtype=float), rcond=None)[0]
        return self

    def predict(self, X):
        return numpy.column_stack([numpy.ones(len(X)), numpy.asarray(X, dtype=float)]) @ self.coef_


X = numpy.array([[0.5, 1.0], [1.5, 0.25], [2.0, 2.5], [3.25, 1.75], [4.0, 0.5], [5.5, 3.0], [6.0, 1.25],
                 [7.5, 2.0]])
Y = numpy.array([1.2, 2.1, 3.9, 4.2, 4.4, 7.1, 6.3, 8.2])


def r2_of(y, fitted):
    return float(exact_values(list(y), list(fitted))["r2"])


def out_of_fold(y, folds):
    predicted = numpy.empty(len(y))
    for train, held in folds:
        predicted[held] = LeastSquares().fit(X[train], y[train]).predict(X[held])
    return predicted


def q2_of(y, predicted):
    return float(exact_values(list(y), list(predicted))["q2_f2"])


def test_each_scramble_is_the_model_refitted_on_its_permutation():
    folds = [([2, 3, 4, 5, 6, 7], [0, 1]), ([0, 1, 4, 5, 6, 7], [2, 3]), ([0, 1, 2, 3, 6, 7], [4, 5]),
             ([0, 1, 2, 3, 4, 5], [6, 7])]
    result = velmora.y_randomisation(LeastSquares(), X, Y, n=20, seed=7, cv=4)
    assert result.n == 20 and len(result.permutations) == 20
    assert result.r2 == r2_of(Y, LeastSquares().fit(X, Y).predict(X))
    assert result.q2 == q2_of(Y, out_of_fold(Y, folds))
    for order, r2, q2 in zip(result.permutations, result.r2_scrambled, result.q2_scrambled):
        assert sorted(order) == list(range(8))
        y = Y[order]
        assert r2 == r2_of(y, LeastSquares().fit(X, y).predict(X))
        assert q2 == q2_of(y, out_of_fold(y, folds))
    # Mean, largest, and the p-value (scrambles at least as good + 1)/(n + 1), here by hand from the lists.
    assert result.r2_mean == float(sum(map(Fraction, result.r2_scrambled)) / 20)
    assert result.r2_max == max(result.r2_scrambled)
    assert result.p_value == (sum(r >= result.r2 for r in result.r2_scrambled) + 1) / 21
    assert result.q2_p_value == (sum(q >= result.q2 for q in result.q2_scrambled) + 1) / 21
    # The same seed, the same permutations; another, others.
    again = velmora.y_randomisation(LeastSquares(), X, Y, n=20, seed=7)
    assert again.permutations == result.permutations and again.q2 is None and again.q2_scrambled is None
    assert velmora.y_randomisation(LeastSquares(), X, Y, n=20, seed=8).permutations != result.permutations


def test_cr2p_is_r_times_the_root_of_r2_less_the_mean_scrambled_r2():
    result = velmora.y_randomisation(LeastSquares(), X, Y, n=30)
    r2, mean = Fraction(result.r2), sum(map(Fraction, result.r2_scrambled)) / 30
    # cR2p^2 = r2 (r2 - mean): compare squares exactly within the rounding of the root (one ulp).
    exact = r2 * (r2 - mean)
    assert abs(Fraction(result.cr2p) ** 2 - exact) <= 2 * exact * Fraction(2) ** -52
    assert result.cr2p_passes is (result.cr2p > 0.5) and result.cr2p_why is None
    assert result.cr2p_requirement == "cr2p > 0.5"
    # A strong linear relation: no scramble reaches it, so p = 1/(n + 1).
    assert result.p_value == 1 / 31


class FitsScramblesOnly:
    """Fits the first responses it sees poorly and every later one exactly: the scrambles beat the model."""

    seen = 0

    def fit(self, X, y):
        FitsScramblesOnly.seen += 1
        self.y_ = numpy.asarray(y, dtype=float) if FitsScramblesOnly.seen > 1 else numpy.array(
            [2.0, 1.0, 3.0, 5.0, 4.0, 8.0, 6.0, 7.0])
        return self

    def predict(self, X):
        return self.y_


def test_cr2p_is_undefined_where_the_scrambles_fit_better():
    FitsScramblesOnly.seen = 0
    result = velmora.y_randomisation(FitsScramblesOnly(), X, Y, n=5)
    assert result.r2_scrambled == [1.0] * 5 and result.r2 < 1
    assert result.cr2p is None and result.cr2p_passes is None
    assert result.cr2p_why == "the scrambled models' mean r2 exceeds the model's r2"
    assert result.p_value == 1.0
    assert "undefined: the scrambled models" in result._repr_html_()


def test_the_given_estimator_stays_unfitted():
    estimator = LeastSquares()
    velmora.y_randomisation(estimator, X, Y, n=3)
    assert not hasattr(estimator, "coef_")


@pytest.mark.parametrize("arguments, error, text", [
    ((object(), X, Y), TypeError, "fit"),
    ((LeastSquares(), X, Y[:5]), ValueError, "X has 8 rows and y 5 values"),
    ((LeastSquares(), X, Y, 0), ValueError, "n is a whole number"),
    ((LeastSquares(), X, Y, 10, -1), ValueError, "seed is a whole number"),
    ((LeastSquares(), X, Y, 10, 1, 9), ValueError, "cv is a fold count from 2 to the 8 rows"),
    ((LeastSquares(), X, Y, 10, 1, [([0, 1, 2, 3], [4, 5, 6])]), ValueError, "exactly once"),
])
def test_bad_arguments_say_what_is_wrong(arguments, error, text):
    with pytest.raises(error, match=text):
        velmora.y_randomisation(*arguments)
