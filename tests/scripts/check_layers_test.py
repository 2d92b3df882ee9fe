#!/usr/bin/env python3
"""scripts/check_layers.py on small trees written to a temporary folder: a tree that follows its
table passes; each kind of offence is printed as file:line and fails the run; a broken table is
refused before any source is read."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"

RULE = """\
# a comment line
low:
mid: low   # what mid builds on
top: mid
split: split/part
split/part: low
"""

# Follows RULE: an include through a folder in between, a name beside its file, an unlisted
# subfolder of an unsplit folder, a system include and a commented-out include.
CLEAN = {
    "low/a.h": '#pragma once\n#include <vector>\n// #include "top/d.h" is only a comment\n',
    "low/deep/g.h": '#include "low/a.h"\n',
    "mid/b.h": '#include "low/a.h"\n',
    "mid/c.cpp": '#include "b.h"\n',
    "top/d.cpp": '#include "mid/b.h"\n#include "low/a.h"\n',
    "split/e.cpp": '#include "split/part/f.h"\n',
    "split/part/f.h": '#include "low/deep/g.h"\n',
}

# (what, files added to CLEAN, offences printed)
OFFENCES = [
    ("an include against the direction", {"low/a.h": '#pragma once\n#include "mid/b.h"\n'},
     ['low/a.h:2: includes "mid/b.h", but low does not build on mid']),
    ("a name beside the file that leads upward", {"low/x.cpp": '#include "../top/d.cpp"\n'},
     ['low/x.cpp:1: includes "../top/d.cpp", but low does not build on top']),
    ("a folder below that does not build on the one beside it", {"split/part/h.cpp": '#include "split/e.cpp"\n'},
     ['split/part/h.cpp:1: includes "split/e.cpp", but split/part does not build on split']),
    ("a subfolder of a split folder without a line", {"split/other/h.cpp": '#include "low/a.h"\n'},
     ["split/other/h.cpp: its folder has no line in scripts/layers.txt"]),
    ("an include of a file in no listed folder", {"mid/z.cpp": '#include "low/a.h"\n  # include "tests/t.h"\n'},
     ['mid/z.cpp:2: includes "tests/t.h", which lies in no folder of scripts/layers.txt']),
    ("every offence, each on its line",
     {"low/x.cpp": '#include "mid/b.h"\n#include "low/a.h"\n#include "top/d.cpp"\n'},
     ['low/x.cpp:1: includes "mid/b.h", but low does not build on mid',
      'low/x.cpp:3: includes "top/d.cpp", but low does not build on top']),
]

# (what, table, message on the error stream)
BROKEN_RULES = [
    ("a folder that builds on itself", RULE + "bad: bad\n", "a cycle: bad -> bad"),
    ("a longer cycle", "low: top\nmid: low\ntop: mid\n", "a cycle: low -> top -> mid -> low"),
    ("an unknown folder", RULE.replace("top: mid", "top: mid nowhere"), "top builds on nowhere, which has no line"),
    ("a folder twice", RULE + "mid: low\n", "scripts/layers.txt:7: mid has a line already"),
    ("a line without a colon", RULE + "orphan low\n", "scripts/layers.txt:7: expected 'folder: folders it builds on'"),
]


def run(files, rule=RULE):
    with tempfile.TemporaryDirectory() as root:
        for name, text in {"scripts/layers.txt": rule, **files}.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return subprocess.run([sys.executable, str(SCRIPT), "--root", root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_follows_its_table_passes(self):
        result = run(CLEAN)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "check_layers: all 7 includes follow scripts/layers.txt\n")

    def test_each_offence_is_printed_and_fails_the_run(self):
        for what, files, printed in OFFENCES:
            with self.subTest(what):
                result = run({**CLEAN, **files})
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout.splitlines(), printed)
                self.assertIn(f"{len(printed)} offences", result.stderr)

    def test_a_broken_table_is_refused(self):
        for what, rule, message in BROKEN_RULES:
            with self.subTest(what):
                result = run({**CLEAN, "low/a.h": '#include "top/d.cpp"\n'}, rule)
                self.assertEqual(result.returncode, 2, result.stdout)
                self.assertEqual(result.stdout, "", "no source is judged by a broken table")
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
