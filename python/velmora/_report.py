"""The external-validation report: report() and its Report."""

from __future__ import annotations

import inspect as _inspect
from typing import Any, Dict, List, Optional, Tuple

from . import _checks, _velmora
from ._analysis import Agreement, _value_property
from ._catalogue import _AGREEMENT_VALUES, _CRITERIA, _REPORT_VALUES, _listing
from ._errors import AnalysisError
from ._frame import _long_frame, _wide_frame
from ._intervals import Interval, _intervals_of
from ._notebook import _html_table, _verdict


class Report:
    """The external-validation report of observed (expr) against predicted (calc) values.

    An attribute per value, each its formula's exact value on the input doubles rounded to a double (None where
    undefined; why(name) says why). y are the observed values, p the predictions, mean_t the mean of the training
    set's observed values:
{values}

    criteria: a dict of True (met), False (not met) or None (not decidable) for
{criteria}
    Each is decided on the values as reported.
    agreement: the window's four statistics of the same pairs (an Agreement, computed when first asked for).
    dropped: the pairs dropped for a NaN (nan="skip").
"""

    __slots__ = ("_values", "_why", "_criteria", "_agreement", "_places", "_html", "_ci", "_rows",
                 "_study", "_with_figure", "dropped", "model", "set", "role", "skipped", "file", "cv",
                 "criteria_why")

    def __init__(self, values: Dict[str, Any], agreement: Any = None, *, study: Any = None, dropped: int = 0,
                 model: Optional[str] = None, set: Optional[str] = None, role: Optional[str] = None,
                 skipped: int = 0, file: Optional[str] = None, places: Optional[Dict[str, Any]] = None,
                 with_figure: bool = False):
        self._values = {name: value for name, value, _ in values["entries"]}
        # The study this report is a cell of, as (study, index): its long rows and notebook view render it.
        self._study = study
        self._rows: Optional[List[Tuple[Any, ...]]] = None
        # The notebook view, from the validation page's generator, made when first shown: the cell's, with its
        # figure for report().
        self._html: Optional[str] = None
        self._with_figure = with_figure
        # The largest error's line and id in a file, where the rows came from one (evaluate on a Table).
        self._places = places or {}
        self._ci: Optional[Dict[str, Any]] = None  # the resampling's results, with ci
        self.file = file
        self._why = {name: why for name, _, why in values["entries"] if why is not None}
        self._criteria = dict(values["criteria"])
        # Why no criterion is decided: a study's training set (its criteria are decided for test sets only).
        self.criteria_why: Optional[str] = values.get("criteria_why")
        # A training set's cross-validated values (evaluate with cv): column, n, q2_cv, rmse_cv, mae_cv, r2_cv,
        # why (the reasons of the undefined ones) and ci (with ci); None otherwise.
        self.cv: Optional[Dict[str, Any]] = None
        self._agreement = agreement
        self.dropped = dropped
        self.model = model
        self.set = set
        self.role = role
        self.skipped = skipped

    for _name, _text in _REPORT_VALUES:
        locals()[_name] = _value_property(_name, _text)
    del _name, _text

    @property
    def criteria(self) -> Dict[str, Optional[bool]]:
        """Each criterion: True (met), False (not met) or None (not decidable)."""
        return dict(self._criteria)

    @property
    def agreement(self) -> Agreement:
        """The window's four statistics of the same pairs; raises AnalysisError where the window would stop."""
        if isinstance(self._agreement, dict):
            self._agreement = Agreement(self._agreement)
        if self._agreement._values["stage"] is not None:
            raise AnalysisError(self._agreement._values["message"], self._agreement._values["stage"])
        return self._agreement

    def _agreement_values(self) -> Dict[str, Any]:
        try:
            return self.agreement.to_dict()
        except AnalysisError:
            # Where the window stops, the exact values stay (as in --json).
            return {name: self._agreement._values[name] for name, _ in _AGREEMENT_VALUES}

    @property
    def intervals(self) -> Optional[Dict[str, Interval]]:
        """With ci: each value's bootstrap Interval by name (r, r2, ccc, iic, rm2, then the report's values);
        else None."""
        return None if self._ci is None else _intervals_of(self._ci)

    @property
    def criteria_shares(self) -> Optional[Dict[str, Optional[float]]]:
        """With ci: the share of the resamples (of those deciding it) in which each criterion holds; else None."""
        return None if self._ci is None else dict(self._ci["criteria_shares"])

    @property
    def analytic(self) -> Optional[Dict[str, Any]]:
        """With ci: the analytic intervals at the same level: r_fisher and r2_fisher (Fisher's z), ccc_lin
        (Lin's), Bland and Altman's bias, sd, loa (bias +- 1.959963984540054 sd, the exact normal quantile of
        0.975) and the intervals bias_ci, loa_lower_ci and loa_upper_ci, Lin's c_b, location_shift and
        scale_shift; `why` where they are undefined."""
        return None if self._ci is None else dict(self._ci["analytic"])

    @property
    def ci(self) -> Optional[Dict[str, Any]]:
        """With ci: the resampling: level, method, resamples, seed, undefined (resamples in which a value
        defined on the data is not) and why (every interval undefined, as for fewer than 3 pairs)."""
        if self._ci is None:
            return None
        return {key: self._ci[key] for key in ("level", "method", "resamples", "seed", "undefined", "why")}

    @property
    def max_abs_error_line(self) -> Optional[int]:
        """The line on which the largest error's record starts, for a Table's rows (evaluate); else None."""
        return self._places.get("max_abs_error_line")

    @property
    def max_abs_error_id(self) -> Optional[str]:
        """The largest error's identifier, for a Table read with an id column; else None."""
        return self._places.get("max_abs_error_id")

    def why(self, name: str) -> Optional[str]:
        """Why the value `name` is undefined (a sentence), or None when it is defined."""
        _checks.text(name, "name")
        if name in self._places and self._places[name] is None:
            return self._why.get("max_abs_error")
        if name in self._places:
            return None
        if name not in self._values:
            raise KeyError(f"the report has no value {name!r}")
        return self._why.get(name)

    def to_dict(self) -> Dict[str, Any]:
        """The values by name in the outputs' order, then "criteria", as velmora-stats --json --report gives its
        "report" object."""
        values: Dict[str, Any] = {}
        for name, value in self._values.items():
            values[name] = value
            if name == "max_abs_error_row":
                values.update(self._places)
        values["criteria"] = dict(self._criteria)
        if self.criteria_why is not None:
            values["criteria"]["why"] = self.criteria_why
        return values

    def _long_rows(self) -> List[Tuple[Any, ...]]:
        # The rows of velmora-stats --table without file, model and set, as the core's long table gives them.
        if self._rows is None:
            study, index = self._study_of()
            self._rows = study.long_rows(index)
        return self._rows

    def _study_of(self):
        if self._study is None:
            raise ValueError("only a report made by report() or evaluate() has the rows of the long table")
        return self._study

    def to_frame(self, wide: bool = False):
        """The report as a pandas DataFrame in the tidy form of velmora-stats --table: one row per value with
        the columns file (None here), model, set, value_name, value (a float: a criterion 1 or 0, NaN where
        undefined), lower and upper (the interval's bounds with ci, else NaN), text (pass, fail or n/a for a
        criterion, the MAE judgement, the largest error's id) and reference (None). With wide=True the form of
        --table-wide: one row, a column per value (and NAME_lower, NAME_upper with ci)."""
        if wide:
            study, index = self._study_of()
            return _wide_frame(study.wide_table(self.file, index))
        return _long_frame((self.file, self.model, self.set, *row) for row in self._long_rows())

    def _repr_html_(self) -> str:
        if self._html is None and self._study is not None:
            study, index = self._study
            self._html = study.report_html(index, self.model or "calc") if self._with_figure else study.html(index)
        if self._html is not None:
            return self._html
        rows: List[Tuple[str, Any]] = list(self._values.items())
        rows += [("criterion " + name, _verdict(met)) for name, met in self._criteria.items()]
        caption = "report" if self.model is None else f"report: {self.model}" + (f", {self.set}" if self.set else "")
        return _html_table(caption, rows)

    def __repr__(self) -> str:
        return f"Report(n={self.n}, rmse={self.rmse!r}, q2_f2={self.q2_f2!r}, ccc={self.ccc!r}, criteria={self._criteria!r})"


