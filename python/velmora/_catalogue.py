"""Each value's help text, from the core's catalogue (velmora._velmora.catalogue()), in the order the package lists
them: the agreement's values, the report's and the criteria."""

from __future__ import annotations

from typing import List, Sequence, Tuple

from . import _velmora

_LISTINGS = _velmora.catalogue()

# The agreement values: name, what it is.
_AGREEMENT_VALUES: List[Tuple[str, str]] = [tuple(entry) for entry in _LISTINGS["agreement"]]

# The report's values in the outputs' order: name, formula and source.
_REPORT_VALUES: List[Tuple[str, str]] = [tuple(entry) for entry in _LISTINGS["report"]]

# The report's criteria: name, the rule and its source.
_CRITERIA: List[Tuple[str, str]] = [tuple(entry) for entry in _LISTINGS["criteria"]]


def _listing(values: Sequence[Tuple[str, str]]) -> str:
    return "\n".join(f"    {name}: {text}" for name, text in values)
