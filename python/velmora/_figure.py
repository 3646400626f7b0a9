"""The publication figure: figure() and its Figure."""

from __future__ import annotations

import math as _math
from typing import List, Mapping, Optional

from . import _checks, _velmora
from ._read import _labels_of


def _label_texts(column) -> List[str]:
    texts = []
    for label in column:
        if label is None or (isinstance(label, float) and _math.isnan(label)):
            texts.append("")
        else:
            texts.append(str(label))
    return texts



class Figure:
    """A figure's file: `data` its bytes in `format` ("svg", "pdf" or "png"); save(path) writes them; notebooks
    show it through _repr_svg_ or _repr_png_."""

    def __init__(self, data: bytes, format: str, dropped: int = 0):
        self.data = data
        self.format = format
        self.dropped = dropped

    def save(self, path) -> None:
        """Writes the figure to `path`; the file is replaced only once complete (OSError on failure)."""
        _velmora.save(str(path), self.data)

    def _repr_svg_(self) -> Optional[str]:
        return self.data.decode("utf-8") if self.format == "svg" else None

    def _repr_png_(self) -> Optional[bytes]:
        return self.data if self.format == "png" else None

    def __repr__(self) -> str:
        return f"Figure(format={self.format!r}, {len(self.data)} bytes)"


def _sides_of(size):
    # One side, or (width, height); None for the format's default.
    if size is None:
        return None, None
    if isinstance(size, (tuple, list)):
        width, height = (int(side) for side in size)
        return width, height
    return int(size), int(size)


def _figure(expr, calc, models, labels, train_labels, test_labels, format, kind, size, ci, title, expr_title,
            calc_title, separator, nan, statistics_set) -> Figure:
    # One model without sets is a table of two columns: the plain figure, as velmora-stats draws it. A calc
    # title given names every panel's vertical axis; else the model's name does, or "calc".
    axis_title, calc_title = calc_title, calc_title or "calc"
    if labels is None and len(models) == 1:
        (calc_title, calc), models = models[0], []
    width, height = _sides_of(size)
    level = None if ci is None else float(ci)
    _velmora.check_drawing(format, kind, width, height, level, separator)
    # The figure draws the study of the pairs or columns, run once without a report.
    if not models and labels is None:
        study = _velmora.run_pairs(expr, calc, None, nan, separator, False, None, 0, 0, "", expr_title, calc_title)
    else:
        study = _velmora.study(expr, models or [(calc_title, calc)], labels, [], [], _labels_of(train_labels),
                               _labels_of(test_labels), "set", expr_title, separator, None, 0, 0, "", nan, False)
    values = study.figure(format, kind, width, height, level, title or "", statistics_set, None, axis_title)
    return Figure(values["data"], format, values["dropped"])


def _statistics_set_of(label) -> Optional[str]:
    if label is None:
        return None
    if not isinstance(label, str):
        raise ValueError(f"statistics_set is a set's label, not {label!r}")
    return label


def figure(expr, calc, *, format: str = "svg", kind: str = "parity", size=None, sets=None,
           ci: Optional[float] = None, title: Optional[str] = None, expr_title: str = "expr",
           calc_title: Optional[str] = None, separator: str = ".", nan: str = "raise", train_labels=None,
           test_labels=None, statistics_set: Optional[str] = None) -> Figure:
    """The publication figure of the pairs, as velmora-stats --figure draws it: the points, the reference lines of
    its kind and a legend of the count, the exact statistics and the RMSE (a density of bins above 20000 pairs).

    kind: "parity" (calc against expr, with the identity and least-squares lines), "residuals" (calc - expr
    against calc, with the zero line and lines 2 standard deviations of calc - expr above and below it) or
    "bland-altman" (calc - expr against the mean of the two, with the mean difference and the limits of agreement
    1.96 standard deviations from it), as --figure-kind; with ci (a level such as 0.95, as --ci and --ci-level) a
    Bland-Altman figure bands those lines with their intervals at that level (Bland and Altman's, over each
    panel's pairs). format: "svg", "pdf" or "png"; size: one side or (width, height), 100 to 10000 (points for
    SVG and PDF, 480 high per panel by default and as wide in a parity plot, 1.5 times as wide in the others;
    pixels for PNG, 1200); title above the plot; expr_title and calc_title name the axes (calc_title by default
    "calc", or each model's name; given, it names every panel's axis). nan="skip" drops the pairs holding NaN
    (`dropped` counts them, over every model).

    sets: each pair's set label, as a --set column: labels are compared without blanks at either end and with A-Z
    as a-z, take their role from train_labels and test_labels (lists, or comma-separated texts; by default
    those of velmora-stats), and each set is drawn in a colour and marker of its own, the training set first; the
    legend gives each set's n and the statistics of one set, the first test set unless statistics_set names
    another (a label of that set, as --figure-set): the lines and bands are that set's alone, drawn in its colour,
    and the other sets are points. calc may also be a mapping of model names to columns, as several --calc: one
    panel per model, titled by its name, in a grid that fits the figure's size, `title` above them. Every model
    must complete on every set (on the pairs, without sets); ValueError names the one that has no pairs or fails,
    with velmora-stats' message.
    """
    format, kind, size, ci, title, separator, nan = _checks.drawing(format, kind, size, ci, title, separator, nan)
    expr_title, calc_title = _checks.text(expr_title, "expr_title"), _checks.text(calc_title, "calc_title")
    if isinstance(calc, Mapping):
        models = [(str(name), column) for name, column in calc.items()]
        if not models:
            raise ValueError("calc names no model")
        calc = None
    else:
        models = []
    labels = None if sets is None else _label_texts(sets)
    return _figure(expr, calc, models, labels, train_labels, test_labels, format, kind, size, ci, title,
                   expr_title, calc_title, separator, nan, _statistics_set_of(statistics_set))
