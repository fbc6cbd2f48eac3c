"""ndsysop, the sysop's tools, run as a sysop runs them: a process started in
the game folder (or given --dir), its words read from standard output and
error. The folders are written from the file layouts; the door itself (nd1
over a socket, the screen read by pyte) checks what a caller meets after."""

import os
import random
import re
import shutil
import signal
import subprocess
import fcntl
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

from caller import Caller, program
from door_folder import DoorFolder, door_sys_lines, write_lines
import fleet_play as fp
import galaxy_fixture as gf

NDSYSOP = program("ndsysop")
ND1 = program("nd1")
EXTENSIONS = (".gax", ".PLT", ".FLT", ".VIS", ".scr")


def sysop(folder, *args, cwd=None):
    """ndsysop with `args`, started in the game folder."""
    return subprocess.run([NDSYSOP, *args], cwd=cwd or folder, capture_output=True, timeout=60)


def sysop_run(folder, *args):
    """(exit code, standard output, standard error) of ndsysop."""
    run = sysop(folder, *args)
    return run.returncode, run.stdout, run.stderr


def today(days_ago=0):
    return time.strftime("%m-%d-%Y", time.localtime(time.time() - days_ago * 86400))


def caller_slots(folder):
    """{caller name: [(game, player), ...]} of user.nd's records in use."""
    data = gf.read(folder, "user.nd")
    callers = {}
    for n in range(50):
        record = data[n * 132:(n + 1) * 132]
        name = record[:20].rstrip()
        if name == "None":
            continue
        slots = []
        for k in range(9):
            at = 58 + 5 * k
            game = int(record[at:at + 3].strip() or 0)
            if game:
                slots.append((game, int(record[at + 3:at + 5].strip() or 0)))
        callers[name] = slots
    return callers


def game_files(folder):
    """{name: bytes} of the files a purge changes: registries and game files."""
    files = {}
    for name in os.listdir(folder):
        if name in ("games.nd", "user.nd") or os.path.splitext(name)[1] in EXTENSIONS:
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read()
    return files


def fnv1a(data):
    """The 32-bit FNV-1a sum a node's status file carries."""
    total = 2166136261
    for byte in data:
        total = ((total ^ byte) * 16777619) & 0xFFFFFFFF
    return total


def hold_node_status(test, folder, node, caller):
    """node<node>.who naming `caller` (in the lobby, 30 minutes left), held
    with an flock as a living door holds it, until the test ends."""
    body = b"node=%d\ncaller=%s\ngame=0\nplace=lobby\nleft=30\nat=%d\nend\n" % (
        node, caller.encode("cp437"), int(time.time()))
    path = os.path.join(folder, "node%d.who" % node)
    with open(path, "wb") as f:
        f.write(b"sum=%d\n" % fnv1a(body) + body)
    held = open(path, "rb")
    test.addCleanup(held.close)
    fcntl.flock(held, fcntl.LOCK_EX)


class SysopTest(unittest.TestCase):
    def folder(self):
        folder = DoorFolder(seed=True)
        self.addCleanup(folder.cleanup)
        return folder

    def write_games(self, path, games, callers):
        """`games`: (registry status, empires with turns, last played) per
        game, 2 players, 100 planets, 3 fleets; `callers`: (name, empire,
        slots)."""
        entries = []
        for n, (status, players, last) in enumerate(games, 1):
            header = gf.header_text(2, 100, 3, 100, 4 + n, 1, 9999, last, players)
            planets = [gf.planet_record(10 * n, 10, 10, 5, 5, n, 1, 0)]
            gf.write_game(path, n, header, planets, {}, 3, 2, 100)
            joined = sum(1 for name, _ in players if name != "None")
            entries.append((status, joined, 2))
        gf.write(path, "games.nd", gf.games_text(entries))
        gf.write_callers(path, callers)

    def call(self, folder, name="Ann Caller", node=1):
        os.makedirs(folder.file("node%d" % node), exist_ok=True)
        drop = folder.file("node%d/DOOR.SYS" % node)
        write_lines(drop, door_sys_lines(name=name, node=node))
        config = folder.file("node%d.cfg" % node)
        write_lines(config, [drop, "Test BBS", "Sam", "Sysop", "9"])
        c = Caller([ND1, config], cwd=folder.path)
        self.addCleanup(c.stop)
        return c

    def lobby(self, folder, name="Ann Caller", node=1):
        """A caller on node `node` up to the lobby's selection prompt."""
        c = self.call(folder, name, node)
        c.wait_text("Do you wish to read the Hints file?", timeout=10)
        c.type("n")
        c.wait_text("Selection:", timeout=8)
        c.settle(0.2)
        return c


