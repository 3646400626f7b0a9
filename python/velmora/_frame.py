"""The long table as a pandas DataFrame and its wide form: the rows come from the core (velmora._velmora), as
velmora-stats --table and --table-wide write them."""

from __future__ import annotations

from typing import Any, Dict, Iterable, Tuple

from ._extras import _import_extra

# The columns of velmora-stats --table.
_TIDY_COLUMNS = ["file", "model", "set", "value_name", "value", "lower", "upper", "text", "reference"]
# The key columns of velmora-stats --table-wide, before one column per value.
_WIDE_KEYS = ["file", "model", "set", "reference"]


def _long_frame(rows: Iterable[Tuple[Any, ...]]):
    """The DataFrame of the rows (file, model, set, value_name, value, lower, upper, text, reference), value, lower
    and upper as floats (NaN where undefined); ImportError without pandas."""
    pandas = _import_extra("pandas", "to_frame()")
    frame = pandas.DataFrame(list(rows), columns=_TIDY_COLUMNS)
    for column in ("value", "lower", "upper"):
        frame[column] = frame[column].astype("float64")
    return frame


def _wide_frame(table: Dict[str, Any]):
    """The DataFrame of a wide table from the core: one row per model and set, a float column per value (NaN where
    undefined) and a column of words for the values that are words; ImportError without pandas."""
    pandas = _import_extra("pandas", "to_frame()")
    frame = pandas.DataFrame(list(table["rows"]), columns=_WIDE_KEYS + list(table["columns"]))
    for column, word in zip(table["columns"], table["words"]):
        if not word:
            frame[column] = frame[column].astype("float64")
    return frame
