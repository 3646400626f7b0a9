"""The module where numpy and pandas cannot be imported (a plain venv): columns of every plain kind are read, read()
gives array.array columns and to_frame() names the extra it needs. Each case runs in a child interpreter in which
importing numpy or pandas fails."""

import json
import math
import os
import subprocess
import sys
import textwrap
from fractions import Fraction

from conftest import fixture
from exact import values as exact_values

EXPR = [1.5, 2.25, 4.0, 3.0, 5.5]
CALC = [1.25, 2.5, 3.75, 3.5, 5.0]

# The child's prelude: numpy and pandas fail to import, as where they are not installed.
PRELUDE = textwrap.dedent("""
    import array, ctypes, json, sys
    sys.modules["numpy"] = None
    sys.modules["pandas"] = None
    import velmora
    EXPR, CALC = %r, %r
""" % (EXPR, CALC))


def run_child(body):
    """What the child's body prints, as JSON."""
    run = subprocess.run([sys.executable, "-c", PRELUDE + textwrap.dedent(body)], capture_output=True, text=True,
                         env=dict(os.environ, VELMORA_CASE_FIXTURE=fixture("study.csv")))
    assert run.returncode == 0, run.stderr
    return json.loads(run.stdout)


def within_one_ulp(result, exact):
    return abs(Fraction(result) - exact) <= Fraction(math.ulp(float(exact)))


# Each kind holds the same values (all exact in float32 and as integers where the kind holds integers).
COLUMN_KINDS = {
    "list": "list(EXPR), list(CALC)",
    "tuple": "tuple(EXPR), tuple(CALC)",
    "array d": "array.array('d', EXPR), array.array('d', CALC)",
    "array f": "array.array('f', EXPR), array.array('f', CALC)",
    "memoryview": "memoryview(array.array('d', EXPR)), memoryview(array.array('d', CALC))",
    "strided memoryview": "memoryview(array.array('d', [v for e in EXPR for v in (e, -9.0)]))[::2], CALC",
    "ctypes little-endian": "(ctypes.c_double * 5)(*EXPR), CALC",
    "ctypes big-endian": "(ctypes.c_double.__ctype_be__ * 5)(*EXPR), (ctypes.c_float.__ctype_be__ * 5)(*CALC)",
}


def test_every_plain_column_kind_gives_the_exact_values():
    body = "".join(f"print_case({name!r}, {columns})\n" for name, columns in COLUMN_KINDS.items())
    results = run_child(textwrap.dedent("""
        results = {}
        def print_case(name, expr, calc):
            agreement = velmora.analyse(expr, calc)
            results[name] = [agreement.n, agreement.r2, agreement.ccc]
    """) + body + "print(json.dumps(results))\n")
    exact = exact_values(EXPR, CALC)
    assert list(results) == list(COLUMN_KINDS)
    for name, (n, r2, ccc) in results.items():
        assert n == len(EXPR), name
        assert within_one_ulp(r2, exact["r2"]), name
        assert within_one_ulp(ccc, exact["ccc"]), name


# Integer columns: the pairs (1, 2), (2, 1), (3, 4), (4, 3) in every integer width and sign.
INTEGER_KINDS = ["array.array('b', E)", "array.array('B', E)", "array.array('h', E)", "array.array('I', E)",
                 "array.array('q', E)", "memoryview(array.array('Q', E))", "bytearray(E)", "range(1, 5)",
                 "(ctypes.c_int16.__ctype_be__ * 4)(*E)"]


def test_integer_columns_are_read_as_their_values():
    results = run_child("E = [1, 2, 3, 4]\nprint(json.dumps([velmora.analyse(column, [2, 1, 4, 3]).r2 for column in [%s]]))"
                        % ", ".join(INTEGER_KINDS))
    # By hand: both means 2.5, syp = 3, syy = spp = 5, so r2 = 9/25.
    assert len(results) == len(INTEGER_KINDS)
    for kind, r2 in zip(INTEGER_KINDS, results):
        assert within_one_ulp(r2, Fraction(9, 25)), kind


