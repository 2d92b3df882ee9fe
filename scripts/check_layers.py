#!/usr/bin/env python3
"""Checks every #include "..." of the source folders against the folder table scripts/layers.txt
(its first lines say how to read it), with the Python standard library only.

  python3 scripts/check_layers.py [--root DIR]

--root DIR checks the tree at DIR against DIR/scripts/layers.txt; the default is this repository.
Each include that breaks the table is printed as file:line. Exit status: 0 when every include
follows the table, 1 when one does not, 2 when the table itself is broken (a line without a
colon, a folder named twice, a folder that has no line, or a cycle).

An include names a file beside the including one when that file exists, else a path from the
root. A source of a folder that has no line of its own, and an include of a file in no listed
folder, are offences too: the table must say where every source belongs.
"""
import argparse
import os
import pathlib
import re
import sys

RULE_FILE = "scripts/layers.txt"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class RuleError(Exception):
    pass


def read_rule(path):
    """The table as {folder: [folders it builds on]}, in file order."""
    rule = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = line.split("#", 1)[0].strip()
        if not text:
            continue
        folder, colon, below = text.partition(":")
        folder = folder.strip().rstrip("/")
        if not colon or not folder:
            raise RuleError(f"{RULE_FILE}:{number}: expected 'folder: folders it builds on', got '{line}'")
        if folder in rule:
            raise RuleError(f"{RULE_FILE}:{number}: {folder} has a line already")
        rule[folder] = [name.rstrip("/") for name in below.split()]
    for folder, below in rule.items():
        for name in below:
            if name not in rule:
                raise RuleError(f"{RULE_FILE}: {folder} builds on {name}, which has no line")
    return rule


def reachable(rule):
    """{folder: every folder it builds on, directly or through others}; a cycle is a RuleError."""
    done = {}

    def visit(folder, path):
        if folder in path:
            cycle = path[path.index(folder):] + [folder]
            raise RuleError(f"{RULE_FILE}: a cycle: {' -> '.join(cycle)}")
        if folder not in done:
            below = set()
            for name in rule[folder]:
                below |= {name} | visit(name, path + [folder])
            done[folder] = below
        return done[folder]

    for folder in rule:
        visit(folder, [])
    return done


def folder_of(relative, rule):
    """The table's folder that holds the file at `relative` (a path from the root), or None."""
    directory = pathlib.PurePosixPath(relative).parent.as_posix()
    holders = [f for f in rule if directory == f or directory.startswith(f + "/")]
    if not holders:
        return None
    folder = max(holders, key=len)
    split = any(other.startswith(folder + "/") for other in rule)
    return folder if directory == folder or not split else None


def included_path(include, source, root):
    """The path from the root of the file that `include` in `source` names, or None outside it."""
    beside = source.parent / include
    candidate = beside if beside.is_file() else root / include
    relative = os.path.relpath(os.path.normpath(candidate), root)
    outside = relative == os.pardir or relative.startswith(os.pardir + os.sep)
    return None if outside else pathlib.PurePosixPath(relative).as_posix()


def sources(root, rule):
    tops = sorted({folder.split("/", 1)[0] for folder in rule})
    for top in tops:
        for path in sorted((root / top).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path


def offences(root, rule):
    """(offending lines, number of includes checked) of the tree at `root`."""
    below = reachable(rule)
    found, checked = [], 0
    for source in sources(root, rule):
        name = source.relative_to(root).as_posix()
        folder = folder_of(name, rule)
        if folder is None:
            found.append(f"{name}: its folder has no line in {RULE_FILE}")
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            checked += 1
            include = match.group(1)
            target = included_path(include, source, root)
            target_folder = folder_of(target, rule) if target else None
            if target_folder is None:
                found.append(f"{name}:{number}: includes \"{include}\", which lies in no folder of {RULE_FILE}")
            elif target_folder != folder and target_folder not in below[folder]:
                found.append(f"{name}:{number}: includes \"{include}\", but {folder} does not build on {target_folder}")
    return found, checked


def main(argv):
    parser = argparse.ArgumentParser(description="Check the includes against the folder table.")
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the tree to check (default: this repository)")
    args = parser.parse_args(argv)
    root = args.root.resolve()
    try:
        rule = read_rule(root / RULE_FILE)
        found, checked = offences(root, rule)
    except (RuleError, OSError) as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    for offence in found:
        print(offence)
    if found:
        print(f"check_layers: {len(found)} offences against {RULE_FILE}", file=sys.stderr)
        return 1
    print(f"check_layers: all {checked} includes follow {RULE_FILE}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
