"""The long table as a pandas DataFrame: the rows come from the core (velmora._velmora), as velmora-stats --table
writes them."""

from __future__ import annotations

from typing import Any, Iterable, Tuple

from ._extras import _import_extra

# The columns of velmora-stats --table.
_TIDY_COLUMNS = ["file", "model", "set", "value_name", "value", "lower", "upper"]


def _long_frame(rows: Iterable[Tuple[Any, ...]]):
    """The DataFrame of the rows (file, model, set, value_name, value, lower, upper); ImportError without pandas."""
    pandas = _import_extra("pandas", "to_frame()")

    return pandas.DataFrame(list(rows), columns=_TIDY_COLUMNS)
