"""The code's layers, read from its #include lines.

Programs use libraries, never the reverse; inside the door's libraries a
lower layer never includes a higher one; no production file includes the
test fakes; and no two modules (a .h with its .cc) of one library include
each other, directly or round a longer loop. Only the clock seam reads the
system's time: everything else takes it from the session's clock, so tests
can set it.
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
    "sysop": {"door/platform", "door/drop", "game", "sysop"},
}

# The folders whose modules are checked for include loops.
LOOP_FREE = ("door/", "game/", "lobby/", "turn/", "sysop/")

# The one file that may read the system's time or its entropy.
CLOCK_SEAM = "door/platform/clock.cc"
# Calls and types that read the time (or seed from the machine) behind the
# seam's back.
CLOCK_READS = re.compile(
    r"(?<![\w.>:])(?:::|std::)?(?:time|clock_gettime|gettimeofday|timespec_get|localtime(?:_r)?)\s*\("
    r"|\b(?:system_clock|steady_clock|high_resolution_clock|random_device)\b")
COMMENTS_AND_STRINGS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def layer_of(path):
    """The layer of a repository path such as door/drop/pcboard.h."""
    folder = os.path.dirname(path)
    return folder if folder in LAYERS else None


def production_files():
    """(path, text) of every source file a program is built from."""
    for top in ("door", "game", "lobby", "turn", "sysop"):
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

    def test_only_the_clock_seam_reads_the_time(self):
        wrong = []
        for path, text in production_files():
            if path == CLOCK_SEAM:
                continue
            code = COMMENTS_AND_STRINGS.sub("", text)
            wrong += [f"{path}: {m.group(0)}" for m in CLOCK_READS.finditer(code)]
        self.assertEqual([], wrong)

    def test_the_clock_check_sees_each_way_of_reading_the_time(self):
        reads = ["time(nullptr)", "std::time(&t)", "::time(0)", "clock_gettime(CLOCK_REALTIME, &ts)",
                 "gettimeofday(&tv, nullptr)", "localtime_r(&t, &tm)", "std::localtime(&t)",
                 "std::chrono::system_clock::now()", "std::chrono::steady_clock::now()",
                 "std::random_device device;"]
        for read in reads:
            self.assertIsNotNone(CLOCK_READS.search(read), read)
        others = ["lastTime(x)", "door_session.clock->Now()", "s.time(1)", "TimeText(now)",
                  "game.time (a unit)", "turn::time(3)"]
        for other in others:
            self.assertIsNone(CLOCK_READS.search(other), other)
        self.assertEqual("x = ;", COMMENTS_AND_STRINGS.sub("", 'x = "time(nullptr)";// time(nullptr)'))
        self.assertEqual("c = ; time(0)", COMMENTS_AND_STRINGS.sub("", "c = '\"'; time(0)"))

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
