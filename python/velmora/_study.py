"""Every model on every set of a table: evaluate() and its Evaluation."""

from __future__ import annotations

import html as _html
from typing import Any, Dict, List, Mapping, Optional, Tuple

from . import _checks, _velmora
from ._catalogue import _CRITERIA, _REPORT_VALUES
from ._extras import _import_extra
from ._figure import Figure, _label_texts, _sides_of, _statistics_set_of
from ._frame import _long_frame, _wide_frame
from ._intervals import _comparison_of
from ._notebook import _number_text, _verdict
from ._read import Table, _labels_of
from ._report import Report


class Evaluation:
    """Every model on every set of a table: `results` maps (model, set) to a Report (set None without a set
    column), each with its agreement, its `role` ("training" or "test") and the rows it `skipped` for a missing
    value. The test sets' reports take the training rows' observed values as their training set. A set without
    rows has no results; a model without a value on a set has none there, and `notes` says so ("pred_RF / test
    not analysed: no rows with both an expr and a calc value."). A model without a value on any set is a
    ValueError.

    With ci and several models, `comparison` maps each set to the models with a result there, compared on the same
    resamples: "first" (the model the others are compared with), "rows" (the set's rows where expr and each of
    those models have a value),
    "left_out" (the set's other rows), "why" (no comparison), and "models": per model its "best_rmse" and
    "best_ccc" (the share of resamples in which it is best, a tie split equally among the tied models) and its
    "differences" from the first by value name (a Difference each; a tie with the first counts half in `better`)."""

    def __init__(self, results: Dict[Tuple[str, Optional[str]], Report],
                 comparison: Optional[Dict[Optional[str], Dict[str, Any]]] = None, notes: Optional[List[str]] = None):
        self.results = results
        # The models without a value on a set, which have no result there.
        self.notes = list(notes or [])
        # With ci and several models, per set: the models compared with the first.
        self.comparison = comparison
        # What figure() draws: set by evaluate.
        self._figure_source: Optional[Tuple[Any, ...]] = None
        # With descriptors or leverage: the study and the rows residuals() lists.
        self._domain: Optional[Tuple[Any, ...]] = None

    def __getitem__(self, key) -> Report:
        """The Report of (model, set): the set's label as the table gives it, compared without blanks at either end
        and with A-Z as a-z (the training set's key is "training"); KeyError lists the keys."""
        if isinstance(key, tuple) and len(key) == 2 and isinstance(key[1], str):
            folded = (key[0], _velmora.fold_label(key[1]))
            if folded in self.results:
                return self.results[folded]
        elif isinstance(key, tuple) and key in self.results:
            return self.results[key]
        keys = ", ".join(repr(known) for known in self.results)
        raise KeyError(f"the evaluation has no result {key!r}; its keys are {keys}")

    def __len__(self) -> int:
        return len(self.results)

    def residuals(self):
        """Every model's rows as velmora-stats --residuals writes them: a pandas DataFrame with file, model, set,
        line, id, expr, calc, residual (calc - expr), std_residual, leverage, distance, in_domain and outlier
        (NaN or None where undefined). Needs evaluate's descriptors or leverage and pandas."""
        if self._domain is None:
            raise ValueError("residuals() needs evaluate(descriptors=...) or leverage=")
        pandas = _import_extra("pandas", "Evaluation.residuals()")
        study, file, lines, ids, expr, pairs = self._domain
        expr = [float(value) for value in expr]
        frames = []
        for (name, calc), rows in zip(pairs, study.domain_rows()):
            calc = [float(value) for value in calc]
            count = len(expr)
            frames.append(pandas.DataFrame({
                "file": [file] * count, "model": [name] * count, "set": rows["set"],
                "line": lines if lines else [None] * count, "id": ids if ids else [None] * count,
                "expr": expr, "calc": calc, "residual": [c - e for c, e in zip(calc, expr)],
                "std_residual": rows["std_residual"], "leverage": rows["leverage"], "distance": rows["distance"],
                "in_domain": rows["in_domain"], "outlier": rows["outlier"]}))
        return pandas.concat(frames, ignore_index=True)

    def to_frame(self, wide: bool = False):
        """The tidy form of velmora-stats --table: one row per model, set and value, with the columns file (the
        Table's path, else None), model, set, value_name, value (a float), lower, upper, text and reference, as
        Report.to_frame() gives them, then with ci and several models the comparison's rows (value_name such as
        rmse_minus_reference, better_share_rmse and best_share_rmse, the set's first model in reference). With
        wide=True the form of --table-wide: one row per model and set, a column per value (NAME_lower and
        NAME_upper with ci), ready for sort_values("rmse")."""
        if self._figure_source is not None:
            study, file = self._figure_source
            if wide:
                return _wide_frame(study.wide_table(file))
            return _long_frame((file, *row) for row in study.long_table())
        if wide:
            raise ValueError("only an evaluation made by evaluate() has the rows of the wide table")
        return _long_frame((result.file, model, set_name, *row)
                           for (model, set_name), result in self.results.items() for row in result._long_rows())

    def _repr_html_(self) -> str:
        """Each model on each set as the validation page shows it: the values, the report and its criteria."""
        if all(result._study is not None for result in self.results.values()):
            return "".join(result._repr_html_() for result in self.results.values())
        return self._table_html()

    def _table_html(self) -> str:
        keys = list(self.results)
        names = [name for name, _ in _REPORT_VALUES]
        parts = ["<table><caption>evaluation</caption><thead><tr><th>value</th>"]
        for model, set_name in keys:
            heading = model if set_name is None else f"{model}, {set_name}"
            parts.append(f"<th>{_html.escape(heading)}</th>")
        parts.append("</tr></thead><tbody>")
        for name in names:
            parts.append(f"<tr><td>{_html.escape(name)}</td>")
            for key in keys:
                parts.append(f"<td>{_html.escape(_number_text(self.results[key]._values[name]))}</td>")
            parts.append("</tr>")
        for name, _ in _CRITERIA:
            parts.append(f"<tr><td>criterion {_html.escape(name)}</td>")
            for key in keys:
                parts.append(f"<td>{_verdict(self.results[key]._criteria[name])}</td>")
            parts.append("</tr>")
        parts.append("</tbody></table>")
        return "".join(parts)

    def figure(self, *, format: str = "svg", kind: str = "parity", size=None, ci: Optional[float] = None,
               title: Optional[str] = None, statistics_set: Optional[str] = None, expr_title: Optional[str] = None,
               calc_title: Optional[str] = None) -> Figure:
        """The figure of every model on every set, as velmora-stats --figure draws the table: format, kind, size, ci
        and statistics_set (the set of the legend's statistics and of the lines) as for figure(); title by default
        the Table's file name, as velmora-stats gives it; expr_title and calc_title, as --expr-title and
        --calc-title, name the axes (by default the expr column's name and each model's)."""
        format, kind, size, level, title, _, _ = _checks.drawing(format, kind, size, ci, title)
        expr_title, calc_title = _checks.text(expr_title, "expr_title"), _checks.text(calc_title, "calc_title")
        if self._figure_source is None:
            raise ValueError("only an evaluation made by evaluate() has the columns to draw")
        study, file = self._figure_source
        if title is None and file is not None:
            title = _velmora.figure_title(file)
        width, height = _sides_of(size)
        values = study.figure(format, kind, width, height, level, title or "", _statistics_set_of(statistics_set),
                              expr_title, calc_title)
        return Figure(values["data"], format, values["dropped"])

    def __repr__(self) -> str:
        return f"Evaluation({len(self.results)} results: {list(self.results)!r})"


