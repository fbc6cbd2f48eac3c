#!/usr/bin/env python3
"""What a caller waits for at the hand-off between the lobby and a turn.

A game of 900 planets (two players, seven fleets each) is played over an
inherited socket as a BBS starts the door, one round after another, each in
a fresh copy of the folder with the game's last day set back so player 1 may
play again:
- lobby -> turn: from the ENTER after the game number to the turn's
  colonization report on the caller's screen (nd1 writes the hand-off and
  replaces itself with nd2, which loads the game);
- turn -> lobby: from the last key of the turn to the lobby's prompt (nd2
  saves and replaces itself with nd1, which reads the registries again).
Both are set against two do-nothing program replacements (bench/exec_chain,
linked as the programs are), the least any hand-off can cost on the machine
it runs on, measured in the same run. Target: the round trip at most 3.5x
that, on a quiet host (exit code 1 when missed).

    bench/handoff.py [build-dir] [rounds]
"""

import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build"))
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
os.environ["ND_BUILD"] = build
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import fleet_play as fp  # noqa: E402
from door_folder import DoorFolder  # noqa: E402

TARGET_RATIO = 3.5


def set_last_played(path, game, date):
    """Line 8 of the game's header is the day it was last played."""
    name = os.path.join(path, "%d.gax" % game)
    with open(name, "rb") as f:
        lines = f.read().split(b"\r\n")
    lines[7] = date.encode()
    with open(name, "wb") as f:
        f.write(b"\r\n".join(lines))


def first_turn(folder):
    """The caller arrives, creates the galaxy and plays the first turn."""
    line = fp.arrive(folder, None, empire="Bench Empire")
    fp.create_galaxy(line)
    fp.into_turn(line)
    fp.report_to_menu(line)
    fp.end_turn(line)
    fp.leave(line)


def arrival(line, texts, timeout=15):
    """Reads the caller's line until one of `texts` shows on the screen:
    (that text, the moment the bytes that completed it came off the line).
    The moment is taken before the terminal emulator draws them, so that the
    emulator's own work, the bench's and not the door's, is not counted."""
    c = line.c
    deadline = time.monotonic() + timeout
    arrived = time.monotonic()
    while True:
        for text in texts:
            if line.shows(text):
                return text, arrived
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([c.fd], [], [], left)[0]:
            raise AssertionError("none of %r arrived; screen:\n%s" % (texts, c.dump()))
        data = os.read(c.fd, 65536)
        arrived = time.monotonic()
        if not data:
            raise AssertionError("the door ended; screen:\n%s" % c.dump())
        c._take(data)


def one_round(template):
    """One visit in a copy of `template`: (lobby->turn ms, turn->lobby ms)."""
    work = tempfile.mkdtemp(prefix="nd-handoff-")
    try:
        folder = DoorFolder.__new__(DoorFolder)
        shutil.copytree(template.path, work, dirs_exist_ok=True)
        folder.path = work
        folder.config = os.path.join(work, os.path.basename(template.config))
        set_last_played(work, 1, "01-01-2000")
        line = fp.arrive(folder, None)
        line.key("2", "Enter game # to play:")
        line.type("1")
        line.settle(0.05)
        start = time.monotonic()
        line.type("\r")
        _, arrived = arrival(line, ["Colonization Report"])
        to_turn = arrived - start
        fp.report_to_menu(line)
        # Q until the lobby is back; the clock runs from the key that ends the turn.
        line.type("q")
        last = time.monotonic()
        while True:
            seen, arrived = arrival(line, [fp.LOBBY_PROMPT, "this turn anyway?", fp.OPS_MENU])
            if seen == fp.LOBBY_PROMPT:
                back = arrived - last
                break
            line.settle(0.05)
            line.type("q" if seen == fp.OPS_MENU else "y")
            last = time.monotonic()
        fp.leave(line)
        return to_turn * 1000, back * 1000
    finally:
        shutil.rmtree(work, ignore_errors=True)


def exec_pair_samples(count):
    """`count` timings of two do-nothing program replacements, in ms."""
    chain = os.path.join(build, "bench", "exec_chain")

    def run(n):
        start = time.perf_counter()
        subprocess.run([chain, str(n)], check=True)
        return time.perf_counter() - start

    return [(run(2) - run(0)) * 1000 for _ in range(count)]


def main():
    template = DoorFolder(seed=True)
    first_turn(template)
    # The yardstick is timed between the rounds, so that both see the host
    # as it is at the time.
    results, pairs = [], []
    for _ in range(rounds):
        results.append(one_round(template))
        pairs += exec_pair_samples(15)
    to_turn = statistics.median(r[0] for r in results)
    back = statistics.median(r[1] for r in results)
    round_trip = to_turn + back
    yardstick = statistics.median(pairs)
    ratio = round_trip / yardstick
    print("hand-off lobby -> turn (median of %d): %6.1f ms" % (rounds, to_turn))
    print("hand-off turn -> lobby (median of %d): %6.1f ms" % (rounds, back))
    print("two do-nothing program replacements (median of %d): %.2f ms" % (len(pairs), yardstick))
    print("round trip: %.1f ms, %.2fx the two replacements (target at most %.1fx) %s" %
          (round_trip, ratio, TARGET_RATIO, "met" if ratio <= TARGET_RATIO else "NOT MET"))
    sys.exit(0 if ratio <= TARGET_RATIO else 1)


if __name__ == "__main__":
    main()