# Five games: 1 finished, 2 running, 3 nobody has played since 2020, 4
# finished, 5 waiting for a second player.
FIVE = [
    (2, [("Vega Dominion", 9), ("Orion League", 9)], today()),
    (1, [("Vega Dominion", 3), ("Orion League", 2)], today(1)),
    (1, [("Lyra Union", 5), ("Orion League", 5)], "03-01-2020"),
    (2, [("Lyra Union", 7), ("Vega Dominion", 7)], today()),
    (0, [("Vega Dominion", 1), ("None", 0)], today(2)),
]
FIVE_CALLERS = [("Ann Caller", "Vega Dominion", [(1, 1), (2, 1), (4, 2), (5, 1)]),
                ("Bob Second", "Orion League", [(1, 2), (2, 2), (3, 2)]),
                ("Cy Third", "Lyra Union", [(3, 1), (4, 1)])]


class ListingTest(SysopTest):
    def test_games_lists_every_game_and_how_it_stands(self):
        folder = self.folder()
        self.write_games(folder.path, FIVE, FIVE_CALLERS)
        gf.write(folder.path, "3.gax", "garbage\r\n")  # a damaged header
        run = sysop(folder.path, "games")
        self.assertEqual(0, run.returncode, run.stderr)
        lines = run.stdout.decode("cp437").splitlines()
        self.assertEqual("game 1: finished; day 5, last played %s; 2 players, 100 planets, galaxy size 100" % today(),
                         lines[0])
        self.assertEqual("  Vega Dominion (9 turns), Orion League (9 turns)", lines[1])
        self.assertTrue(lines[2].startswith("game 2: running; day 6"), lines)
        self.assertEqual("game 3: unreadable (62 Input Past End: 3.gax)", lines[4])
        self.assertEqual("game 5: waiting for players; day 9, last played %s; 2 players, 100 planets, galaxy size 100"
                         % today(2), lines[7])
        self.assertEqual("  Vega Dominion (1 turn), (free slot)", lines[8])
        # --dir from anywhere tells the same, before the command or after it.
        for args in (("--dir", folder.path, "games"), ("games", "--dir", folder.path),
                     ("games", "--dir=" + folder.path)):
            with self.subTest(args=args):
                elsewhere = sysop(folder.path, *args, cwd="/")
                self.assertEqual((0, run.stdout), (elsewhere.returncode, elsewhere.stdout), elsewhere.stderr)

    def test_every_command_takes_the_folder_after_it(self):
        folder = self.folder()
        self.write_games(folder.path, FIVE, FIVE_CALLERS)
        bulletins = tempfile.mkdtemp(prefix="nd-bulletin-")
        self.addCleanup(shutil.rmtree, bulletins)
        for args, code, err in ((("callers",), 0, ""), (("games",), 0, ""), (("who",), 0, ""),
                                (("purge", "--dry-run"), 0, ""), (("purge", "--idle", "9999"), 0, ""),
                                (("bulletin", bulletins), 0, ""),
                                (("forget", "Nobody", "Here"), 2, 'no caller named "Nobody Here"')):
            with self.subTest(args=args):
                run = sysop(folder.path, *args, "--dir", folder.path, cwd="/")
                self.assertEqual(code, run.returncode, run.stderr)
                self.assertIn(err, run.stderr.decode())
                self.assertNotIn("not a game folder", run.stderr.decode())
        self.assertTrue(os.path.exists(os.path.join(bulletins, "standings.txt")))
        # After "--" the words are the command's own.
        run = sysop(folder.path, "forget", "--", "--dir")
        self.assertEqual(2, run.returncode, run.stderr)
        self.assertIn('no caller named "--dir"', run.stderr.decode())

    def test_a_game_being_played_is_in_use_by_its_node(self):
        folder = self.folder()
        self.write_games(folder.path, FIVE, FIVE_CALLERS)
        c = self.lobby(folder, "Bob Second", node=3)
        c.type("2")
        c.wait_text("Enter game # to play:")
        c.type("2\r")
        c.wait_text("Colonization Report", timeout=12)
        run = sysop(folder.path, "games")
        self.assertIn("game 2: in use by node 3; day 6", run.stdout.decode("cp437"))

    def test_callers_lists_names_empires_and_games(self):
        folder = self.folder()
        self.write_games(folder.path, FIVE, FIVE_CALLERS)
        run = sysop(folder.path, "callers")
        self.assertEqual(0, run.returncode, run.stderr)
        self.assertEqual(["record 1: Ann Caller, empire Vega Dominion; games: 1 as player 1, 2 as player 1, "
                          "4 as player 2, 5 as player 1",
                          "record 2: Bob Second, empire Orion League; games: 1 as player 2, 2 as player 2, "
                          "3 as player 2",
                          "record 3: Cy Third, empire Lyra Union; games: 3 as player 1, 4 as player 1"],
                         run.stdout.decode("cp437").splitlines())

    def test_control_bytes_of_the_files_reach_the_terminal_escaped(self):
        # A caller may type an escape sequence into a name: it reaches the
        # sysop's terminal in caret notation, CP437's letters as they are.
        folder = self.folder()
        name, empire = "Ev\x1b[2Jil\x7f", "R\u00e9d\x1b]0;pwned\x07"
        games = [(1, [(empire, 4), ("Orion League", 4)], "\x0c3-01-2020")]
        self.write_games(folder.path, games, [(name, empire, [(1, 1)]), ("Bob Second", "Orion League", [(1, 2)])])
        hold_node_status(self, folder.path, 4, name)
        shown_name, shown_empire = "Ev^[[2Jil^?", "R\u00e9d^[]0;pwned^G"
        cases = [
            # (arguments, exit code, what standard output or error holds)
            (("who",), 0, "   4  " + shown_name + " " * 18 + "-  lobby"),
            (("callers",), 0, "record 1: %s, empire %s; games: 1 as player 1" % (shown_name, shown_empire)),
            (("games",), 0, "last played ^L3-01-2020; 2 players"),
            (("games",), 0, "  %s (4 turns), Orion League (4 turns)" % shown_empire),
            (("purge", "--idle", "30", "--dry-run"), 0,
             "removed game 1: not played for %d days (last ^L3-01-2020)" % run_days("03-01-2020")),
            (("forget", name), 2, "ndsysop: not forgotten: %s is on node 4 now" % shown_name),
        ]
        for args, code, text in cases:
            with self.subTest(args=args):
                run = sysop(folder.path, *[a.encode("cp437") for a in args])
                self.assertEqual(code, run.returncode, run.stderr)
                both = run.stdout + run.stderr
                for control in b"\x1b\x7f\x07\x0c":
                    self.assertNotIn(control, both)
                self.assertIn(text, both.decode("cp437"))

    def test_usage_and_refusals(self):
        folder = self.folder()
        cases = [
            # (arguments, folder, exit code, text on standard error)
            ((), folder.path, 1, "no command"),
            (("dance",), folder.path, 1, 'unknown command "dance"'),
            (("purge", "--idle", "many"), folder.path, 1, 'purge: unexpected "--idle"'),
            (("bulletin",), folder.path, 1, "bulletin needs the folder"),
            (("games",), "/", 2, "/ is not a game folder"),
            (("forget", "Nobody Here"), folder.path, 2, 'no caller named "Nobody Here"'),
        ]
        for args, cwd, code, text in cases:
            with self.subTest(args=args):
                run = sysop(folder.path, *args, cwd=cwd)
                self.assertEqual(code, run.returncode, run.stderr)
                self.assertIn(text, run.stderr.decode())
                self.assertEqual(b"", run.stdout)
        # A folder nobody has called yet has no games, and gets no registry.
        run = sysop(folder.path, "games")
        self.assertEqual((0, b"no games\n"), (run.returncode, run.stdout))
        self.assertFalse(folder.exists("games.nd"))


