"""Files read as velmora-stats reads them: read() and its Table."""

from __future__ import annotations

from typing import Any, Dict, List, Optional

from . import _checks, _velmora
from ._errors import ReadError
from ._extras import _import_extra


class Table:
    """A table as read by read(): each column a numpy array of float64 (NaN where a cell is missing), an
    array.array('d') where numpy is not installed.

    expr: the observed column; calc: the first model's column (None without one); models: every model's column by
    name; expr_name and calc_names: the header names (None and the column numbers without a header); sets: each
    row's set label (None without a set column); set_column; ids: each row's identifier (None without an id
    column); lines: the line on which each row's record starts (for a pairs file, where it was kept); skipped: the
    rows left out for a missing value (a table of one model; None where the rows stay with NaN); format, sheet.
    """

    def __init__(self, path: str, values: Dict[str, Any], train_labels=None, test_labels=None):
        self.path = path
        self.format: str = values["format"]
        self.sheet: Optional[str] = values.get("sheet")
        self.expr = values["expr"]
        self.expr_name: Optional[str] = values["expr_name"]
        self.models: Dict[str, Any] = {name: column for name, column in values["models"]}
        self.calc_names: List[str] = list(self.models)
        self.calc = values["models"][0][1] if values["models"] else None
        self.set_column: Optional[str] = values["set_column"]
        if self.set_column is not None:
            labels = values["set_labels"]
            self.set_labels: Optional[List[str]] = list(labels)
            self.sets: Optional[List[str]] = [labels[i] for i in values["label_of_row"]]
        else:
            self.set_labels = None
            self.sets = None
        self.ids: Optional[List[str]] = list(values["ids"]) if values["ids"] else None
        self.lines = values["lines"]
        self.skipped: Optional[int] = values["skipped"]
        self.held: Optional[int] = values.get("held")
        self.numbers_as_text: int = values.get("numbers_as_text", 0)
        self.train_labels = train_labels
        self.test_labels = test_labels
        # With cv: each model's cross-validated column by its name, and that name by the model's.
        self.cv: Dict[str, Any] = {column_name: column for _, column_name, column in values.get("cv", [])}
        self.cv_of_model: Dict[str, str] = {model: column_name for model, column_name, _ in values.get("cv", [])}
        # read(descriptors=, leverage=): the domain's columns by name, and the values that named them.
        self.domain_columns: Dict[str, Any] = {name: column for name, column in values.get("domain", [])}
        self.descriptors: List[str] = []
        self.leverage: List[str] = []

    @property
    def columns(self) -> Dict[str, Any]:
        """The value columns by name: expr first, then the models, then their cross-validated columns."""
        columns = {self.expr_name or "expr": self.expr}
        columns.update(self.models)
        columns.update(self.cv)
        return columns

    @property
    def names(self) -> List[str]:
        """The names of the value columns, expr first."""
        return list(self.columns)

    def __len__(self) -> int:
        return len(self.expr)

    def to_frame(self):
        """The table as a pandas DataFrame: the value columns, then the set and id columns where there are any.
        Needs pandas (the extra velmora[pandas])."""
        pandas = _import_extra("pandas", "Table.to_frame()")

        data: Dict[str, Any] = dict(self.columns)
        if self.sets is not None:
            data[self.set_column] = self.sets
        if self.ids is not None:
            data["id"] = self.ids
        return pandas.DataFrame(data)

    def __repr__(self) -> str:
        return f"Table({self.path!r}, rows={len(self)}, columns={self.names!r})"


def _labels_of(value, name: str = "labels") -> Optional[List[str]]:
    if isinstance(value, str):
        return [label for label in value.split(",") if label.strip()]
    return _checks.texts(value, name)


def read(path, *, expr=None, calc=None, set=None, id=None, format=None, sheet=None, delimiter=None,
         decimal_comma: bool = False, header: bool = True, missing=None, train_labels=None,
         test_labels=None, cv=None, descriptors=None, leverage=None) -> Table:
    """Reads the file at `path` exactly as velmora-stats reads it: a pairs file, a CSV or TSV table or an .xlsx
    workbook (by its name, or `format` "pairs", "csv", "tsv" or "xlsx").

    expr, calc, set and id name columns by header name or by number from 1 (as --expr, --calc, --set and --id);
    calc may be a list of models, a comma-separated list or a pattern. With a set column or several models the
    table keeps every row, NaN where a value is missing; otherwise the rows without both values are skipped and
    counted. sheet: a workbook's sheet by name or number; delimiter, decimal_comma, header and missing (a list of
    words or a comma-separated text) as the options of the same names; train_labels and test_labels: the set
    labels of each role, kept for evaluate; cv (with set): each model's cross-validated predictions, as
    velmora-stats --cv names them (a list, "MODEL=COL" or a pattern), kept as Table.cv and the default of
    evaluate; descriptors and leverage: the applicability domain's columns, as evaluate takes them, read with
    the table and kept for evaluate.

    Raises ReadError (a ValueError) with velmora-stats's message; ValueError for an argument of the wrong type
    (naming it).
    """
    path = _checks.path(path)
    expr, set, id = _checks.column(expr, "expr"), _checks.column(set, "set"), _checks.column(id, "id")
    if format is not None:
        format = _checks.choice(format, "format", "read format")
    sheet = _checks.column(sheet, "sheet", "a sheet")
    delimiter = _checks.text(delimiter, "delimiter")
    decimal_comma, header = _checks.flag(decimal_comma, "decimal_comma"), _checks.flag(header, "header")
    train_labels, test_labels = _labels_of(train_labels, "train_labels"), _labels_of(test_labels, "test_labels")
    if isinstance(calc, (list, tuple)):
        calc_list = [_checks.column(c, "calc") for c in calc]
        study = True
    elif calc is None:
        calc_list = []
        study = set is not None
    else:
        calc = _checks.column(calc, "calc")
        calc_list = [calc]
        study = set is not None or any(c in calc for c in ",*?[")
    if study and not calc_list:
        raise ValueError("a table with a set column needs calc: the model columns")
    if isinstance(missing, str):
        missing = missing.split(",")
    missing = _checks.texts(missing, "missing")
    cv_list = [] if cv is None else ([cv] if isinstance(cv, str) else list(cv))
    if not all(isinstance(value, str) for value in cv_list):
        raise ValueError("cv is a text or a list of texts: columns, MODEL=COL or a pattern")
    if cv_list and set is None:
        raise ValueError("cv needs set: the training rows are the set column's")
    from ._study import _domain_values
    descriptor_values, leverage_values = _domain_values(descriptors, "descriptors"), _domain_values(leverage, "leverage")
    if (descriptor_values or leverage_values) and not study:
        raise ValueError("descriptors and leverage need set: the training rows define the domain")
    values = _velmora.read(path, format, expr, calc_list, study, set, id, sheet, delimiter, decimal_comma, header,
                           missing, True, cv_list, descriptor_values, leverage_values)
    if values["problem"] is not None:
        raise ReadError(path, values["problem"])
    table = Table(path, values, train_labels, test_labels)
    table.descriptors, table.leverage = descriptor_values, leverage_values
    return table
