"""Velmora: how well calculated values ("calc") reproduce experimental ones ("expr").

The same analysis as the window velmora and the command-line companion velmora-stats, computed by the same core
library: every number is its formula's exact value on the input doubles, rounded to the nearest double or a
neighbour of it, so a large common offset or values near the ends of the double range cost no digits.

    analyse(expr, calc)          the window's four statistics with their texts: an Agreement
    report(expr, calc, train)    the external-validation report and its criteria: a Report
    read(path, ...)              a data file, table or workbook read as velmora-stats reads it: a Table
    evaluate(data, expr, calc)   every model on every set of a table: an Evaluation
    figure(expr, calc)           the publication figure (parity, residuals or Bland-Altman): a Figure
    y_randomisation(est, X, y)   an estimator refitted on scrambled responses, p-value and cR2p: a YRandomisation

Inputs are one-dimensional sequences of numbers: float64 contiguous numpy arrays are read without a copy; lists,
tuples, pandas Series and other arrays are converted. numpy and pandas are optional (the extras velmora[numpy] and
velmora[pandas]): without numpy, lists, tuples, array.array and other buffer-protocol objects are read, and read()
gives array.array('d') columns; to_frame() needs pandas. Columns of different lengths, more than one dimension,
NaN or infinities raise ValueError naming the first bad index; nan="skip" drops the pairs holding NaN instead (the
result's `dropped` says how many). The computations release the GIL and may run on several threads at once.
"""

from __future__ import annotations

from . import _velmora
from ._analysis import Agreement, analyse
from ._errors import AnalysisError, ReadError
from ._figure import Figure, figure
from ._intervals import Difference, Interval
from ._randomisation import YRandomisation, y_randomisation
from ._read import Table, read
from ._report import Report, report
from ._study import Evaluation, evaluate

__all__ = [
    "AnalysisError",
    "ReadError",
    "Agreement",
    "Report",
    "Table",
    "Evaluation",
    "Figure",
    "Interval",
    "Difference",
    "YRandomisation",
    "analyse",
    "report",
    "read",
    "evaluate",
    "figure",
    "y_randomisation",
]


# The public names are the package's own, wherever they are defined.
for _name in __all__:
    globals()[_name].__module__ = __name__
del _name