def _headers_of(data) -> List[Any]:
    # The column keys of the data, in its order: a Table's value columns and its set column.
    if isinstance(data, Table):
        return data.names + ([data.set_column] if data.sets is not None else [])
    keys = data.columns if hasattr(data, "columns") else data.keys()
    return list(keys)


def _models_of(data, calc, excluded_keys) -> List[Tuple[str, Any]]:
    """The (name, key) of each model `calc` names, resolved by the core as read() resolves calc: a key of the data,
    a number from 1, a comma-separated list or a pattern (matching in the data's order, never expr or set)."""
    asked_values = [calc] if isinstance(calc, str) or not hasattr(calc, "__iter__") else list(calc)
    if not asked_values:
        raise ValueError("calc names no model")
    keys = _headers_of(data)
    headers = [str(key) for key in keys]
    asked = []
    for value in asked_values:
        # A key of the data is that column, whatever the rules would make of its text.
        position = next((i for i, key in enumerate(keys) if _same_key(key, value)), None)
        asked.append(str(position + 1) if position is not None else str(value))
    excluded = [i for i, key in enumerate(keys) if any(_same_key(key, name) for name in excluded_keys)]
    resolved = _velmora.resolve_models(headers, asked, excluded)
    if resolved["problem"] is not None:
        problem = resolved["problem"]
        raise (KeyError if " names no column " in problem else ValueError)(problem)
    return [(headers[i], keys[i]) for i in resolved["columns"]]


def _same_key(key, value) -> bool:
    # Equal keys of one kind: the text "1" is not the number 1.
    if isinstance(key, str) != isinstance(value, str):
        return False
    try:
        return bool(key == value)
    except (TypeError, ValueError):
        return False


def _column_of(data, name):
    if isinstance(data, Table):
        columns = data.columns
        if name in columns:
            return columns[name]
        if name == "expr":
            return data.expr
        if data.sets is not None and name == data.set_column:
            return data.sets
        if name in data.domain_columns:
            return data.domain_columns[name]
        raise KeyError(f"the table has no column {name!r}; its columns are {data.names!r}")
    column = data[name]
    return column.to_numpy() if hasattr(column, "to_numpy") else column



