"""The plain HTML tables of the notebook views, where the validation page's fragment is not at hand."""

from __future__ import annotations

import html as _html
from typing import Any, Iterable, Optional, Tuple


def _number_text(value: Any) -> str:
    if value is None:
        return "n/a"
    if isinstance(value, float):
        return repr(value)
    return str(value)


def _html_table(caption: Optional[str], rows: Iterable[Tuple[str, Any]]) -> str:
    parts = ["<table>"]
    if caption:
        parts.append(f"<caption>{_html.escape(caption)}</caption>")
    parts.append("<thead><tr><th>name</th><th>value</th></tr></thead><tbody>")
    for name, value in rows:
        parts.append(f"<tr><td>{_html.escape(name)}</td><td>{_html.escape(_number_text(value))}</td></tr>")
    parts.append("</tbody></table>")
    return "".join(parts)


def _verdict(met: Optional[bool]) -> str:
    if met is None:
        return "n/a"
    return "pass" if met else "fail"