Report.__doc__ = Report.__doc__.format(values=_listing(_REPORT_VALUES), criteria=_listing(_CRITERIA))



def report(expr, calc, train=None, *, ci: Optional[float] = None, resamples: int = 10000, seed: int = 1,
           method: str = "bca", nan: str = "raise") -> Report:
    """The external-validation report of the observed values `expr` against the predictions `calc`, with `train`
    the training set's observed values where there are any (q2_f1, q2_f3 and the MAE judgement need them; the
    scaled rm2 values then scale by the training range): a Report, the same numbers as velmora-stats --json
    --report. Values a data set leaves undefined are None, and report.why(name) says why.

    With ci (a level such as 0.95): the bootstrap intervals of every value (report.intervals; BCa, or method
    "percentile"), from `resamples` resamples of the pairs (100 to 10^6) drawn from `seed`, the same for any
    number of threads; the training set stays fixed. Also the share of resamples in which each criterion holds
    (report.criteria_shares) and the analytic intervals and agreement values (report.analytic). Point values stay
    the exact ones; bounds and shares are estimates, each bound within the range its value can take.
    max_abs_error has no interval (its why: a bootstrap does not estimate the sampling distribution of a maximum).

    ValueError for columns of different lengths, more than one dimension, NaN or infinite values (naming the first
    bad index; nan="skip" drops the pairs holding NaN, and NaN of train), and for an argument of the wrong type or
    out of range (naming it; resamples, seed and method are checked also without ci).
    """
    level, resamples, seed, method = _checks.intervals(ci, resamples, seed, method)
    study = _velmora.run_pairs(expr, calc, train, _checks.choice(nan, "nan"), ".", True, level, resamples, seed,
                               method)
    cell = study.cells()[0]
    cell["agreement"]["dropped"] = study.dropped
    result = Report(cell["report"], cell["agreement"], study=(study, 0), dropped=study.dropped, with_figure=True)
    result._ci = cell["ci"]
    return result


report.__doc__ = _inspect.cleandoc(report.__doc__)
report.__doc__ += "\n\nThe values (y observed, p predicted, mean_t the training mean):\n" + _listing(_REPORT_VALUES)
report.__doc__ += "\n\nThe criteria (report.criteria; True, False or None):\n" + _listing(_CRITERIA) + "\n"
