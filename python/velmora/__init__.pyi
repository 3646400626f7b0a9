from typing import Any, Dict, List, Mapping, NamedTuple, Optional, Sequence, Tuple, Union

import numpy
import numpy.typing

_Column = Union[Sequence[float], numpy.typing.ArrayLike]
_Labels = Union[None, str, Sequence[str]]

class AnalysisError(ValueError):
    stage: str
    def __init__(self, message: str, stage: str) -> None: ...

class ReadError(ValueError):
    path: str
    message: str
    def __init__(self, path: str, message: str) -> None: ...

class Interval(NamedTuple):
    value: Optional[float]
    lower: Optional[float]
    upper: Optional[float]
    why: Optional[str]
    undefined: int
    percentile_fallback: bool

class Difference(NamedTuple):
    difference: Optional[float]
    lower: Optional[float]
    upper: Optional[float]
    why: Optional[str]
    better: Optional[float]
    percentile_fallback: bool

class Agreement:
    n: int
    min_expr: Optional[float]
    max_expr: Optional[float]
    min_calc: Optional[float]
    max_calc: Optional[float]
    r: Optional[float]
    r2: Optional[float]
    ccc: Optional[float]
    iic: Optional[float]
    rm2: Optional[float]
    rm2_expr_on_calc: Optional[float]
    rm2_calc_on_expr: Optional[float]
    delta_rm2: Optional[float]
    @property
    def texts(self) -> List[str]: ...
    @property
    def dropped(self) -> int: ...
    def to_dict(self) -> Dict[str, Any]: ...
    def _repr_html_(self) -> str: ...

class Report:
    n: int
    cv: Optional[Dict[str, Any]]
    criteria_why: Optional[str]
    rmse: Optional[float]
    mae: Optional[float]
    max_abs_error: Optional[float]
    max_abs_error_row: Optional[int]
    @property
    def max_abs_error_line(self) -> Optional[int]: ...
    @property
    def max_abs_error_id(self) -> Optional[str]: ...
    q2_f1: Optional[float]
    q2_f2: Optional[float]
    q2_f3: Optional[float]
    r2: Optional[float]
    k: Optional[float]
    k_prime: Optional[float]
    r0_2: Optional[float]
    r0_2_prime: Optional[float]
    r2_r0_2_ratio: Optional[float]
    r2_r0_2_prime_ratio: Optional[float]
    r0_2_difference: Optional[float]
    rm2_expr_on_calc: Optional[float]
    rm2_calc_on_expr: Optional[float]
    rm2_average: Optional[float]
    rm2_delta: Optional[float]
    rm2_scaled_expr_on_calc: Optional[float]
    rm2_scaled_calc_on_expr: Optional[float]
    rm2_scaled_average: Optional[float]
    rm2_scaled_delta: Optional[float]
    ccc: Optional[float]
    mae_judgement: Optional[str]
    dropped: int
    model: Optional[str]
    set: Optional[str]
    role: Optional[str]
    skipped: int
    file: Optional[str]
    @property
    def criteria(self) -> Dict[str, Optional[bool]]: ...
    @property
    def agreement(self) -> Agreement: ...
    @property
    def intervals(self) -> Optional[Dict[str, Interval]]: ...
    @property
    def criteria_shares(self) -> Optional[Dict[str, Optional[float]]]: ...
    @property
    def analytic(self) -> Optional[Dict[str, Any]]: ...
    @property
    def ci(self) -> Optional[Dict[str, Any]]: ...
    def why(self, name: str) -> Optional[str]: ...
    def to_dict(self) -> Dict[str, Any]: ...
    def to_frame(self, wide: bool = False) -> Any: ...
    def _repr_html_(self) -> str: ...

class Table:
    path: str
    format: str
    sheet: Optional[str]
    expr: numpy.ndarray
    expr_name: Optional[str]
    models: Dict[str, numpy.ndarray]
    calc_names: List[str]
    cv: Dict[str, numpy.ndarray]
    cv_of_model: Dict[str, str]
    calc: Optional[numpy.ndarray]
    set_column: Optional[str]
    set_labels: Optional[List[str]]
    sets: Optional[List[str]]
    ids: Optional[List[str]]
    lines: numpy.ndarray
    skipped: Optional[int]
    held: Optional[int]
    numbers_as_text: int
    train_labels: Optional[List[str]]
    test_labels: Optional[List[str]]
    @property
    def columns(self) -> Dict[str, numpy.ndarray]: ...
    @property
    def names(self) -> List[str]: ...
    def __len__(self) -> int: ...
    def to_frame(self) -> Any: ...