def _cv_of(data, calc, cv, excluded_keys, models) -> List[Tuple[int, str, Any]]:
    """(model index, column name, column) of each model's cross-validated predictions that `cv` names, as --cv
    resolves them: a list in the models' order, MODEL=COL, or a pattern whose * is what calc's * matched."""
    asked = [cv] if isinstance(cv, str) else list(cv)
    if not all(isinstance(value, str) for value in asked):
        raise ValueError("cv is a text or a list of texts: columns, MODEL=COL or a pattern")
    keys = _headers_of(data)
    headers = [str(key) for key in keys]
    calc_values = [calc] if isinstance(calc, str) or not hasattr(calc, "__iter__") else list(calc)
    positions = [headers.index(name) for name, _ in models]
    excluded = [i for i, key in enumerate(keys) if any(_same_key(key, name) for name in excluded_keys)]
    resolved = _velmora.resolve_cv(headers, [str(value) for value in calc_values], positions, asked, excluded)
    if resolved["problem"] is not None:
        problem = resolved["problem"]
        raise (KeyError if " names no column" in problem else ValueError)(problem)
    return [(m, headers[column], _column_of(data, keys[column]))
            for m, column in enumerate(resolved["of_model"]) if column is not None]


def _domain_values(asked, name) -> List[str]:
    # A str, a list of them, or {model: columns}: the values of --descriptors or --leverage.
    if asked is None:
        return []
    if isinstance(asked, str):
        return [asked]
    if isinstance(asked, Mapping):
        values = []
        for model, columns in asked.items():
            for column in [columns] if isinstance(columns, str) else list(columns):
                values.append(f"{model}={column}")
        return values
    values = list(asked)
    if not all(isinstance(value, str) for value in values):
        raise ValueError(f"{name} is a column name, a list of them or a dict of model to columns")
    return values


def _domain_of(data, models, excluded_keys, descriptors, leverage, options) -> Optional[Dict[str, Any]]:
    """The domain's request: the columns descriptors and leverage name (as --descriptors and --leverage), each
    model's among them, and the options."""
    descriptor_values, leverage_values = _domain_values(descriptors, "descriptors"), _domain_values(leverage, "leverage")
    if not descriptor_values and not leverage_values:
        return None
    keys = _headers_of(data) + (list(data.domain_columns) if isinstance(data, Table) else [])
    headers = [str(key) for key in keys]
    model_names = [name for name, _ in models]
    excluded = [i for i, key in enumerate(keys)
                if any(_same_key(key, name) for name in list(excluded_keys) + [k for _, k in models])]
    resolved = _velmora.resolve_domain(headers, model_names, descriptor_values, leverage_values, excluded)
    if resolved["problem"] is not None:
        problem = resolved["problem"]
        raise (KeyError if " names no column " in problem else ValueError)(problem)
    domain = dict(options)
    domain["columns"] = [_column_of(data, keys[i]) for i in resolved["columns"]]
    domain["descriptors"] = resolved["descriptors"]
    domain["leverage"] = resolved["leverage"]
    return domain