class ForgetTest(SysopTest):
    def test_a_caller_in_a_game_being_played_is_not_forgotten(self):
        folder = self.folder()
        self.write_games(folder.path, FIVE, FIVE_CALLERS)
        before = folder.read("user.nd")
        run = sysop(folder.path, "forget", "Bob", "Second")
        self.assertEqual(2, run.returncode)
        self.assertEqual("ndsysop: not forgotten: Bob Second is in game 2 (running), game 3 (running)\n",
                         run.stderr.decode())
        self.assertEqual(before, folder.read("user.nd"))

    def test_a_caller_only_in_finished_games_is_forgotten_and_the_record_reused(self):
        folder = self.folder()
        games = list(FIVE)
        games[2] = (2,) + games[2][1:]  # game 3 finished too
        self.write_games(folder.path, games, FIVE_CALLERS)
        run = sysop(folder.path, "forget", "Cy Third")
        self.assertEqual((0, b"forgot Cy Third (record 3 is free)\n"), (run.returncode, run.stdout), run.stderr)
        self.assertEqual(["Ann Caller", "Bob Second"], list(caller_slots(folder.path)))
        # A new caller takes the freed record.
        c = self.call(folder, "Dee Fourth")
        c.wait_text("Do you wish to read the Hints file?", timeout=10)
        c.type("n")
        c.wait_text("Enter the name of your Empire:")
        c.type("Draco Pact\r")
        c.wait_text("Selection:")
        self.assertEqual(b"Dee Fourth", folder.read("user.nd")[2 * 132:2 * 132 + 10])

    def test_a_caller_on_the_board_is_forgotten_only_after_the_call(self):
        folder = self.folder()
        games = list(FIVE)
        games[2] = (2,) + games[2][1:]  # game 3 finished: Cy is in no game being played
        self.write_games(folder.path, games, FIVE_CALLERS + [("Dee Fourth", "Draco Pact", [])])
        c = self.lobby(folder, "Cy Third", node=2)
        before = folder.read("user.nd")
        run = sysop(folder.path, "forget", "Cy Third")
        self.assertEqual((2, b"", "ndsysop: not forgotten: Cy Third is on node 2 now\n"),
                         (run.returncode, run.stdout, run.stderr.decode()))
        self.assertEqual(before, folder.read("user.nd"))
        # The refusal is Cy's alone: a caller off the board goes meanwhile.
        run = sysop(folder.path, "forget", "Dee Fourth")
        self.assertEqual((0, b"forgot Dee Fourth (record 4 is free)\n"), (run.returncode, run.stdout), run.stderr)
        c.type("q")
        self.assertEqual(0, c.wait_exit(timeout=10))
        run = sysop(folder.path, "forget", "Cy Third")
        self.assertEqual((0, b"forgot Cy Third (record 3 is free)\n"), (run.returncode, run.stdout), run.stderr)
        self.assertEqual(["Ann Caller", "Bob Second"], list(caller_slots(folder.path)))


