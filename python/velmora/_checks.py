"""The checks of the public functions' arguments: a value of the wrong type or out of range is a ValueError that
names the argument, raised before the extension sees it."""

from __future__ import annotations

import math as _math
import numbers as _numbers
import os as _os
import sys as _sys
from typing import Optional, Sequence

from . import _velmora

_MAX_SEED = 2**64 - 1
_CHOICES = {
    "method": ("bca", "percentile"),
    "nan": ("raise", "skip"),
    "kind": ("parity", "residuals", "bland-altman"),
    "figure format": ("svg", "pdf", "png"),
    "read format": ("pairs", "csv", "tsv", "xlsx"),
}


def _shown(value) -> str:
    # A value as a message shows it: a text quoted, anything else by its repr, cut short (an array can be long).
    text = f'"{value}"' if isinstance(value, str) else repr(value)
    return text if len(text) <= 60 else text[:57] + "..."


def _or_list(choices: Sequence[str]) -> str:
    quoted = [f'"{choice}"' for choice in choices]
    return ", ".join(quoted[:-1]) + " or " + quoted[-1] if len(quoted) > 1 else quoted[0]


def _whole(value) -> Optional[int]:
    # An integer, or a float with a whole value (1e4); None for anything else, bool included.
    if isinstance(value, bool):
        return None
    if isinstance(value, _numbers.Integral):
        return int(value)
    if isinstance(value, _numbers.Real) and _math.isfinite(value) and float(value).is_integer():
        return int(value)
    return None


def choice(value, name: str, kind: Optional[str] = None) -> str:
    """`value`, one of the texts `name` (or `kind`) takes."""
    choices = _CHOICES[kind or name]
    if not isinstance(value, str) or value not in choices:
        raise ValueError(f"{name} must be {_or_list(choices)}, not {_shown(value)}")
    return value


def level(value, name: str = "ci") -> Optional[float]:
    """A level strictly between 0 and 1, or None."""
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, _numbers.Real) or not 0 < value < 1:
        raise ValueError(f"{name} is a level between 0 and 1, such as 0.95, not {_shown(value)}")
    return float(value)


def resamples(value) -> int:
    """A number of resamples in the companion's range."""
    low, high = _velmora.RESAMPLES_RANGE
    count = _whole(value)
    if count is None or not low <= count <= high:
        raise ValueError(f"resamples is from {low} to {high}, a whole number, not {_shown(value)}")
    return count


def seed(value) -> int:
    """A seed: a whole number from 0 to 2^64 - 1, as --seed."""
    number = _whole(value)
    if number is None or not 0 <= number <= _MAX_SEED:
        raise ValueError(f"seed is a whole number from 0 to {_MAX_SEED}, not {_shown(value)}")
    return number


def separator(value) -> str:
    """A decimal mark: one character of one byte."""
    if not isinstance(value, str) or len(value.encode("utf-8", "surrogatepass")) != 1:
        raise ValueError(f"the separator is one character, not {_shown(value)}")
    return value


def flag(value, name: str) -> bool:
    """True or False (numpy's too; numpy is optional, and imported where a numpy value is given)."""
    numpy = _sys.modules.get("numpy")
    if numpy is not None and isinstance(value, numpy.bool_):
        value = bool(value)
    if not isinstance(value, (bool, _numbers.Integral)) or int(value) not in (0, 1):
        raise ValueError(f"{name} is True or False, not {_shown(value)}")
    return bool(value)


def text(value, name: str) -> Optional[str]:
    """A text, or None."""
    if value is not None and not isinstance(value, str):
        raise ValueError(f"{name} is a text, not {_shown(value)}")
    return value


def column(value, name: str, what: str = "a column") -> Optional[str]:
    """A column (or sheet) by its name or by its number from 1, as its text; or None."""
    if value is None or isinstance(value, str):
        return value
    number = _whole(value) if isinstance(value, _numbers.Integral) else None
    if number is None or number < 1:
        raise ValueError(f"{name} names {what} by its name or its number from 1, not {_shown(value)}")
    return str(number)


def texts(value, name: str) -> Optional[list]:
    """None, a text, or a sequence of texts (numbers taken as their text): as a list of the texts."""
    if value is None:
        return None
    if isinstance(value, str):
        return [value]
    wrong = ValueError(f"{name} is a comma-separated text or a list of texts, not {_shown(value)}")
    if isinstance(value, (bytes, bytearray)) or not hasattr(value, "__iter__"):
        raise wrong
    items = list(value)
    if not all(isinstance(item, (str, _numbers.Number)) and not isinstance(item, bool) for item in items):
        raise wrong
    return [str(item) for item in items]


def path(value, name: str = "path") -> str:
    """A file's name: a text or a path object."""
    try:
        name_text = _os.fspath(value)
    except TypeError:
        raise ValueError(f"{name} is a file name, not {_shown(value)}") from None
    if not isinstance(name_text, str):
        name_text = _os.fsdecode(name_text)
    return name_text


def size(value):
    """None, one side or (width, height), each a whole number in the figure's range."""
    if value is None:
        return None
    pair = isinstance(value, (tuple, list))
    sides = list(value) if pair else [value]
    low, high = _velmora.FIGURE_SIDES
    wholes = [_whole(side) for side in sides]
    if len(sides) != (2 if pair else 1) or any(side is None or not low <= side <= high for side in wholes):
        raise ValueError(f"size is one side or (width, height), each a whole number from {low} to {high}, "
                         f"not {_shown(value)}")
    return tuple(wholes) if pair else wholes[0]


def intervals(ci, resamples_value, seed_value, method_value):
    """The resampling's arguments as the extension takes them: the level (None without ci), the count, the seed
    and the method, each checked whether or not ci is given."""
    return level(ci), resamples(resamples_value), seed(seed_value), choice(method_value, "method")


def drawing(format_value, kind_value, size_value, ci, title, separator_value=".", nan=None):
    """A figure's arguments, checked: format, kind, size, the band's level, the title, the decimal mark and the NaN
    rule (None for a figure that takes none)."""
    return (choice(format_value, "format", "figure format"), choice(kind_value, "kind"), size(size_value), level(ci),
            text(title, "title"), separator(separator_value), None if nan is None else choice(nan, "nan"))
