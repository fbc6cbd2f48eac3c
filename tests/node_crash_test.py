"""Nodes killed outright (SIGKILL, as a power loss) at random moments of a
join, a hand-off, a turn and its save, on several nodes sharing one game
folder: afterwards every game loads, and the next caller on any node plays
every game."""

import os
import random
import time
import unittest

from caller import Caller, program
from door_folder import DoorFolder, door_sys_lines, write_lines
import fleet_play as fp
import galaxy_fixture as gf

ND1 = program("nd1")
NODES = (1, 2, 3)
CALLERS = (("Ann Caller", "Vega Dominion"), ("Bob Second", "Orion League"), ("Cy Third", "Lyra Union"))
# What the lobby tells a caller it turns away at a pick or a join (the
# caller is not in the game any more, the join was done already, ...).
REFUSALS = ("please select another option.", "please try again.", "You are already involved",
            "No games need additional players", "no free player slot")


class KillTest(unittest.TestCase):
    def setUp(self):
        self.folder = DoorFolder(seed=True)
        self.addCleanup(self.folder.cleanup)
        # Games 1 and 2: Ann and Bob, past their first turns; game 3 waits
        # for a second player.
        for g in (1, 2, 3):
            header = gf.header_text(2, 100, 3, 100, 1, 1, 9999, "01-01-2020",
                                    [("Vega Dominion", 1), ("Orion League", 1) if g < 3 else ("None", 0)])
            gf.write_game(self.folder.path, g, header, [], {}, 3, 2, 100)
        gf.write(self.folder.path, "games.nd", gf.games_text([(1, 2, 2), (1, 2, 2), (0, 1, 2)]))
        gf.write_callers(self.folder.path, [("Ann Caller", "Vega Dominion", [(1, 1), (2, 1), (3, 1)]),
                                            ("Bob Second", "Orion League", [(1, 2), (2, 2)]),
                                            ("Cy Third", "Lyra Union", [])])

    def config(self, node, name):
        """Node `node`'s configuration file and drop file, for caller `name`."""
        os.makedirs(self.folder.file("node%d" % node), exist_ok=True)
        drop = self.folder.file("node%d/DOOR.SYS" % node)
        write_lines(drop, door_sys_lines(name=name, node=node))
        config = self.folder.file("node%d.cfg" % node)
        write_lines(config, [drop, "Test BBS", "Sam", "Sysop", "9"])
        return config

    def call(self, node, name):
        c = Caller([ND1, self.config(node, name)], cwd=self.folder.path)
        self.addCleanup(c.stop)
        return c

    def new_day(self):
        """Every game was last played on an earlier day: every player may play."""
        for g in (1, 2, 3):
            lines = gf.read(self.folder.path, "%d.gax" % g).split("\r\n")
            lines[7] = "01-01-2020"
            gf.write(self.folder.path, "%d.gax" % g, "\r\n".join(lines))

    def visit(self, c, steps, kill_at, delay):
        """Drives `steps` ((keys, text to wait for) pairs) and kills the node
        `delay` seconds after sending the keys of step `kill_at`. A refusal
        by the lobby in place of what a step waits for ends the visit there,
        the node killed at it."""
        for n, (keys, until) in enumerate(steps):
            if keys:
                c.type(keys)
            if n == kill_at:
                deadline = time.monotonic() + delay
                while time.monotonic() < deadline:
                    c.pump(0.005)
                c.stop()
                return
            if until:
                refused = lambda: any(c.find(text) for text in REFUSALS)
                c.wait_for(lambda: c.find(until) or refused(), timeout=12, what=repr(until))
                if c.find(until) is None:
                    c.stop()
                    return
                c.settle(0.05)

    def test_kills_at_random_moments_leave_every_game_playable(self):
        rng = random.Random(20261214)
        play_steps = lambda g: [
            ("", "Do you wish to read the Hints file?"), ("n", "Selection:"), ("2", "Enter game # to play:"),
            ("%d\r" % g, "Colonization Report"), ("\r", fp.OPS_MENU), ("q", "anyway?"), ("y", "anyway?"),
            ("y", "anyway?"), ("y", fp.LOBBY)]
        join_steps = [("", "Do you wish to read the Hints file?"), ("n", "Selection:"), ("4", fp.PAUSE),
                      ("\r", "Colonization Report"),
                      ("\r", fp.OPS_MENU), ("q", "anyway?"), ("y", "anyway?"), ("y", "anyway?"), ("y", fp.LOBBY)]
        for visit in range(12):
            self.new_day()
            node = rng.choice(NODES)
            who = rng.randrange(3)
            name = CALLERS[who][0]
            if who == 2:
                steps = join_steps
            else:
                steps = play_steps(rng.choice((1, 2)))
            kill_at = rng.randrange(len(steps))
            delay = rng.uniform(0, 0.15)
            c = self.call(node, name)
            try:
                self.visit(c, steps, kill_at, delay)
            except AssertionError:
                # A screen the steps did not expect: the visit ends there.
                c.stop()
        # Every game loads, and the next caller on any node plays it.
        self.new_day()
        for g in (1, 2, 3):
            fp.game_check(self.folder.path, g)
        for n, g in enumerate((1, 2, 1, 2)):
            node = NODES[n % len(NODES)]
            c = self.call(node, CALLERS[n % 2][0])
            c.wait_text("Do you wish to read the Hints file?", timeout=10)
            c.type("n")
            c.wait_text("Selection:", timeout=8)
            c.type("2")
            c.wait_text("Enter game # to play:")
            c.type("%d\r" % g)
            c.wait_for(lambda: c.find("Colonization Report") or c.find("in use by node") or c.find(fp.PAUSE),
                       timeout=12, what="the turn")
            self.assertIsNone(c.find("in use by node"), c.dump())
            c.stop()
            self.new_day()


if __name__ == "__main__":
    unittest.main()