def test_negative_integers_keep_their_sign():
    results = run_child("""
        columns = [array.array('b', [-128, -1, 0, 127]), array.array('h', [-32768, -1, 0, 32767]),
                   array.array('i', [-2**31, -1, 0, 2**31 - 1]), array.array('q', [-2**63, -1, 0, 2**63 - 1])]
        print(json.dumps([velmora.analyse(c, [0.0, 1.0, 2.0, 3.0]).min_expr for c in columns]))
    """)
    assert results == [-128.0, -32768.0, -2.0**31, -2.0**63]


REFUSED = [
    ("[[1, 2], [3, 4], [5, 6]]", "ValueError", "expr has 2 dimensions; a column has one"),
    ("memoryview(bytes(6)).cast('B', [3, 2])", "ValueError", "expr has 2 dimensions; a column has one"),
    ("5.0", "ValueError", "expr has 0 dimensions; a column has one"),
    ("'123'", "ValueError", "expr has 0 dimensions; a column has one"),
    ("{1: 2, 3: 4, 5: 6}", "ValueError", "expr has 0 dimensions; a column has one"),
    ("['1', '2', '3']", "TypeError", "expr holds str, not numbers"),
    ("[True, False, True]", "TypeError", "expr holds bool, not numbers"),
    ("[1.0, object(), 3.0]", "TypeError", "expr holds object, not numbers"),
    ("array.array('u', 'abc')", "TypeError", "not numbers"),
    ("(ctypes.c_bool * 3)(True, False, True)", "TypeError", "expr holds bool, not numbers"),
    ("[1.0, None, 3.0]", "ValueError", "expr[1] is NaN; values must be finite"),
    ("[1.0, float('inf'), 3.0]", "ValueError", "expr[1] is inf; values must be finite"),
]


def test_what_is_no_column_is_refused_with_its_reason():
    calls = "".join(f"refusal(lambda: velmora.analyse({expr}, [1.0, 2.0, 4.0]))\n" for expr, _, _ in REFUSED)
    results = run_child(textwrap.dedent("""
        results = []
        def refusal(call):
            try:
                call()
                results.append(None)
            except Exception as error:
                results.append([type(error).__name__, str(error)])
    """) + calls + "print(json.dumps(results))\n")
    assert len(results) == len(REFUSED)
    for (expr, kind, message), result in zip(REFUSED, results):
        assert result is not None, expr
        assert result[0] == kind, expr
        assert message in result[1], (expr, result[1])


def test_none_is_a_missing_value_that_skip_drops():
    result = run_child("""
        agreement = velmora.analyse([1.0, None, 2.0, 3.0], [1.5, 7.0, 2.0, 3.5], nan="skip")
        print(json.dumps([agreement.n, agreement.dropped, agreement.r2]))
    """)
    assert result[:2] == [3, 1]
    assert within_one_ulp(result[2], exact_values([1.0, 2.0, 3.0], [1.5, 2.0, 3.5])["r2"])


def test_read_gives_array_columns_and_to_frame_names_the_extra():
    result = run_child("""
        import os
        table = velmora.read(os.environ["VELMORA_CASE_FIXTURE"], expr="pIC50", calc="pred_*", set="Set")
        kinds = [type(c).__name__ + ":" + c.typecode for c in [table.expr, table.lines, *table.models.values()]]
        messages = []
        for call in (table.to_frame, velmora.evaluate(table).to_frame):
            try:
                call()
                messages.append(None)
            except ImportError as error:
                messages.append(str(error))
        print(json.dumps({"kinds": kinds, "expr": list(table.expr), "sets": table.sets, "messages": messages}))
    """)
    with_numpy = __import__("velmora").read(fixture("study.csv"), expr="pIC50", calc="pred_*", set="Set")
    assert result["kinds"] == ["array:d", "array:q"] + ["array:d"] * len(with_numpy.models)
    assert [float(v).hex() for v in result["expr"]] == [float(v).hex() for v in with_numpy.expr]
    assert result["sets"] == with_numpy.sets
    for message in result["messages"]:
        assert "to_frame() needs pandas" in message and "velmora[pandas]" in message
