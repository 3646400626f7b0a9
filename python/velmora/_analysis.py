"""The window's analysis of one data set: analyse() and its Agreement."""

from __future__ import annotations

import inspect as _inspect
from typing import Any, Dict, List

from . import _checks, _velmora
from ._catalogue import _AGREEMENT_VALUES, _listing
from ._errors import AnalysisError
from ._notebook import _html_table


def _value_property(name: str, text: str) -> property:
    return property(lambda self: self._values[name], doc=text)



class Agreement:
    """The window's analysis of one data set as a value.

    Attributes (each statistic its formula's exact value on the input doubles, None where undefined):
{values}
    texts: the window's four result texts ("R2 = 0.9870", ...) with the separator passed to analyse
    dropped: the pairs dropped for a NaN (nan="skip"), else 0
"""

    __slots__ = ("_values",)

    def __init__(self, values: Dict[str, Any]):
        self._values = values

    for _name, _text in _AGREEMENT_VALUES:
        locals()[_name] = _value_property(_name, _text)
    del _name, _text

    @property
    def texts(self) -> List[str]:
        """The window's result texts, in its order: R2, CCC, IIC and rm2 with 4 decimals."""
        if "texts" not in self._values:
            self._values["texts"] = _velmora.texts(*self._values["window"], self._values["separator"])
        return list(self._values["texts"])

    @property
    def dropped(self) -> int:
        """The pairs dropped for holding a NaN (nan="skip")."""
        return self._values["dropped"]

    def to_dict(self) -> Dict[str, Any]:
        """The values by name, as velmora-stats --json names them."""
        return {name: self._values[name] for name, _ in _AGREEMENT_VALUES}

    def __repr__(self) -> str:
        return f"Agreement(n={self.n}, r2={self.r2!r}, ccc={self.ccc!r}, iic={self.iic!r}, rm2={self.rm2!r})"

    def _repr_html_(self) -> str:
        return _html_table("agreement", self.to_dict().items())


Agreement.__doc__ = Agreement.__doc__.format(values=_listing(_AGREEMENT_VALUES))


def _agreement_or_error(values: Dict[str, Any]) -> Agreement:
    if values["stage"] is not None:
        raise AnalysisError(values["message"], values["stage"])
    return Agreement(values)



def analyse(expr, calc, separator: str = ".", *, nan: str = "raise") -> Agreement:
    """The window's analysis of the pairs (expr[i], calc[i]): an Agreement with the count, the ranges, r, r2, ccc,
    iic, rm2, rm2_expr_on_calc, rm2_calc_on_expr and delta_rm2 (the exact values velmora-stats --json prints) and
    the window's four texts with `separator` as the decimal mark.

    IIC keeps the window's rule: when the mean sizes of the residuals on both sides of the identity line are below
    1e-21 it is r itself. The bound is in the data's units, so IIC depends on them: the pairs (5.2, 5.0),
    (6.1, 6.3), (4.8, 5.1), (6.4, 6.0) give IIC 0.7487, and the same pairs scaled by 1e-25 give 0.8984, their r.

    Raises AnalysisError (a ValueError) with the window's message and stage where the window would stop (a column
    of one value, an overflow); ValueError for columns of different lengths, more than one dimension, or NaN or
    infinite values (naming the first bad index; nan="skip" drops the pairs holding NaN), and for an argument of
    the wrong type or out of range (naming it).
    """
    separator, nan = _checks.separator(separator), _checks.choice(nan, "nan")
    study = _velmora.run_pairs(expr, calc, None, nan, separator, False, None, 10000, 1, "bca")
    values = study.cells()[0]["agreement"]
    values["dropped"] = study.dropped
    return _agreement_or_error(values)


analyse.__doc__ = _inspect.cleandoc(analyse.__doc__) + "\n\nThe values:\n" + _listing(_AGREEMENT_VALUES) + "\n"
