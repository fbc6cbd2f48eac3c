#!/usr/bin/env python3
"""System calls of a whole turn, counted by strace.

The largest game (bench/big_game.py); the caller arrives in the lobby, then
plays a turn without doing anything in it: 2 and the game number at the
lobby, Enter at the colonization report, Q at the operations menu (Y to its
warnings), until the lobby's status screen is back (the return of nd1
included: both program starts, the load and the save). Counted are the
door's system calls from the read of the "2" to its wait at the lobby's
prompt. A look inside a turn for whoever works on it, with no target: what
a caller feels is the wait (bench/handoff.py) and what a board pays is the
processor time (bench/nodes.py), not the number of calls.

    bench/turn_syscalls.py [build-dir]
"""

import collections
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import big_game  # noqa: E402
from caller import Caller  # noqa: E402
import fleet_play as fp  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
folder = big_game.make_folder()
trace = tempfile.NamedTemporaryFile(suffix=".strace", delete=False).name
c = Caller(["strace", "-f", "-qq", "-s", "16", "-o", trace, big_game.program(build, "nd1"), folder.config],
           cwd=folder.path)
line = fp.Line(folder, caller=c)
fp.arrive(folder, None, line=line)
fp.play(line)
fp.report_to_menu(line)
fp.end_turn(line)
fp.leave(line)

calls = []
with open(trace, encoding="latin-1") as f:
    for text in f:
        m = re.match(r"\d+ +(\w+)\(", text)
        if m:
            calls.append((m.group(1), text))
# From the read that brings the "2" to the last wait before the "q" that ends the call.
start = next(i for i, (name, text) in enumerate(calls) if name in ("read", "recvfrom") and '"2"' in text)
end = next(i for i in range(len(calls) - 1, -1, -1)
           if calls[i][0] in ("read", "recvfrom") and '"q"' in calls[i][1])
turn = calls[start:end]
count = len(turn) - 1  # the read of the "q" itself is not the turn's
by_name = collections.Counter(name for name, _ in turn)
writes = sum(n for name, n in by_name.items() if name in ("write", "sendto", "writev"))
os.unlink(trace)
folder.cleanup()


def phases(turn):
    """The calls of each stretch of the turn: the lobby's hand-off, each
    program's start (from its execve to its first take of the folder's
    lock: the C library's start, the signal handlers, the
    configuration and drop file, the node's files), the turn and the
    lobby's return."""
    names = ["lobby hand-off", "turn program start", "turn", "lobby start", "return"]
    counts = collections.Counter()
    phase = 0
    for name, text in turn[1:]:
        if name == "execve":
            phase += 1
        elif phase in (1, 3) and name == "flock":
            phase += 1
        counts[names[min(phase, 4)]] += 1
    return [(n, counts[n]) for n in names]


# The caller's socket: the descriptor the "2" came from.
line_fd = re.match(r"\d+ +\w+\((\d+),", turn[0][1]).group(1)
line_calls = sum(1 for name, text in turn[1:]
                 if re.search(r"^\d+ +(recvfrom|sendto)\(%s,|^\d+ +poll\(\[\{fd=%s," % (line_fd, line_fd), text))
print("whole turn: %d system calls (%d writes to the caller or files)" % (count, writes))
print("  " + ", ".join("%s %d" % kv for kv in by_name.most_common(12)))
print("  by stretch: " + ", ".join("%s %d" % kv for kv in phases(turn)) +
      "; the caller's line (waits, keys, screens) %d of them" % line_calls)