class PurgeTest(SysopTest):
    def test_finished_and_idle_games_go_and_the_rest_are_renumbered(self):
        folder = self.folder()
        self.write_games(folder.path, FIVE, FIVE_CALLERS)
        gf.write(folder.path, "1.scr", "game one's board\r\n")
        gf.write(folder.path, "5.scr", "game five's board\r\n")
        two, five = game_files(folder.path)["2.PLT"], game_files(folder.path)["5.gax"]
        run = sysop(folder.path, "purge", "--idle", "30")
        self.assertEqual(0, run.returncode, run.stderr)
        self.assertEqual(["removed game 1: finished",
                          "removed game 3: not played for %d days (last 03-01-2020)" % run_days("03-01-2020"),
                          "removed game 4: finished", "game 2 is now game 1", "game 5 is now game 2"],
                         run.stdout.decode().splitlines())
        files = game_files(folder.path)
        self.assertEqual({"games.nd", "user.nd", "1.gax", "1.PLT", "1.FLT", "1.VIS", "2.gax", "2.PLT", "2.FLT",
                          "2.VIS", "2.scr"}, set(files))
        self.assertEqual(two, files["1.PLT"])
        self.assertEqual(five, files["2.gax"])
        self.assertEqual(b"game five's board\r\n", files["2.scr"])
        self.assertEqual(gf.games_text([(1, 2, 2), (0, 1, 2)]).encode(), files["games.nd"])
        self.assertEqual({"Ann Caller": [(1, 1), (2, 1)], "Bob Second": [(1, 2)], "Cy Third": []},
                         caller_slots(folder.path))
        for g in (1, 2):
            fp.game_check(folder.path, g)
        # The door agrees: Ann is in games 1 and 2 and may play game 1.
        c = self.lobby(folder)
        self.assertEqual("Games you are involved in: 1, 2", c.row(5).strip())
        self.assertEqual("Game(s) needing more players:  2", c.row(3).strip())
        c.type("2")
        c.wait_text("Enter game # to play:")
        c.type("1\r")
        c.wait_text("Colonization Report", timeout=12)

    def test_a_game_being_played_and_the_games_above_it_are_left_alone(self):
        folder = self.folder()
        games = list(FIVE)
        games[4] = (2,) + games[4][1:]  # game 5 finished too
        self.write_games(folder.path, games, FIVE_CALLERS)
        # Bob plays game 2 on node 2: the door holds its lock.
        c = self.lobby(folder, "Bob Second", node=2)
        c.type("2")
        c.wait_text("Enter game # to play:")
        c.type("2\r")
        c.wait_text("Colonization Report", timeout=12)
        before = game_files(folder.path)
        run = sysop(folder.path, "purge")
        self.assertEqual(0, run.returncode, run.stderr)
        self.assertEqual(["left game 1 (finished): removing it would renumber game 2, in use by node 2",
                          "removed game 4: finished", "removed game 5: finished"],
                         run.stdout.decode().splitlines())
        after = game_files(folder.path)
        self.assertEqual({name: data for name, data in before.items() if not name[0] in "45"
                          and name != "games.nd" and name != "user.nd"},
                         {name: data for name, data in after.items() if name not in ("games.nd", "user.nd")})
        self.assertEqual({"Ann Caller": [(1, 1), (2, 1)], "Bob Second": [(1, 2), (2, 2), (3, 2)],
                          "Cy Third": [(3, 1)]}, caller_slots(folder.path))
        # Bob's turn goes on and is saved as game 2.
        line = fp.Line(folder, caller=c)
        while not c.find(fp.OPS_MENU):
            c.wait_for(lambda: c.find(fp.OPS_MENU) or c.find(fp.PAUSE), timeout=10, what="the operations menu")
            if not c.find(fp.OPS_MENU):
                c.type("\r")
                c.settle(0.2)
        fp.end_turn(line)
        self.assertEqual(3, fp.read_header(folder.path, 2)["turns"][2])
        # With the game let go, game 1 goes too.
        run = sysop(folder.path, "purge")
        self.assertEqual(["removed game 1: finished", "game 2 is now game 1", "game 3 is now game 2"],
                         run.stdout.decode().splitlines())

    def test_a_caller_in_the_lobby_during_a_purge_never_plays_a_game_by_its_old_number(self):
        folder = self.folder()
        self.write_games(folder.path, FIVE, FIVE_CALLERS)
        c = self.lobby(folder, "Bob Second", node=2)
        self.assertEqual("Games you are involved in: 1, 2, 3", c.row(5).strip())
        run = sysop(folder.path, "purge", "--idle", "30")
        self.assertIn("game 5 is now game 2", run.stdout.decode())
        header = folder.read("2.gax")
        # Bob asks to play while his screen still shows games 1, 2 and 3:
        # the lobby shows the games anew before asking which one.
        c.type("2")
        c.wait_text("Enter game # to play:")
        self.assertEqual("Games you are involved in: 1", c.row(5).strip())
        # Game 2 is now the game waiting for players, whose slot 2 is free:
        # Bob is not in it.
        c.type("2\r")
        c.wait_text("You are not involved in that game, please try again.")
        self.assertIsNone(c.find("Colonization Report"), c.dump())
        self.assertFalse(folder.exists("2.loc"))
        self.assertEqual(header, folder.read("2.gax"))

    def test_the_lobby_shows_and_acts_on_the_games_as_a_purge_renumbered_them(self):
        folder = self.folder()
        # Game 1 finished, game 2 waiting for a second player, game 3 running
        # (Ann's turn); Cy is in no game.
        self.write_games(folder.path, [
            (2, [("Vega Dominion", 9), ("Orion League", 9)], today()),
            (0, [("Orion League", 1), ("None", 0)], today()),
            (1, [("Vega Dominion", 3), ("Orion League", 2)], today()),
        ], [("Ann Caller", "Vega Dominion", [(1, 1), (3, 1)]),
            ("Bob Second", "Orion League", [(1, 2), (2, 1), (3, 2)]),
            ("Cy Third", "Lyra Union", [])])
        ann = self.lobby(folder, "Ann Caller", node=1)
        self.assertEqual("Games you are involved in: 1, 3", ann.row(5).strip())
        self.assertEqual("You may play games:  3", ann.row(8).strip())
        cy = self.lobby(folder, "Cy Third", node=2)
        self.assertEqual("Game(s) needing more players:  2", cy.row(3).strip())
        run = sysop(folder.path, "purge")
        self.assertEqual(["removed game 1: finished", "game 2 is now game 1", "game 3 is now game 2"],
                         run.stdout.decode().splitlines())
        self.assertFalse(folder.exists("3.gax"))
        errors = gf.read(folder.path, "HATCH.ERR") if folder.exists("HATCH.ERR") else ""
        # Ann reads the instructions: the screen she comes back to shows
        # the games by their new numbers, none of them damaged.
        ann.type("1")
        ann.wait_text("Press (ENTER) to Continue or (E) to Exit")
        ann.type("e")
        ann.wait_text("Press (ENTER) to Continue")
        ann.type("\r")
        ann.wait_text("Selection:")
        self.assertEqual("Games you are involved in: 2", ann.row(5).strip())
        self.assertEqual("Game(s) needing more players:  1", ann.row(3).strip())
        self.assertEqual("Finished Games: None", ann.row(7).strip())
        self.assertEqual("You may play games:  2", ann.row(8).strip())
        self.assertIsNone(ann.find("Unreadable"), ann.dump())
        # Cy joins: the game waiting for players is game 1 now.
        cy.type("4")
        cy.wait_for(lambda: caller_slots(folder.path)["Cy Third"] == [(1, 2)], timeout=12, what="Cy in game 1")
        # Ann plays her turn in the running game by its new number.
        ann.type("2")
        ann.wait_text("Enter game # to play:")
        ann.type("2\r")
        ann.wait_text("Colonization Report", timeout=12)
        self.assertTrue(folder.exists("2.loc"))
        self.assertEqual(errors, gf.read(folder.path, "HATCH.ERR") if folder.exists("HATCH.ERR") else "")

    def test_a_kill_at_any_moment_leaves_the_old_folder_or_the_new(self):
        source = self.folder()
        self.write_games(source.path, FIVE, FIVE_CALLERS)
        old = game_files(source.path)
        done = tempfile.mkdtemp(prefix="nd-purged-")
        self.addCleanup(shutil.rmtree, done)
        shutil.copytree(source.path, done, dirs_exist_ok=True)
        started = time.monotonic()
        self.assertEqual(0, sysop(done, "purge", "--idle", "30").returncode)
        took = time.monotonic() - started
        new = game_files(done)
        self.assertNotEqual(old, new)
        rng = random.Random(20261215)
        for attempt in range(12):
            folder = self.folder()
            shutil.copytree(source.path, folder.path, dirs_exist_ok=True)
            proc = subprocess.Popen([NDSYSOP, "purge", "--idle", "30"], cwd=folder.path, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, took))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            # The door's next start finishes a purge that was committed, or
            # finds the old folder; either way the caller's games are there.
            c = self.lobby(folder)
            after = game_files(folder.path)
            self.assertIn(after, (old, new), "attempt %d" % attempt)
            involved = "1, 2" if after == new else "1, 2, 4, 5"
            self.assertEqual("Games you are involved in: " + involved, c.row(5).strip(), c.dump())
            c.stop()
            for g in range(1, (2 if after == new else 5) + 1):
                if g != 3 or after == new:
                    fp.game_check(folder.path, g)