def evaluate(data, expr=None, calc=None, set=None, *, ci: Optional[float] = None, resamples: int = 10000,
             seed: int = 1, method: str = "bca", train_labels=None, test_labels=None,
             separator: str = ".", cv=None, descriptors=None, leverage=None, parameters: Optional[int] = None,
             leverage_limit: Optional[float] = None, ad_k: int = 5, ad_z: float = 0.5, domain: str = "both",
             outlier_limit: float = 3.0) -> Evaluation:
    """Every model of `calc` against the observed column `expr`, on each set of the `set` column, as velmora-stats
    --report reads a study table: `data` is a Table, a pandas DataFrame or a dict of columns. calc names the models
    as read() and --calc do: a key of the data, a number from 1, a comma-separated list or a pattern such as
    "pred_*" (matching in the data's order, never expr or set), or a list of them; KeyError lists the columns
    where one matches nothing. NaN marks a missing value; each model skips its own rows without a value. Set labels take
    their role from train_labels and test_labels (lists, or comma-separated texts; by default those of
    velmora-stats, or of the Table). A Table's expr and calc are its defaults.

    With ci (a level such as 0.95; resamples, seed and method as for report): each cell's intervals, criteria
    shares and analytic values, and with several models their comparison on the same resamples, per set on the
    rows where expr and each model with a result there have a value (Evaluation.comparison).

    cv names each model's cross-validated (out-of-fold) predictions of the training rows, as velmora-stats --cv:
    a list in the models' order, "MODEL=COL" pairs or a pattern such as "cv_*" (a Table read with cv keeps its
    pairs as the default). The training set's report then has cv: q2_cv, rmse_cv, mae_cv and r2_cv, and each
    test set's Golbraikh-Tropsha criterion also needs q2_cv > 0.5. A training set's criteria are None, with
    criteria_why saying they are decided for test sets only. ValueError for an
    argument of the wrong type or out of range (naming it). evaluation[model, set] takes the set's label as the
    table gives it.

    descriptors (a column, a pattern, a list of them, or a dict of model to columns) and leverage (a column of
    leverages computed elsewhere, or a dict of model to column, with parameters p') give the applicability domain
    as --descriptors and --leverage do, with leverage_limit, ad_k, ad_z, domain ("leverage", "distance" or
    "both") and outlier_limit as the options of the same names; they need set. Each test set is then followed by
    its rows inside the domain, the set "NAME (in domain)", and Evaluation.residuals() gives every row.
    """
    if not isinstance(data, (Table, Mapping)) and not hasattr(data, "columns"):
        raise ValueError(f"data is a Table, a pandas DataFrame or a dict of columns, not {type(data).__name__}")
    level, resamples, seed, method = _checks.intervals(ci, resamples, seed, method)
    separator = _checks.separator(separator)
    train_labels, test_labels = _labels_of(train_labels, "train_labels"), _labels_of(test_labels, "test_labels")
    if isinstance(data, Table):
        expr_name = expr if expr is not None else (data.expr_name or "expr")
        if calc is None:
            calc = data.calc_names
        if set is None and data.sets is not None:
            set = data.set_column
        if train_labels is None:
            train_labels = data.train_labels
        if test_labels is None:
            test_labels = data.test_labels
        if cv is None and data.cv_of_model:
            cv = [f"{model}={column}" for model, column in data.cv_of_model.items() if model in data.calc_names]
        if descriptors is None and leverage is None:
            descriptors, leverage = data.descriptors or None, data.leverage or None
    else:
        if expr is None or calc is None:
            raise ValueError("evaluate needs expr and calc: the names of the observed and the model columns")
        expr_name = expr
    excluded = [expr_name] + ([set] if set is not None else [])
    models = _models_of(data, calc, excluded)
    pairs = [(name, _column_of(data, key)) for name, key in models]
    cv_columns = [] if cv is None else _cv_of(data, calc, cv, excluded, models)
    if cv_columns and set is None:
        raise ValueError("cv needs set: the training rows are the set column's")
    labels = None
    if set is not None:
        labels = _label_texts(_column_of(data, set))
    file, lines, ids = None, [], []
    if isinstance(data, Table):
        file = data.path
        lines = data.lines.tolist() if len(data.lines) == len(data) else []
        ids = data.ids or []
    expr_column = _column_of(data, expr_name)
    if domain not in ("leverage", "distance", "both"):
        raise ValueError(f"domain is leverage, distance or both, not {domain!r}")
    if leverage is not None and parameters is None:
        raise ValueError("leverage needs parameters: the model's parameters p'")
    cv_names = [name for _, name, _ in cv_columns]
    domain_request = _domain_of(data, _models_of(data, calc, excluded), excluded + cv_names, descriptors, leverage,
                                dict(rule=domain, leverage_limit=leverage_limit, k=int(ad_k), z=float(ad_z),
                                     outlier_limit=float(outlier_limit), parameters=parameters))
    if domain_request is not None and set is None:
        raise ValueError("descriptors and leverage need set: the training rows define the domain")
    study = _velmora.study(expr_column, pairs, labels, lines, ids, train_labels, test_labels,
                           str(set) if set is not None else "", str(expr_name), separator, level, resamples, seed,
                           method, cv=cv_columns, domain=domain_request)
    results: Dict[Tuple[str, Optional[str]], Report] = {}
    comparison: Dict[Optional[str], Dict[str, Any]] = {}
    for index, cell in enumerate(study.cells()):
        if cell["comparison"] is not None:
            comparison[cell["set"]] = _comparison_of(cell["model"], cell["comparison"]["compared"], cell["comparison"])
        places = {}
        if lines:
            places["max_abs_error_line"] = cell["max_abs_error_line"]
        if ids:
            places["max_abs_error_id"] = cell["max_abs_error_id"]
        results[(cell["model"], cell["set"])] = Report(cell["report"], cell["agreement"], model=cell["model"],
                                                      set=cell["set"], role=cell["role"], skipped=cell["skipped"],
                                                      file=file, places=places, study=(study, index))
        results[(cell["model"], cell["set"])]._ci = cell["ci"]
        results[(cell["model"], cell["set"])].cv = cell["cv"]
    evaluation = Evaluation(results, comparison if level is not None else None, notes=study.notes())
    evaluation._figure_source = (study, file)
    if domain_request is not None:
        evaluation._domain = (study, file, lines, ids, expr_column, pairs)
    return evaluation
