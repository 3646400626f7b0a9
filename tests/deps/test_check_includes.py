"""The include check on small trees made here: each kind of include it must
refuse or let pass, the resolution order, and the allowed list going stale."""

import json
import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402


def make_tree(root, files):
    for path, text in files.items():
        full = root / path
        full.parent.mkdir(parents=True, exist_ok=True)
        full.write_text(text)


BASE = {
    "src/core/report/Report.h": "#pragma once\n",
    "src/core/analysis/Analysis.h": "#pragma once\n",
    "src/window/Record.h": '#include "report/Report.h"\n',
    "src/app/Unit1.h": '#include "Record.h"\n#include "report/Report.h"\n',
    "src/figure/Figure.h": '#include "report/Report.h"\n',
    "src/present/HtmlPage.h": '#include "Figure.h"\n#include "report/Report.h"\n',
    "src/cli/Options.h": '#include "HtmlPage.h"\n#include "Figure.h"\n',
    "tests/support/Helper.h": "#pragma once\n",
    "python/src/Analysis.h": '#include "analysis/Analysis.h"\n',
    "python/src/Analysis.cpp": '#include "Analysis.h"\n#include <pybind11/pybind11.h>\n#include "config.h"\n',
}


@pytest.mark.parametrize(
    "file, text, header, rule",
    [
        ("src/core/Start.cpp", '#include "Figure.h"\n', "src/figure/Figure.h", "src/core includes only src/core"),
        ("src/core/Start.cpp", '#include "../../tests/support/Helper.h"\n', "tests/support/Helper.h",
         "src/core includes only src/core"),
        ("src/window/Stages.cpp", '#include "Unit1.h"\n', "src/app/Unit1.h", "src/window includes only src/core"),
        ("src/figure/Layout.cpp", '#include "HtmlPage.h"\n', "src/present/HtmlPage.h",
         "src/figure includes only src/core"),
        ("src/present/Page.cpp", '  #  include "Options.h"\n', "src/cli/Options.h",
         "src/present includes only src/core, src/figure"),
        ("src/cli/Run.cpp", '#include "Record.h"\n', "src/window/Record.h",
         "src/cli includes only src/core, src/figure, src/present"),
        ("python/src/Input.cpp", '#include "Options.h"\n', "src/cli/Options.h",
         "python/src includes only src/core, src/figure, src/present"),
        ("src/studio/Main.cpp", '#include "Unit1.h"\n', "src/app/Unit1.h",
         "src/studio includes only src/core, src/figure, src/present"),
    ],
)
def test_a_forbidden_include_is_named_with_its_line_and_rule(tmp_path, file, text, header, rule):
    make_tree(tmp_path, dict(BASE, **{file: "// first line\n" + text}))
    found = check_includes.problems(str(tmp_path), allowed=[])
    assert len(found) == 1, found
    assert found[0].startswith("%s:2: includes %s, but %s" % (file, header, rule)), found


def test_the_allowed_folders_and_outside_headers_pass(tmp_path):
    # BASE holds every permitted direction, a header found beside its file
    # before the core's of the same name, an angle-bracket header and a
    # quoted one outside the tree.
    make_tree(tmp_path, BASE)
    assert check_includes.problems(str(tmp_path), allowed=[]) == []


def test_a_header_of_a_build_tree_inside_the_source_folder_is_generated(tmp_path):
    make_tree(tmp_path, dict(BASE, **{"build/CMakeCache.txt": "", "build/src/core/Version.h": "",
                                       "src/core/Start.cpp": '#include "../../build/src/core/Version.h"\n'}))
    assert check_includes.problems(str(tmp_path), allowed=[]) == []


def test_the_compile_commands_decide_the_search_order(tmp_path):
    # Two headers of one name: the compile command's first folder wins.
    make_tree(tmp_path, dict(BASE, **{"src/cli/Same.h": "", "src/core/Same.h": "",
                                       "src/present/Page.cpp": '#include "Same.h"\n'}))
    commands = tmp_path / "compile_commands.json"
    for order, expected in ((["src/core", "src/cli"], []), (["src/cli", "src/core"], ["src/cli/Same.h"])):
        flags = " ".join("-I" + str(tmp_path / d) for d in order)
        commands.write_text(json.dumps([{"directory": str(tmp_path), "file": "src/present/Page.cpp",
                                         "command": "c++ %s -c src/present/Page.cpp" % flags}]))
        found = check_includes.violations(str(tmp_path), str(commands))
        assert [header for _, _, header, _ in found] == expected


def test_a_header_leaning_on_the_include_folders_of_its_includer_is_caught(tmp_path):
    # The present folder's own compile commands cannot find Options.h; a
    # header of it still reaches the companion's when the companion includes it.
    make_tree(tmp_path, dict(BASE, **{"src/present/Page.h": '#include "Options.h"\n', "src/present/Page.cpp": ""}))
    commands = tmp_path / "compile_commands.json"
    commands.write_text(json.dumps([
        {"directory": str(tmp_path), "file": "src/present/Page.cpp",
         "command": "c++ -I%s -I%s -c src/present/Page.cpp" % (tmp_path / "src/present", tmp_path / "src/core")},
        {"directory": str(tmp_path), "file": "src/cli/Run.cpp",
         "arguments": ["c++", "-I", str(tmp_path / "src/cli"), "-isystem", "/usr/include/x", "-c", "src/cli/Run.cpp"]},
    ]))
    found = check_includes.violations(str(tmp_path), str(commands))
    assert [(file, header) for file, _, header, _ in found] == [("src/present/Page.h", "src/cli/Options.h")]


def test_an_allowed_pair_passes_until_it_no_longer_occurs(tmp_path):
    pair = ("python/src/Input.cpp", "src/cli/Options.h")
    make_tree(tmp_path, dict(BASE, **{pair[0]: '#include "Options.h"\n#include "Other.h"\n'}))
    assert check_includes.problems(str(tmp_path), allowed=[pair]) == []
    (tmp_path / pair[0]).write_text('#include "report/Report.h"\n')
    assert check_includes.problems(str(tmp_path), allowed=[pair]) == [
        "TEMPORARILY_ALLOWED: python/src/Input.cpp no longer includes src/cli/Options.h; remove the pair from the list"]


def test_the_exit_status_follows_the_problems(tmp_path, capsys):
    make_tree(tmp_path, dict(BASE, **{"src/core/Start.cpp": '#include "Figure.h"\n'}))
    saved = check_includes.TEMPORARILY_ALLOWED
    check_includes.TEMPORARILY_ALLOWED = []
    try:
        assert check_includes.main([str(tmp_path)]) == 1
        (tmp_path / "src/core/Start.cpp").write_text('#include "report/Report.h"\n')
        assert check_includes.main([str(tmp_path)]) == 0
    finally:
        check_includes.TEMPORARILY_ALLOWED = saved
    assert "src/core/Start.cpp:1: includes src/figure/Figure.h" in capsys.readouterr().out
