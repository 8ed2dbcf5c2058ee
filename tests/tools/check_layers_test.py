#!/usr/bin/env python3
"""The layer check on small trees of its own: what it must refuse, what it must let through, and
how it names an engine cycle. Runs tools/check_layers.py as CTest does, on a temporary tree."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                     "check_layers.py")

# A clean tree in the shape of src/: each layer and module includes only what is below it.
CLEAN = {
    "engine/core/log.h": "#pragma once\n",
    "engine/scene/scene_manager.cpp": '#include "engine/core/log.h"\n',
    "engine/ui/button.h": '#include "engine/core/log.h"\n',
    "engine/runtime/engine.cpp": '#include "engine/ui/button.h"\n#include "engine/scene/x.h"\n',
    "packages/vehicle/vehicle.cpp": '#include "engine/ui/button.h"\n',
    "game/level/level.cpp": '#include "packages/vehicle/vehicle.h"\n#include "engine/core/log.h"\n',
    "main.cpp": '#include "game/level/level.h"\n#include "engine/runtime/engine.h"\n',
}


# The tests' side of the same tree: each folder includes what its program links.
CLEAN_TESTS = {
    "engine/scene/scene_test.cpp": '#include "common/fixture.h"\n#include "engine/runtime/e.h"\n',
    "common/fixture.h": '#include "engine/runtime/engine.h"\n',
    "packages/vehicle/vehicle_test.cpp": '#include "packages/vehicle/vehicle.h"\n',
    "game/level/level_test.cpp": '#include "game/level/level.h"\n#include "packages/vehicle/v.h"\n',
}


def run_check(files, tests=None):
    """Runs the check on a tree of `files` under src/ and `tests` (CLEAN_TESTS by default) under
    tests/."""
    with tempfile.TemporaryDirectory() as root:
        for folder, tree in (("src", files), ("tests", CLEAN_TESTS if tests is None else tests)):
            for path, text in tree.items():
                full = os.path.join(root, folder, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


class LayerCheckTest(unittest.TestCase):
    def test_a_clean_tree_passes_and_lists_the_modules_lowest_first(self):
        code, output = run_check(CLEAN)
        self.assertEqual(code, 0, output)
        self.assertIn("lowest first: core; scene, ui; runtime", output)

    def test_wrong_way_includes_are_named_by_file_line_and_include(self):
        cases = [
            ("engine/ui/button.cpp", "packages/vehicle/vehicle.h",
             "engine may not include packages"),
            ("engine/core/log.cpp", "game/level/level.h", "engine may not include game"),
            ("packages/vehicle/vehicle.cpp", "game/level/level.h",
             "packages may not include game"),
            ("engine/ui/button.cpp", "engine/runtime/engine.h",
             "engine/ui may not include engine/runtime"),
        ]
        for path, target, complaint in cases:
            with self.subTest(path=path, target=target):
                files = dict(CLEAN)
                # Line 3, after an include that is fine, so the line number is checked too.
                files[path] = (f'#include <vector>\n#include "engine/core/log.h"\n'
                               f'#include "{target}"\n')
                code, output = run_check(files)
                self.assertEqual(code, 1, output)
                self.assertIn(f'src/{path}:3: #include "{target}": {complaint}', output)

    def test_the_tests_follow_the_program_they_are_linked_into(self):
        cases = [
            ("packages/vehicle/vehicle_test.cpp", "game/cameras/lerp_angle.h",
             "packages may not include game"),
            ("engine/ui/button_test.cpp", "packages/vehicle/vehicle.h",
             "engine may not include packages"),
            ("common/fixture.h", "game/level/level.h", "engine may not include game"),
        ]
        for path, target, complaint in cases:
            with self.subTest(path=path, target=target):
                tests = dict(CLEAN_TESTS)
                tests[path] = f'#include "engine/core/log.h"\n#include "{target}"\n'
                code, output = run_check(CLEAN, tests)
                self.assertEqual(code, 1, output)
                self.assertIn(f'tests/{path}:2: #include "{target}": {complaint}', output)

    def test_angle_brackets_count_and_comments_do_not(self):
        files = dict(CLEAN)
        files["engine/core/log.cpp"] = '// #include "game/level/level.h" is what we avoid\n'
        self.assertEqual(run_check(files)[0], 0)
        files["engine/core/log.cpp"] = "  #  include <game/level/level.h>\n"
        code, output = run_check(files)
        self.assertEqual(code, 1, output)
        self.assertIn("src/engine/core/log.cpp:1:", output)

    def test_an_engine_cycle_is_shown_as_a_path_with_every_include_that_makes_it(self):
        files = dict(CLEAN)
        # audio -> input -> prefs -> audio, with audio also including core (outside the cycle).
        files["engine/audio/mixer.cpp"] = (
            '#include "engine/core/log.h"\n#include "engine/input/keys.h"\n')
        files["engine/input/keys.cpp"] = '#include "engine/prefs/store.h"\n'
        files["engine/prefs/store.cpp"] = '#include "engine/audio/mixer.h"\n'
        code, output = run_check(files)
        self.assertEqual(code, 1, output)
        self.assertIn("in a cycle: audio -> input -> prefs -> audio", output)
        for step in [
            'audio -> input: src/engine/audio/mixer.cpp:2: #include "engine/input/keys.h"',
            'input -> prefs: src/engine/input/keys.cpp:1: #include "engine/prefs/store.h"',
            'prefs -> audio: src/engine/prefs/store.cpp:1: #include "engine/audio/mixer.h"',
        ]:
            self.assertIn(step, output)
        self.assertNotIn("audio -> core", output, "core is not part of the cycle")
        self.assertIn("1 problem(s)", output)

    def test_two_separate_cycles_are_two_problems(self):
        files = dict(CLEAN)
        files["engine/core/log.cpp"] = '#include "engine/ui/button.h"\n'
        files["engine/audio/mixer.cpp"] = '#include "engine/input/keys.h"\n'
        files["engine/input/keys.cpp"] = '#include "engine/audio/mixer.h"\n'
        code, output = run_check(files)
        self.assertEqual(code, 1, output)
        self.assertIn("in a cycle: audio -> input -> audio", output)
        self.assertIn("in a cycle: core -> ui -> core", output)
        self.assertIn("2 problem(s)", output)


if __name__ == "__main__":
    unittest.main()
