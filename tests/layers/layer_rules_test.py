#!/usr/bin/env python3
"""The layer rules hold in the source tree, and the check catches each kind of break."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")
SOURCE_ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(CHECK), "..", "..")

# file, its text, whether the check must refuse it
CASES = [
    ("data/Uses.cpp", '#include "system/LockedFile.h"\n', False),
    ("data/Widget.cpp", "#include <QWidget>\n", True),
    ("data/Forms.cpp", '#include "forms/Form.h"\n', True),
    ("system/Up.cpp", '#include "data/TopicFile.h"\n', True),
    ("view/Book.cpp", '#include "forms/Form.h"\n', False),
    ("view/Window.cpp", '#include "forms/internal/FormWindow.h"\n', True),
    ("view/Bare.cpp", '#include "Form.h"\n', True),
    ("extras/Screen.cpp", "#include <QtGui/QScreen>\n", True),
    ("app/Start.cpp", '#include "screenreader/Accessibility.h"\n', False),
    ("forms/Own.cpp", '#include "screenreader/Accessibility.h"\n', True),
    ("forms/Window.cpp", '#include "forms/internal/FormWindow.h"\n#include <QWidget>\n', False),
    ("forms/Public.h", "#include <QString>\n", True),
    ("forms/internal/Private.h", "#include <QString>\n", False),
    ("screenreader/Tree.cpp", '#include "forms/internal/FormWindow.h"\n', False),
    ("tests/view/Fixture.cpp", '#include "BookFixture.h"\n#include "view/MainForm.h"\n', False),
    ("tests/view/Reach.cpp", '#include "forms/internal/Hints.h"\n', True),
    ("tests/forms/Reach.cpp", '#include "forms/internal/Hints.h"\n#include <QImage>\n', False),
    ("fuzz/Target.cpp", '#include "view/MainForm.h"\n', True),
    ("view/Drive.cpp", '#include "tests/drivers/FormDriver.h"\n', True),
    ("tests/view/Drive.cpp", '#include "tests/drivers/FormDriver.h"\n#include "view/MainForm.h"\n', False),
]


def run_check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class LayerRules(unittest.TestCase):
    def test_the_source_tree_keeps_every_rule(self):
        result = run_check(SOURCE_ROOT)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_break_is_reported_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as root:
            for path, text, _ in CASES:
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            result = run_check(root)
            reported = {line.split(":")[0] for line in result.stdout.splitlines()}
            for path, _, refused in CASES:
                with self.subTest(path=path):
                    self.assertEqual(path in reported, refused, result.stdout)
            self.assertEqual(result.returncode, 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
