#!/usr/bin/env python3
"""Checks that the layer check refuses includes that point up or bring in a window system
where it does not belong, and takes the real tree."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

TOP = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="quarvel-layers-")

    def tearDown(self):
        shutil.rmtree(self.top)

    def write(self, rel, text):
        path = os.path.join(self.top, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def test_the_real_tree_passes(self):
        self.assertEqual(check_layers.check_tree(TOP), [])

    def test_a_real_file_with_an_upward_include_fails(self):
        with open(os.path.join(TOP, "objfile", "Verify.cpp"), encoding="utf-8") as f:
            text = f.read()
        self.write("objfile/Verify.cpp", text.replace('#include "objfile/Verify.h"',
                                                      '#include "objfile/Verify.h"\n#include "app/AppSettings.h"', 1))
        self.assertEqual(check_layers.check_tree(self.top),
                         ["objfile/Verify.cpp: includes app/AppSettings.h: layer objfile may not use app"])

    def test_each_kind_of_offence_is_found_and_allowed_uses_are_not(self):
        # (file, text, whether it is an offence)
        cases = [
            ("platform/A.cpp", '#include "text/Utility.h"\n', True),
            ("text/A.cpp", '#include "platform/LocalText.h"\n', False),
            ("objfile/A.h", '#include "inspect/Sprite.h"\n', True),
            ("inspect/A.cpp", '#include "objfile/Verify.h"\n', False),
            ("ops/A.cpp", '#include "app/UserPrompts.h"\n', True),
            ("app/A.cpp", '#include "ops/Zip.h"\n#include "inspect/Sprite.h"\n', False),
            ("app/B.cpp", '#include "qt/MainDlg.h"\n', True),
            ("app/C.cpp", "#include <QString>\n", True),
            ("app/D.cpp", '#include "ui_MainDlg.h"\n', True),
            ("app/E.cpp", "#include <windows.h>\n", True),
            ("app/F.h", "void ReplaceFile(const char* path);\n", True),
            ("app/G.h", "// min and max, said in a comment\nint Smallest();\n", False),
            ("platform/Files_win.cpp", "#include <windows.h>\n", False),
            ("platform/Files_posix.cpp", "#include <windows.h>\n", True),
            ("qt/Dlg.cpp", '#include <QDialog>\n#include "app/MainWindow.h"\n#include "ui_Dlg.h"\n', False),
            ("qt/Win.cpp", "#include <windows.h>\n", True),
            ("cli/A.cpp", '#include "qt/MainDlg.h"\n', True),
            ("programs/a.cpp", '#include "qt/WindowProgram.h"\n', False),
            ("programs/b.cpp", '#include "objfile/Verify.h"\n', True),
            ("tests/core/T.cpp", '#include "app/MainWindow.h"\n#include "qt/MainDlg.h"\n', False),
            ("tests/core/U.cpp", "#include <QWidget>\n", True),
            ("tests/qt/V.cpp", "#include <QWidget>\n", False),
            ("tests/kit/W_win.cpp", "#include <windows.h>\n", False),
        ]
        for rel, text, offence in cases:
            with self.subTest(rel):
                self.write(rel, text)
                found = check_layers.check_file(self.top, os.path.join(self.top, rel))
                self.assertEqual(bool(found), offence, found)

    def test_the_command_fails_on_a_bad_tree(self):
        self.write("text/A.cpp", '#include "objfile/Verify.h"\n')
        self.assertEqual(check_layers.main(["check_layers.py", self.top]), 1)
        os.remove(os.path.join(self.top, "text", "A.cpp"))
        self.assertEqual(check_layers.main(["check_layers.py", self.top]), 0)


if __name__ == "__main__":
    unittest.main()
