"""The code's layers, read from its #include lines.

Programs use libraries, never the reverse; inside the door's libraries a
lower layer never includes a higher one; no production file includes the
test fakes; and no two modules (a .h with its .cc) of one library include
each other, directly or round a longer loop.
"""

import os
import re
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)

# Each layer, lowest first, and the layers its files may include.
LAYERS = {
    "door/platform": {"door/platform"},
    "door/drop": {"door/platform", "door/drop"},
    "door/console": {"door/platform", "door/drop", "door/console"},
    "door": {"door/platform", "door/drop", "door/console", "door"},
    "game": {"door/platform", "game"},
    "lobby": {"door/platform", "door/drop", "door/console", "door", "game", "lobby"},
    "turn": {"door/platform", "door/drop", "door/console", "door", "game", "turn"},
}

# The folders whose modules are checked for include loops.
LOOP_FREE = ("door/", "game/", "lobby/", "turn/")


def layer_of(path):
    """The layer of a repository path such as door/drop/pcboard.h."""
    folder = os.path.dirname(path)
    return folder if folder in LAYERS else None


def production_files():
    """(path, text) of every source file a program is built from."""
    for top in ("door", "game", "lobby", "turn"):
        for folder, dirs, names in os.walk(os.path.join(ROOT, top)):
            dirs[:] = [d for d in dirs if d not in ("testing", "fuzz", "testdata")]
            for name in names:
                if not name.endswith((".h", ".cc")) or name.endswith(("_test.cc", "_bench.cc")):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, ROOT)
                with open(full, encoding="utf-8") as f:
                    yield rel, f.read()


class LayersTest(unittest.TestCase):
    def test_every_include_points_down_or_sideways(self):
        wrong = []
        for path, text in production_files():
            own = layer_of(path)
            self.assertIsNotNone(own, path)
            for included in INCLUDE.findall(text):
                if layer_of(included) not in LAYERS[own]:
                    wrong.append(f"{path} includes {included}")
        self.assertEqual([], wrong)

    def test_no_program_code_includes_the_test_fakes(self):
        wrong = [path for path, text in production_files()
                 if any(i.startswith("door/testing/") for i in INCLUDE.findall(text))]
        self.assertEqual([], wrong)

    def test_no_modules_include_each_other(self):
        # Module graph: a.h and a.cc are one module "folder/a".
        edges = {}
        for path, text in production_files():
            if not path.startswith(LOOP_FREE):
                continue
            module = os.path.splitext(path)[0]
            targets = edges.setdefault(module, set())
            for included in INCLUDE.findall(text):
                other = os.path.splitext(included)[0]
                if other != module:
                    targets.add(other)
        loops = []
        state = {}

        def visit(module, trail):
            state[module] = "open"
            for other in sorted(edges.get(module, ())):
                if state.get(other) == "open":
                    loops.append(" -> ".join(trail[trail.index(other):] + [other]))
                elif other not in state:
                    visit(other, trail + [other])
            state[module] = "done"

        for module in sorted(edges):
            if module not in state:
                visit(module, [module])
        self.assertEqual([], loops)


if __name__ == "__main__":
    unittest.main()
