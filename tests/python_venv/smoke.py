"""The installed package in a venv without numpy or pandas: the analysis of a few pairs as velmora-stats --json
gives it, inputs of every plain kind, columns read back as array.array, the figure module found beside the
extension, and to_frame() naming the extra it needs. Usage: smoke.py VELMORA_STATS"""

import array
import json
import os
import subprocess
import sys
import tempfile

import velmora

EXPR, CALC = [1, 2, 3], [1.1, 1.9, 3.2]


def check(condition, message):
    if not condition:
        print("FAIL:", message, file=sys.stderr)
        sys.exit(1)


def companion_r2(stats):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as pairs:
        pairs.write("3\n" + "".join(f"{e} {c}\n" for e, c in zip(EXPR, CALC)))
    run = subprocess.run([stats, "--json", pairs.name], capture_output=True, text=True, check=True)
    os.unlink(pairs.name)
    return json.loads(run.stdout)["r2"]


def refused(call, kind, words):
    try:
        call()
    except kind as error:
        return words in str(error)
    return False


def main():
    for extra in ("numpy", "pandas"):
        check(refused(lambda: __import__(extra), ImportError, extra), f"the venv should not hold {extra}")
    check(os.path.realpath(velmora.__file__).startswith(os.path.realpath(sys.prefix)),
          f"velmora comes from {velmora.__file__}, not from the venv {sys.prefix}")

    r2 = velmora.analyse(EXPR, CALC).r2
    expected = companion_r2(sys.argv[1])
    check(r2.hex() == float(expected).hex(), f"r2 {r2!r}, velmora-stats --json {expected!r}")
    print(repr(r2))

    # The same doubles in every plain kind of column give the same bits.
    kinds = {"tuple": (tuple(EXPR), tuple(CALC)),
             "array.array": (array.array("i", EXPR), array.array("d", CALC)),
             "memoryview": (memoryview(array.array("q", EXPR)), memoryview(array.array("d", CALC))),
             "range": (range(1, 4), CALC)}
    for kind, (expr, calc) in kinds.items():
        value = velmora.analyse(expr, calc).r2
        check(value.hex() == r2.hex(), f"{kind} columns give r2 {value!r}, lists {r2!r}")

    table = velmora.read(os.path.join(os.environ["VELMORA_FIXTURES"], "four.txt"))
    check(isinstance(table.expr, array.array) and table.expr.typecode == "d",
          f"read() gives {type(table.expr).__name__} columns, not array.array('d')")
    check(refused(table.to_frame, ImportError, "velmora[pandas]"), "to_frame() without pandas names no extra")

    svg = velmora.figure(EXPR, CALC).data
    check(svg.lstrip().startswith(b"<") and b"<svg" in svg, "figure() gives no SVG")


main()