class Evaluation:
    results: Dict[Tuple[str, Optional[str]], Report]
    comparison: Optional[Dict[Optional[str], Dict[str, Any]]]
    def __getitem__(self, key: Tuple[str, Optional[str]]) -> Report: ...
    def __len__(self) -> int: ...
    def to_frame(self, wide: bool = False) -> Any: ...
    def residuals(self) -> Any: ...
    def _repr_html_(self) -> str: ...
    def figure(
        self,
        *,
        format: str = ...,
        kind: str = ...,
        size: Union[None, int, Tuple[int, int]] = ...,
        ci: Optional[float] = ...,
        title: Optional[str] = ...,
        statistics_set: Optional[str] = ...,
        expr_title: Optional[str] = ...,
        calc_title: Optional[str] = ...,
    ) -> Figure: ...

class Figure:
    data: bytes
    format: str
    dropped: int
    def save(self, path: Any) -> None: ...
    def _repr_svg_(self) -> Optional[str]: ...
    def _repr_png_(self) -> Optional[bytes]: ...

def analyse(expr: _Column, calc: _Column, separator: str = ..., *, nan: str = ...) -> Agreement: ...
def report(
    expr: _Column,
    calc: _Column,
    train: Optional[_Column] = ...,
    *,
    ci: Optional[float] = ...,
    resamples: int = ...,
    seed: int = ...,
    method: str = ...,
    nan: str = ...,
) -> Report: ...
def read(
    path: Any,
    *,
    expr: Union[None, str, int] = ...,
    calc: Union[None, str, int, Sequence[str]] = ...,
    set: Union[None, str, int] = ...,
    id: Union[None, str, int] = ...,
    format: Optional[str] = ...,
    sheet: Union[None, str, int] = ...,
    delimiter: Optional[str] = ...,
    decimal_comma: bool = ...,
    header: bool = ...,
    missing: Union[None, str, Sequence[str]] = ...,
    train_labels: _Labels = ...,
    test_labels: _Labels = ...,
    cv: Union[None, str, Sequence[str]] = ...,
    descriptors: Union[None, str, Sequence[str], Mapping[str, Union[str, Sequence[str]]]] = ...,
    leverage: Union[None, str, Mapping[str, str]] = ...,
) -> Table: ...
def evaluate(
    data: Union[Table, Mapping[str, Any], Any],
    expr: Optional[str] = ...,
    calc: Union[None, str, Sequence[str]] = ...,
    set: Optional[str] = ...,
    *,
    ci: Optional[float] = ...,
    resamples: int = ...,
    seed: int = ...,
    method: str = ...,
    train_labels: _Labels = ...,
    test_labels: _Labels = ...,
    separator: str = ...,
    cv: Union[None, str, Sequence[str]] = ...,
    descriptors: Union[None, str, Sequence[str], Mapping[str, Union[str, Sequence[str]]]] = ...,
    leverage: Union[None, str, Mapping[str, str]] = ...,
    parameters: Optional[int] = ...,
    leverage_limit: Optional[float] = ...,
    ad_k: int = ...,
    ad_z: float = ...,
    domain: str = ...,
    outlier_limit: float = ...,
) -> Evaluation: ...
def figure(
    expr: _Column,
    calc: Union[_Column, Mapping[str, _Column]],
    *,
    format: str = ...,
    kind: str = ...,
    size: Union[None, int, Tuple[int, int]] = ...,
    sets: Optional[Sequence[Optional[str]]] = ...,
    ci: Optional[float] = ...,
    title: Optional[str] = ...,
    expr_title: str = ...,
    calc_title: Optional[str] = ...,
    separator: str = ...,
    nan: str = ...,
    train_labels: _Labels = ...,
    test_labels: _Labels = ...,
    statistics_set: Optional[str] = ...,
) -> Figure: ...
class YRandomisation:
    n: int
    seed: int
    r2: Optional[float]
    q2: Optional[float]
    r2_scrambled: List[Optional[float]]
    q2_scrambled: Optional[List[Optional[float]]]
    r2_mean: Optional[float]
    r2_max: Optional[float]
    q2_mean: Optional[float]
    q2_max: Optional[float]
    p_value: Optional[float]
    q2_p_value: Optional[float]
    cr2p: Optional[float]
    cr2p_why: Optional[str]
    cr2p_passes: Optional[bool]
    cr2p_requirement: str
    permutations: List[List[int]]
    def _repr_html_(self) -> str: ...
def y_randomisation(
    estimator: Any,
    X: Any,
    y: _Column,
    n: int = ...,
    seed: int = ...,
    cv: Any = ...,
) -> YRandomisation: ...
