"""The main screens of a turn, recorded as a caller's terminal receives
them: the lobby's status screen, the turn start, the operations menu, the
fleet list, the fleet menu, a page of the known galaxy and the lobby's
status screen again after the turn. Shared by the screen tests and the
benchmarks (bench/screen_bytes.py)."""

import os
import subprocess
import sys

import pyte

from caller import Caller
import fleet_play as fp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import big_game  # noqa: E402

ROWS = 25


def record_plain(program_dir):
    """The bytes a caller whose terminal takes no ANSI (and answers no
    cursor report) gets from the nd1 of `program_dir`: the question whether
    to turn ANSI on, and after "n" everything to the end of the call."""
    folder = big_game.make_folder("NG")
    c = Caller([os.path.abspath(os.path.join(program_dir, "nd1")), folder.config], cwd=folder.path, answer_dsr=False)
    try:
        c.wait_for(lambda: b"(Y/N)" in c.raw, 10, "the question")
        c.settle()
        question = bytes(c.raw)
        c.type("n")
        c.wait_exit(timeout=10)
        c.settle()
        return [("question", question), ("goodbye", bytes(c.raw[len(question):]))]
    finally:
        c.stop()
        folder.cleanup()


def record(program_dir):
    """[(screen name, bytes)] of one visit to the largest game with the nd1
    of `program_dir`: each piece is what arrived for one key (the first
    one everything up to the first question)."""
    folder = big_game.make_folder()
    c = Caller([os.path.abspath(os.path.join(program_dir, "nd1")), folder.config], cwd=folder.path)
    line = fp.Line(folder, caller=c)
    pieces = []
    mark = 0

    def cut(name):
        nonlocal mark
        line.settle()
        pieces.append((name, bytes(c.raw[mark:])))
        mark = len(c.raw)

    try:
        line.wait("Do you wish to read the ", timeout=10)
        cut("arrival")
        line.key("n", fp.LOBBY_PROMPT)
        cut("lobby status")
        line.key("2", "Enter game # to play:")
        cut("game number")
        line.enter("1", 3, "Colonization Report", timeout=12)
        line.wait(fp.PAUSE)
        cut("turn start")
        line.key("\r", fp.OPS_MENU)
        cut("operations menu")
        line.key("3", fp.FLEET_QUESTION)
        cut("fleet list")
        line.enter("1", 2, fp.FLEET_MENU)
        cut("fleet menu")
        line.key("8", "to continue the list.")
        cut("known galaxy page")
        line.key("c", fp.FLEET_MENU)
        cut("fleet menu again")
        # Q, then Y to each warning, until the lobby is back.
        line.type("q")
        while True:
            seen = line.wait_any([fp.LOBBY, "this turn anyway?", fp.OPS_MENU], timeout=15)
            if seen == fp.LOBBY:
                line.wait(fp.LOBBY_PROMPT, timeout=10)
                break
            cut("operations menu again" if seen == fp.OPS_MENU else "end of turn question")
            line.type("q" if seen == fp.OPS_MENU else "y")
        cut("lobby status after the turn")
        fp.leave(line)
    finally:
        line.stop()
        folder.cleanup()
    return pieces


def shape(build, pieces):
    """The pieces through the caller's output stage alone (shape_stream),
    the stream settled at the end of each as the door settles it at a wait."""
    framed = b"".join(b"%08d" % len(data) + data for _, data in pieces)
    out = subprocess.run([os.path.join(build, "shape_stream")], input=framed, stdout=subprocess.PIPE,
                         check=True).stdout
    shaped, at = [], 0
    for name, _ in pieces:
        length = int(out[at:at + 8])
        shaped.append((name, out[at + 8:at + 8 + length]))
        at += 8 + length
    return shaped


class _WholeClearScreen(pyte.Screen):
    """pyte's screen, but a clear of the whole screen reaches every cell,
    as it does on a caller's terminal; pyte's own gives the colours only to
    the cells written before."""

    def erase_in_display(self, how=0, *args, **kwargs):
        if how in (2, 3):
            for y in range(self.lines):
                line = self.buffer[y]
                for x in range(self.columns):
                    line[x] = self.cursor.attrs
            self.dirty.update(range(self.lines))
            return
        super().erase_in_display(how, *args, **kwargs)


class Renderer:
    """A caller's terminal (pyte) fed piece by piece; `cells()` is what the
    screen shows, characters and attributes."""

    def __init__(self):
        self.screen = _WholeClearScreen(80, ROWS)
        self.stream = pyte.Stream(self.screen)

    def feed(self, data):
        self.stream.feed(data.decode("cp437"))

    def cells(self):
        return [[self.screen.buffer[r][c] for c in range(80)] for r in range(ROWS)]

    def cursor(self):
        return self.screen.cursor.y, self.screen.cursor.x
