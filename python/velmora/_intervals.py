"""The resampling's results as values: a value's bootstrap Interval and a model's Difference from the first."""

from __future__ import annotations

from typing import Any, Dict, List, NamedTuple, Optional


class Interval(NamedTuple):
    """A value's bootstrap interval: `value` its exact point value, `lower` and `upper` the bounds (None, with
    `why`, where there are none), `undefined` the resamples in which the value is undefined, and
    `percentile_fallback` True where BCa was asked for but its jackknife was degenerate."""

    value: Optional[float]
    lower: Optional[float]
    upper: Optional[float]
    why: Optional[str]
    undefined: int
    percentile_fallback: bool


def _intervals_of(values: Dict[str, Any]) -> Dict[str, Interval]:
    intervals = {}
    for v in values["values"]:
        lower, upper = v["bounds"] if v["bounds"] is not None else (None, None)
        intervals[v["name"]] = Interval(v["value"], lower, upper, v["why"], v["undefined"], v["percentile_fallback"])
    return intervals



class Difference(NamedTuple):
    """One value of a model less the first model's: `difference` of the exact point values, its bootstrap
    interval `lower` to `upper` (None, with `why`, where there is none) and `better`, the share of resamples in
    which the model is better on it."""

    difference: Optional[float]
    lower: Optional[float]
    upper: Optional[float]
    why: Optional[str]
    better: Optional[float]
    percentile_fallback: bool


def _comparison_of(first: str, names: List[str], values: Dict[str, Any]) -> Dict[str, Any]:
    models = {}
    for name, model in zip(names, values["models"]):
        differences = {}
        for d in model["differences"]:
            lower, upper = d["bounds"] if d["bounds"] is not None else (None, None)
            differences[d["name"]] = Difference(d["difference"], lower, upper, d["why"], d["better"],
                                                d["percentile_fallback"])
        models[name] = {"best_rmse": model["best_rmse"], "best_ccc": model["best_ccc"], "differences": differences}
    return {"first": first, "rows": values["rows"], "left_out": values["left_out"], "why": values["why"],
            "models": models}
