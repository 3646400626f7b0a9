"""Y-randomisation: an estimator refitted on scrambled responses, its r2 (and Q2 with folds) against the real
model's, the permutation p-value and cR2p."""

from __future__ import annotations

import copy
import math
import random
from fractions import Fraction
from typing import Any, List, Optional, Sequence, Tuple

from ._extras import _import_extra
from ._notebook import _html_table, _verdict
from ._report import report

# cR2p's requirement (Mitra, Saha and Roy).
_CR2P_LIMIT = 0.5
_CR2P_UNDEFINED = "the scrambled models' mean r2 exceeds the model's r2"


def _clone(estimator):
    """A fresh copy of the estimator: scikit-learn's clone where it is installed and the estimator has its
    parameters (get_params), else a deep copy."""
    if hasattr(estimator, "get_params"):
        try:
            from sklearn.base import clone
        except ImportError:
            pass
        else:
            return clone(estimator)
    return copy.deepcopy(estimator)


def _rows(X, indices):
    """The rows of X at `indices`: by position for a pandas object, else as a numpy array's."""
    if hasattr(X, "iloc"):
        return X.iloc[list(indices)]
    numpy = _import_extra("numpy", "y_randomisation")
    return numpy.asarray(X)[list(indices)]


def _folds(cv, X, y, count: int) -> Optional[List[Tuple[List[int], List[int]]]]:
    """The (training, held-out) row lists: k contiguous folds for a whole number k (as an unshuffled k-fold
    split), a splitter's split(X, y), or the pairs as given."""
    if cv is None:
        return None
    if isinstance(cv, int) and not isinstance(cv, bool):
        if not 2 <= cv <= count:
            raise ValueError(f"cv is a fold count from 2 to the {count} rows, not {cv}")
        sizes = [count // cv + (1 if k < count % cv else 0) for k in range(cv)]
        folds, start = [], 0
        for size in sizes:
            held = list(range(start, start + size))
            folds.append(([i for i in range(count) if not start <= i < start + size], held))
            start += size
        return folds
    pairs = cv.split(X, y) if hasattr(cv, "split") else cv
    folds = [([int(i) for i in train], [int(i) for i in held]) for train, held in pairs]
    held = sorted(i for _, rows in folds for i in rows)
    if held != list(range(count)):
        raise ValueError("cv's folds must hold out each row exactly once")
    return folds


def _fitted(estimator, X, y):
    model = _clone(estimator)
    model.fit(X, y)
    return [float(v) for v in model.predict(X)]


def _out_of_fold(estimator, X, y, folds):
    predicted: List[float] = [math.nan] * len(y)
    for train, held in folds:
        model = _clone(estimator)
        model.fit(_rows(X, train), y[train])
        for i, value in zip(held, model.predict(_rows(X, held))):
            predicted[i] = float(value)
    return predicted


def _sqrt_nearest(q: Fraction) -> float:
    """The double nearest to sqrt(q), q >= 0 (to 2^-1100 relative first)."""
    if q == 0:
        return 0.0
    k = 1100 - (q.numerator.bit_length() - q.denominator.bit_length()) // 2
    scaled = q.numerator * 4**k // q.denominator if k >= 0 else q.numerator // (q.denominator * 4 ** (-k))
    return float(Fraction(math.isqrt(scaled)) / Fraction(2) ** k)


def _share(count: int, n: int) -> float:
    return (count + 1) / (n + 1)


class YRandomisation:
    """Y-randomisation of an estimator (Rücker, Rücker and Meringer): refitted on `n` scrambled responses.

    r2 is the real model's squared Pearson correlation of the responses and its fitted values, r2_scrambled each
    scrambled model's (of the scrambled responses and its fitted values); with cv, q2 and q2_scrambled are
    1 - PRESS/sum (y - mean y)^2 of the out-of-fold predictions. r2_mean, r2_max (q2_mean, q2_max) summarise
    the scrambles; p_value = (scrambles with r2 at least the model's + 1)/(n + 1) (q2_p_value the same on Q2).
    cr2p = r * sqrt(r2 - r2_mean) with r = sqrt(r2) (Mitra, Saha and Roy), None where r2_mean > r2 (cr2p_why says
    so); cr2p_passes holds cR2p > 0.5. permutations are the row orders of the scrambles, from `seed`."""

    def __init__(self, **values: Any) -> None:
        self.__dict__.update(values)

    def _rows(self) -> List[Tuple[str, Any]]:
        rows: List[Tuple[str, Any]] = [("n", self.n), ("seed", self.seed), ("r2", self.r2),
                                       ("r2_mean", self.r2_mean), ("r2_max", self.r2_max), ("p_value", self.p_value)]
        if self.q2 is not None or self.q2_scrambled is not None:
            rows += [("q2", self.q2), ("q2_mean", self.q2_mean), ("q2_max", self.q2_max),
                     ("q2_p_value", self.q2_p_value)]
        rows.append(("cr2p", self.cr2p if self.cr2p is not None else f"undefined: {self.cr2p_why}"))
        rows.append(("criterion cr2p > 0.5", _verdict(self.cr2p_passes)))
        return rows

    def _repr_html_(self) -> str:
        return _html_table(f"Y-randomisation, {self.n} scrambles", self._rows())

    def __repr__(self) -> str:
        return (f"YRandomisation(n={self.n}, r2={self.r2!r}, r2_mean={self.r2_mean!r}, p_value={self.p_value!r}, "
                f"cr2p={self.cr2p!r})")


def _mean_max(values: Sequence[Optional[float]]):
    defined = [v for v in values if v is not None]
    if not defined:
        return None, None, None
    mean = sum((Fraction(v) for v in defined), Fraction(0)) / len(defined)
    return mean, float(mean), max(defined)


def y_randomisation(estimator, X, y, n: int = 100, seed: int = 1, cv=None) -> YRandomisation:
    """Y-randomisation of `estimator` (anything with fit(X, y) and predict(X), as scikit-learn's): a copy fitted
    on the responses `y`, then `n` copies each on a permutation of `y` drawn from `seed` (the estimator's own
    randomness is its random_state's). `cv` (a fold count, a splitter with split(X, y), or (training, held-out)
    index pairs) adds the cross-validated Q2 of each. Needs numpy; returns a YRandomisation.

    Sources: C. Rucker, G. Rucker, M. Meringer, J. Chem. Inf. Model. 47 (2007) 2345-2357, doi:10.1021/ci700157b
    (y-randomisation); I. Mitra, A. Saha, K. Roy, Mol. Simul. 36 (2010) 1067, doi:10.1080/08927022.2010.503326
    (cR2p and its requirement cR2p > 0.5)."""
    numpy = _import_extra("numpy", "y_randomisation")
    if not all(hasattr(estimator, name) for name in ("fit", "predict")):
        raise TypeError("estimator needs fit(X, y) and predict(X) methods")
    if isinstance(n, bool) or not isinstance(n, int) or n < 1:
        raise ValueError(f"n is a whole number of scrambles from 1, not {n!r}")
    if isinstance(seed, bool) or not isinstance(seed, int) or seed < 0:
        raise ValueError(f"seed is a whole number from 0, not {seed!r}")
    responses = numpy.asarray(y, dtype=float)
    if responses.ndim != 1 or len(responses) < 3:
        raise ValueError("y is one column of at least 3 responses")
    if len(X) != len(responses):
        raise ValueError(f"X has {len(X)} rows and y {len(responses)} values")
    folds = _folds(cv, X, responses, len(responses))

    def judged(values):
        fitted = _fitted(estimator, X, values)
        r2 = report(values, fitted).r2
        q2 = report(values, _out_of_fold(estimator, X, values, folds)).q2_f2 if folds else None
        return r2, q2

    r2, q2 = judged(responses)
    generator = random.Random(seed)
    permutations, r2_scrambled, q2_scrambled = [], [], []
    for _ in range(n):
        order = list(range(len(responses)))
        generator.shuffle(order)
        permutations.append(order)
        scrambled_r2, scrambled_q2 = judged(responses[order])
        r2_scrambled.append(scrambled_r2)
        q2_scrambled.append(scrambled_q2)
    r2_mean_exact, r2_mean, r2_max = _mean_max(r2_scrambled)
    _, q2_mean, q2_max = _mean_max(q2_scrambled) if folds else (None, None, None)

    def p_value(real, scrambled):
        if real is None:
            return None
        return _share(sum(1 for v in scrambled if v is not None and v >= real), n)

    cr2p, why = None, None
    if r2 is None or r2_mean_exact is None:
        why = "r2 is undefined"
    elif r2_mean_exact > Fraction(r2):
        why = _CR2P_UNDEFINED
    else:
        cr2p = _sqrt_nearest(Fraction(r2) * (Fraction(r2) - r2_mean_exact))
    return YRandomisation(n=n, seed=seed, r2=r2, q2=q2, r2_scrambled=r2_scrambled,
                          q2_scrambled=q2_scrambled if folds else None, r2_mean=r2_mean, r2_max=r2_max,
                          q2_mean=q2_mean, q2_max=q2_max, p_value=p_value(r2, r2_scrambled),
                          q2_p_value=p_value(q2, q2_scrambled) if folds else None, cr2p=cr2p, cr2p_why=why,
                          cr2p_passes=None if cr2p is None else cr2p > _CR2P_LIMIT, cr2p_requirement="cr2p > 0.5",
                          permutations=permutations)
