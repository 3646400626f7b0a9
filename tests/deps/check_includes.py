#!/usr/bin/env python3
"""Who may include whom: each quoted #include of the source folders below is
resolved as the compiler resolves it, and one that lands in a folder its own
folder may not include is reported with its file, line and rule."""

import argparse
import json
import os
import re
import shlex
import sys

# Includes allowed to break the rules for a while, as (including file,
# included header), both relative to the source folder; none today. A pair
# that no longer occurs fails the check too, so that the list cannot go stale.
TEMPORARILY_ALLOWED = []

# Each folder of the source tree and the folders it may include (itself
# always). Folders that do not exist are skipped; a file belongs to the
# longest folder that holds it.
_FACES = ("src/core", "src/figure", "src/present")
RULES = {
    "src/core": ("src/core",),
    "src/window": ("src/core",),
    "src/app": ("src/window", "src/core"),
    "src/figure": ("src/core",),
    "src/present": ("src/core", "src/figure"),
    "src/cli": _FACES,
    "python/src": _FACES,
    "r/src": _FACES,
    "src/studio": _FACES,
}

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".c", ".cc", ".cpp", ".cxx", ".inc", ".ipp", ".tcc")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def rule_text(folder):
    others = RULES[folder]
    return "%s includes only %s and itself" % (folder, ", ".join(others))


def folder_of(path):
    """The rule folder holding `path` (relative, with slashes), or None."""
    best = None
    for folder in RULES:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def is_build_tree(directory, source_dir):
    """True when `directory` or a folder above it (below the source folder)
    is a CMake build tree: its files are generated, not part of the tree."""
    directory = os.path.abspath(directory)
    while directory.startswith(source_dir) and directory != source_dir:
        if os.path.exists(os.path.join(directory, "CMakeCache.txt")):
            return True
        directory = os.path.dirname(directory)
    return False


def include_dirs_of_command(entry):
    """The -iquote, -I and -isystem folders of one compile command, in the
    compiler's order of search for a quoted include."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    quote, plain = [], []
    i = 0
    while i < len(args):
        arg = args[i]
        for flag, into in (("-iquote", quote), ("-I", plain), ("-isystem", plain)):
            if arg == flag and i + 1 < len(args):
                into.append(args[i + 1])
                i += 1
                break
            if arg.startswith(flag) and len(arg) > len(flag):
                into.append(arg[len(flag):])
                break
        i += 1
    base = entry.get("directory", ".")
    return [os.path.normpath(os.path.join(base, d)) for d in quote + plain]


def search_paths(source_dir, compile_commands):
    """Per rule folder, the folders its quoted includes are looked up in:
    first those its compile commands name, in their order, then every other
    include folder of the build and the rule folders themselves, so that a
    header that finds another folder's header only through the target that
    includes it is caught too."""
    by_folder, every = {}, []
    if compile_commands and os.path.exists(compile_commands):
        with open(compile_commands) as f:
            for entry in json.load(f):
                file = os.path.normpath(os.path.join(entry.get("directory", "."), entry["file"]))
                folder = folder_of(os.path.relpath(file, source_dir).replace(os.sep, "/"))
                paths = by_folder.setdefault(folder, [])
                for d in include_dirs_of_command(entry):
                    for into in (paths, every):
                        if d not in into:
                            into.append(d)
    roots = [os.path.join(source_dir, folder) for folder in RULES]
    result = {}
    for folder in RULES:
        own = by_folder.get(folder, [])
        result[folder] = own + [d for d in every + roots if d not in own]
    return result


def resolve(name, including_file, paths):
    """The file a quoted include names: beside the including file first,
    then along the search path; None when it is not found."""
    for directory in [os.path.dirname(including_file)] + paths:
        candidate = os.path.normpath(os.path.join(directory, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def source_files(source_dir):
    for folder in sorted(RULES):
        top = os.path.join(source_dir, folder)
        for root, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if not is_build_tree(os.path.join(root, d), source_dir))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(root, name)


def violations(source_dir, compile_commands=None):
    """Every include that breaks a rule: (file, line, header, rule), the
    file and the header relative to the source folder."""
    source_dir = os.path.abspath(source_dir)
    paths = search_paths(source_dir, compile_commands)
    found = []
    for path in source_files(source_dir):
        file = os.path.relpath(path, source_dir).replace(os.sep, "/")
        folder = folder_of(file)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                match = QUOTED_INCLUDE.match(text)
                if not match:
                    continue
                target = resolve(match.group(1), path, paths[folder])
                if target is None or not target.startswith(source_dir + os.sep):
                    continue  # a system or third-party header
                if is_build_tree(os.path.dirname(target), source_dir):
                    continue  # a generated header
                header = os.path.relpath(target, source_dir).replace(os.sep, "/")
                target_folder = folder_of(header)
                if target_folder == folder or target_folder in RULES[folder]:
                    continue
                found.append((file, number, header, rule_text(folder)))
    return found


def problems(source_dir, compile_commands=None, allowed=None):
    """The lines to report: each violation not allowed, then each allowed
    pair that no longer occurs."""
    allowed = TEMPORARILY_ALLOWED if allowed is None else allowed
    found = violations(source_dir, compile_commands)
    occurring = {(file, header) for file, _, header, _ in found}
    lines = ["%s:%d: includes %s, but %s" % v for v in found if (v[0], v[2]) not in allowed]
    lines += ["TEMPORARILY_ALLOWED: %s no longer includes %s; remove the pair from the list" % pair
              for pair in allowed if tuple(pair) not in occurring]
    return lines


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source_dir")
    parser.add_argument("--compile-commands", help="compile_commands.json of a build")
    args = parser.parse_args(argv)
    lines = problems(args.source_dir, args.compile_commands)
    for line in lines:
        print(line)
    if lines:
        return 1
    print("ok: every include follows the rules (%d pairs temporarily allowed)" % len(TEMPORARILY_ALLOWED))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
