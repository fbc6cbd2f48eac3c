#!/usr/bin/env python3
"""Bytes per main screen, against the fewest that draw the same screen.

Records the main screens of a turn on the largest game (tests/main_screens.py)
from the programs as they were before the caller's output stage
(build/unshaped/) and as they are (build/), and computes for each screen a
minimum: the fewest bytes found that draw the screen's final cells
(characters and attributes, as pyte shows them) and put the cursor where it
ends, from the screen the caller had before. The minimum is the cheaper of
drawing the changed cells over the old screen and clearing the screen first;
runs of changed cells are drawn in order with the shortest cursor move and
colour change between them. Target: every main screen within 1.3 x its
minimum.

    bench/screen_bytes.py [build-dir]
"""

import os
import sys
from collections import Counter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import main_screens  # noqa: E402
from main_screens import Renderer  # noqa: E402

TARGET = 1.3
MAIN = ("lobby status", "turn start", "operations menu", "fleet list", "fleet menu", "known galaxy page",
        "lobby status after the turn")
COLOURS = ("black", "red", "green", "brown", "blue", "magenta", "cyan", "white")


def attrs(char):
    return (char.fg, char.bg, char.bold, char.underscore, getattr(char, "blink", False), char.reverse)


def sgr_bytes(have, want):
    """Length of the shortest SGR from colours `have` (None: not known) to `want`."""
    if have == want:
        return 0
    reset = have is None or any(h and not w for h, w in zip(have[2:], want[2:])) or \
        (have[0] != "default" and want[0] == "default") or (have[1] != "default" and want[1] == "default")
    start = (None, None, False, False, False, False) if reset else have
    params = ["0"] if reset else []
    params += ["1"] * (want[2] and not start[2]) + ["4"] * (want[3] and not start[3])
    params += ["5"] * (want[4] and not start[4]) + ["7"] * (want[5] and not start[5])
    params += ["30"] * (want[0] != start[0] and want[0] != "default")
    params += ["40"] * (want[1] != start[1] and want[1] != "default")
    return 3 + len(";".join(params))


def number(n):
    return "" if n == 1 else str(n)


def move_bytes(have, want, row_cells, attr):
    """Shortest cursor move from `have` (None: not known) to `want` ((row, column) from 0)."""
    if have == want:
        return 0
    r, c = want
    best = 3 + (len(str(r + 1)) if (r, c) != (0, 0) else 0) + (len(str(c + 1)) + 1 if c else 0)
    if have is None:
        return best
    hr, hc = have
    vertical = 0 if hr == r else (r - hr if 0 < r - hr <= 3 else 3 + len(number(abs(r - hr))))
    if hc == c:
        horizontal = 0
    elif c == 0:
        horizontal = 1
    elif c < hc:
        horizontal = min(hc - c, 3 + len(number(hc - c))) if hc - c <= 3 else 3 + len(number(hc - c))
    else:
        horizontal = 3 + len(number(c - hc))
        if c - hc < horizontal and all(attrs(x) == attr for x in row_cells[hc:c]):
            horizontal = c - hc
    return min(best, vertical + horizontal)


def draw_bytes(changed, after, cursor):
    total, pos, attr = 0, None, None
    for r in range(len(after)):
        for c in range(80):
            if not changed[r][c]:
                continue
            cell = after[r][c]
            total += move_bytes(pos, (r, c), after[r], attr)
            total += sgr_bytes(attr, attrs(cell))
            attr = attrs(cell)
            total += 1
            pos = (r, c + 1) if c < 79 else None
    return total + move_bytes(pos, cursor, after[cursor[0]] if cursor[0] < len(after) else [], attr)


def minimum(before, after, cursor):
    rows = len(after)
    over = draw_bytes([[before[r][c] != after[r][c] for c in range(80)] for r in range(rows)], after, cursor)
    blank = Counter(attrs(after[r][c]) for r in range(rows) for c in range(80) if after[r][c].data == " ")
    if not blank:
        return over
    clear_attr = blank.most_common(1)[0][0]
    cleared = 4 + sgr_bytes(None, clear_attr) + draw_bytes(
        [[not (after[r][c].data == " " and attrs(after[r][c]) == clear_attr) for c in range(80)]
         for r in range(rows)], after, cursor)
    return min(over, cleared)


build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
raw_pieces = main_screens.record(os.path.join(build, "unshaped"))
shaped_pieces = dict(main_screens.record(build))
terminal = Renderer()
ok = True
print("bytes per screen: before / now / minimum (now / minimum); target within %.1fx of the minimum" % TARGET)
for name, raw in raw_pieces:
    before = terminal.cells()
    terminal.feed(raw)
    if name not in MAIN:
        continue
    least = minimum(before, terminal.cells(), terminal.cursor())
    now = len(shaped_pieces[name])
    ratio = now / least
    ok = ok and ratio <= TARGET
    print("  %-28s %6d / %6d / %6d  (%.2fx)%s" % (name, len(raw), now, least, ratio,
                                                   "" if ratio <= TARGET else "  over the target"))
sys.exit(0 if ok else 1)