class BulletinTest(SysopTest):
    RICH = [gf.planet_record(10 + n, 20, 30, 12, 8, 15, 1, 30) for n in range(10)]
    POOR = [gf.planet_record(5, 5, 5, 5, -7, 3, 2, 0)]

    def write_bulletin_games(self, folder):
        """Four games with winners or near ones (the score board's cases);
        game 3's first empire has a name XML must escape; game 4 is over."""
        dreadnaughts = {(1, 2): gf.fleet_record(1, 1, 1, sensor=4, move=6, tech=10, ships=(3, 0, 0, 0, 0, 0, 2))}
        swap = lambda records, owner: [r[:22] + gf.left(owner, 2) + r[24:] for r in records]
        games = [
            (1, 250, ("Vega Dominion", "Orion League"), self.RICH + self.POOR, dreadnaughts),
            (2, 500, ("Vega Dominion", "Orion League"), self.RICH + self.POOR, {}),
            (3, 100, ("Rock & <Roll> 'Co'", "Orion League"), swap(self.RICH, 2) + swap(self.POOR, 1), {}),
            (4, 30, ("Vega Dominion", "Orion League"), swap(self.RICH, 2) + swap(self.POOR, 1), {}),
        ]
        for n, (vtype, target, empires, planets, fleets) in enumerate(games, 1):
            header = gf.header_text(2, 100, 3, 100, 6, vtype, target, today(), [(empires[0], 5), (empires[1], 30)])
            gf.write_game(folder.path, n, header, planets, fleets, 3, 2, 100)
        gf.write(folder.path, "games.nd", gf.games_text([(1, 2, 2), (1, 2, 2), (1, 2, 2), (2, 2, 2)]))
        gf.write_callers(folder.path, [("Ann Caller", "Onlooker")])

    def test_standings_and_maps_for_a_nightly_event(self):
        folder = self.folder()
        self.write_bulletin_games(folder)
        parent = tempfile.mkdtemp(prefix="nd-bulletin-")
        self.addCleanup(shutil.rmtree, parent)
        out = os.path.join(parent, "bulletins")  # made by the first run
        self.assertEqual((0, b"", b""), sysop_run(folder.path, "bulletin", out))
        gf.write(out, "galaxy7.svg", "a game long gone")
        self.assertEqual((0, b"", b""), sysop_run(folder.path, "bulletin", out))
        self.assertEqual(["galaxy1.svg", "galaxy2.svg", "galaxy3.svg", "standings.ans", "standings.txt"],
                         sorted(os.listdir(out)))
        # Each map is XML: 100 planets coloured by owner, the empires named.
        svg = "{http://www.w3.org/2000/svg}"
        for g, first in ((1, "Vega Dominion"), (3, "Rock & <Roll> 'Co'")):
            root = ET.parse(os.path.join(out, "galaxy%d.svg" % g)).getroot()
            self.assertEqual(svg + "svg", root.tag)
            planets = root.find(svg + "g[@id='planets']")
            self.assertEqual(100, len(planets.findall(svg + "circle")))
            fills = [c.get("fill") for c in planets.findall(svg + "circle")]
            self.assertEqual(11, sum(1 for f in fills if f != "#aaaaaa"))
            legend = [t.text for t in root.find(svg + "g[@id='legend']").findall(svg + "text")]
            self.assertEqual(["unclaimed", first, "Orion League"], legend)
        # The screen: CP437, at most 80 columns a line.
        with open(os.path.join(out, "standings.ans"), "rb") as f:
            screen = f.read().decode("cp437")
        for line in re.sub("\x1b\\[[0-9;]*[A-Za-z]", "", screen).split("\r\n"):
            self.assertLessEqual(len(line), 80, line)
        self.assertIn("\u2500" * 79, screen)

        # The standings are the score board's, as a caller sees it.
        with open(os.path.join(out, "standings.txt"), "rb") as f:
            text = f.read().decode("cp437")
        blocks = re.split(r"\r\n(?=Game \d+: )", text)[1:]
        self.assertEqual(4, len(blocks))
        c = self.lobby(folder)
        for g, block in enumerate(blocks, 1):
            with self.subTest(game=g):
                lines = block.split("\r\n")
                rule = lines.index("-" * 79)
                victory = next(i for i, l in enumerate(lines) if l.startswith("Victory Condition - "))
                players = lines[rule + 1:victory]
                self.assertEqual(2, len(players), block)
                c.type("5")
                c.wait_text("Enter game # to view score of: (1 - 4)")
                c.type("%d\r" % g)
                c.wait_text("Press (ENTER) to Continue")
                for line in players + [lines[victory]]:
                    self.assertIsNotNone(c.find(line.rstrip()), line + "\n" + c.dump())
                won = [l for l in lines if l.startswith("Won by:")]
                self.assertEqual(bool(won), c.find("Won by:") is not None, c.dump())
                for line in won:
                    self.assertIsNotNone(c.find(line), c.dump())
                c.type("\r")
                c.wait_text("Selection:")
                c.settle(0.2)


def run_days(date):
    """Days from `date` ("MM-DD-YYYY") to today, by the local calendar."""
    then = time.mktime(time.strptime(date, "%m-%d-%Y"))
    now = time.mktime(time.strptime(today(), "%m-%d-%Y"))
    return round((now - then) / 86400)


if __name__ == "__main__":
    unittest.main()
