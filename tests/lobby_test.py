"""The lobby, nd1, as callers meet it: over a socket, the screen read by pyte."""

import fcntl
import os
import shutil
import signal
import stat
import time
import unittest

from caller import Caller, LocalSession, ignoring_hangup, program
from door_folder import DATA, DoorFolder, callinfo_lines, door_sys_lines, read_lines
import fleet_play as fp
import galaxy_fixture as gf
from main_screens import Renderer

ND1 = program("nd1")

# Stands in for the turn program: notes how it was started and what it was
# handed, then ends (the caller's line closes with it).
ND2_STUB = """#!/bin/sh
{ echo "args:$*"; echo "session:$NOVADRIFT_SESSION"; echo "locks:$NOVADRIFT_LOCKS";
  echo "logged:$NOVADRIFT_UNREADABLE"; cat PLAYER1.ND; } > nd2.ran
"""


class LobbyTest(unittest.TestCase):
    def folder(self, **kwargs):
        folder = DoorFolder(seed=True, **kwargs)
        self.addCleanup(folder.cleanup)
        # nd1 looks for nd2 beside itself: a copy of nd1 with the stub next to it.
        bin_dir = folder.file("bin")
        os.mkdir(bin_dir)
        shutil.copy(ND1, bin_dir)
        with open(os.path.join(bin_dir, "nd2"), "w") as f:
            f.write(ND2_STUB)
        os.chmod(os.path.join(bin_dir, "nd2"), 0o755)
        folder.nd1 = os.path.join(bin_dir, "nd1")
        return folder

    def call(self, folder, answer_dsr=True, sysop=False, hangup_ignored=False):
        """nd1 over a socket; with `hangup_ignored` the BBS starts it with
        SIGHUP ignored."""
        argv = [folder.nd1, folder.config]
        c = Caller(ignoring_hangup(argv) if hangup_ignored else argv, cwd=folder.path, answer_dsr=answer_dsr,
                   sysop=sysop)
        self.addCleanup(c.stop)
        return c

    def arrive(self, folder, empire=None, enter="\r", **kwargs):
        """A caller arrives: no hints; a new caller names an empire (and ends
        the name with `enter`), or is left at the question (`empire` "")."""
        c = self.call(folder, **kwargs)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        if empire == "":  # left at the question
            c.wait_text("Enter the name of your Empire:")
            return c
        if empire:
            c.wait_text("Enter the name of your Empire:")
            c.type(empire + enter)
        c.wait_text("Selection:")
        return c

    def menu(self, c, key):
        c.type(key)

    def refused_pick(self, c, game, message):
        """Key 2 and game `game`, refused with `message` on row 22; Enter
        asks for a game again."""
        c.type("2")
        self.wait_row(c, 22, "Enter game # to play:")
        c.type("%d\r" % game)
        self.wait_row(c, 22, message)
        c.type("\r")
        self.wait_row(c, 22, "Enter game # to play:")

    def wait_row(self, c, row, text, timeout=5):
        c.wait_for(lambda: c.row(row) == text, timeout, "row %d to read %r (now %r)" % (row, text, c.row(row)))

    def generate(self, c, keys="2111", victory="1", target="250", refused=None, meanwhile=None, enter="\r"):
        """Menu key 3 through the configuration screen; a `refused` target,
        when given, is typed first and its refusal passed with ENTER. The
        target ends with `enter` ("" for a full field, which ends by itself).
        `meanwhile`, when given, runs at the last question, before the
        answer that starts the generation."""
        c.type("3")
        c.wait_text("Nova Drift Galaxy Configuration")
        for key in keys:
            c.type(key)
            time.sleep(0.05)
        c.wait_text("Select the Victory Condition needed to Win the game (1-4):")
        c.type(victory)
        c.wait_text("Enter")
        if refused is not None:
            c.type(refused + "\r")
            self.wait_row(c, 20, "Must be greater than %s." % target)
            c.type("\r")
            self.wait_row(c, 20, "")
        c.type(target + enter)
        c.wait_text("Do you wish to change any of your selections (Y/N)")
        if meanwhile:
            meanwhile()
        c.type("n")


class ArrivalTest(LobbyTest):
    def test_new_caller_enrols_and_sees_the_status_screen(self):
        folder = self.folder()
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        self.assertIsNotNone(c.find("Four empires.  Nine hundred worlds."), c.dump())  # the title screen
        self.assertEqual("2", gf.read(folder.path, "open.fil").strip())
        c.type("n")
        c.wait_text("Enter the name of your Empire:")
        c.type("Vega Dominion\r")
        c.wait_text("Selection:")
        expected = {
            1: "Nova Drift game status:",
            2: "Number of games you can play in: 9 (Sysop Controlled)",
            3: "Game(s) needing more players: None",
            5: "Games you are involved in:None",
            7: "Finished Games: None",
            8: "You may play games:  None",
            10: "Options:",
            11: "1: Instructions",
            12: "2: Play your turn",
            13: "3: Generate & start a new galaxy",
            14: "4: Join game in progress",
            15: "5: View a games score",
            16: "Q: Quit back to BBS",
            22: "Selection:",
        }
        for row in range(1, 24):
            self.assertEqual(expected.get(row, ""), c.row(row), "row %d\n%s" % (row, c.dump()))
        self.assertEqual(("green", True), (c.cell(2, 1).fg, c.cell(2, 1).bold))
        self.assertEqual(("red", True), (c.cell(2, 34).fg, c.cell(2, 34).bold))
        self.assertEqual(("blue", True), (c.cell(3, 1).fg, c.cell(3, 1).bold))
        user = folder.read("user.nd")
        self.assertEqual(50 * 132, len(user))
        self.assertEqual(b"Ann Caller          Vega Dominion       00/00/0000       0", user[:58])
        self.assertEqual(b"None" + b" " * 16, user[132:152])

    def test_caller_without_ansi_may_refuse(self):
        folder = self.folder()
        c = self.call(folder, answer_dsr=False)
        c.wait_text("This Door requires ANSI.SYS compatibility!", timeout=10)
        c.wait_text("Do you wish to turn it on (Y/N)")
        # Without ANSI the question cannot be placed: it follows the sentence.
        row, column = c.find("This Door requires ANSI.SYS compatibility!")
        self.assertEqual("This Door requires ANSI.SYS compatibility!Do you wish to turn it on (Y/N)", c.row(row),
                         c.dump())
        self.assertEqual("", c.row(row + 1), c.dump())
        c.type("n")
        c.wait_text("Returning you to the BBS.")
        self.assertEqual(0, c.wait_exit(timeout=10))
        self.assertFalse(folder.exists("user.nd"))

    def test_a_refusal_replaces_the_question_on_the_sysops_screen(self):
        # The caller's terminal takes the answer's line end and starts a new
        # line; the sysop's screen puts the words where the question stood.
        folder = self.folder()
        c = self.call(folder, answer_dsr=False, sysop=True)
        c.wait_text("Do you wish to turn it on (Y/N)", timeout=10)
        c.sysop.wait_text("Do you wish to turn it on (Y/N)")
        c.type("n")
        c.sysop.wait_text("Returning you to the BBS.")
        row, _ = c.sysop.find("Returning you to the BBS.")
        self.assertEqual("Returning you to the BBS.", c.sysop.row(row), c.sysop.dump())
        self.assertEqual("This Door requires ANSI.SYS compatibility!", c.sysop.row(row - 1), c.sysop.dump())
        self.assertEqual(0, c.wait_exit(timeout=10))

    def test_caller_without_ansi_may_turn_it_on(self):
        folder = self.folder()
        c = self.call(folder, answer_dsr=False)
        c.wait_text("Do you wish to turn it on (Y/N)", timeout=10)
        c.type("y")
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)

    def test_opening_screens_take_turns(self):
        for held, shown, left in (("2", "open2", "1"), ("1", "open1", "2"), ("5", "open1", "1")):
            with self.subTest(held=held):
                folder = self.folder()
                gf.write(folder.path, "open.fil", " %s \r\n" % held)
                c = self.call(folder)
                c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
                art = gf.read(folder.path, shown + ".ans")
                self.assertIn(art, c.raw.decode("cp437"))
                self.assertEqual(left, gf.read(folder.path, "open.fil").strip())
                c.stop()

    def test_hints_are_shown_on_request(self):
        folder = self.folder()
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("y")
        first = gf.read(folder.path, "hints.txt").split("\r\n")[0].strip()
        c.wait_text(first[:40])

    def test_full_registry(self):
        folder = self.folder()
        record = lambda name: (name.ljust(20) + "Empire".ljust(20) + "00/00/0000" + "       0" +
                               "  0 0" * 9 + "   0   0" + " " * 20 + " ")
        with open(folder.file("user.nd"), "wb") as f:
            f.write("".join(record("Caller %d" % n) for n in range(50)).encode())
        gf.write(folder.path, "games.nd", " 0 \r\n")
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        c.wait_text("This game is full, ask your Sysop to start another.")
        # The message takes the hints question's row whole.
        self.assertEqual("This game is full, ask your Sysop to start another.", c.row(22).strip())
        c.type("\r")
        self.assertEqual(0, c.wait_exit(timeout=8))


class MenuTest(LobbyTest):
    def test_refusals(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        for key, message in (("2", "You are not involved in any games at this time."),
                             ("4", "No games need additional players at this time."),
                             ("5", "No games created yet.")):
            c.type(key)
            self.wait_row(c, 20, message)
            self.assertEqual("Press (ENTER) to Continue", c.row(23).strip())
            c.type("\r")
            self.wait_row(c, 20, "")
        c.type("x7")  # ignored without a word
        c.settle(0.3)
        self.assertEqual("", c.row(20))
        c.type("q")
        self.assertEqual(0, c.wait_exit(timeout=8))
        self.assertIsNotNone(c.find("Thank you for using Nova Drift"))

    def games(self, folder, entries, caller_slots):
        """Games from `entries` (status, joined, player count), each a
        two-player game last played long ago; Ann Caller holds the slots
        `caller_slots` ((game, player) pairs)."""
        for n, (_, joined, _) in enumerate(entries, 1):
            players = [("Vega Dominion", 1), ("Orion League" if joined > 1 else "None", 1 if joined > 1 else 0)]
            gf.write_game(folder.path, n, gf.header_text(2, 100, 3, 100, 3, 1, 250, "01-01-2000", players),
                          [], {}, 3, 2, 100)
        gf.write(folder.path, "games.nd", gf.games_text(entries))
        gf.write_callers(folder.path, [("Ann Caller", "Vega Dominion", caller_slots)])

    def test_the_games_limits(self):
        """The later check wins: the sysop's limit over "no open game", nine
        games over the sysop's limit."""
        cases = ((1, 1, "4", "You are in the maximum # allowed by your SYSOP."),
                 (1, 1, "3", "You are in the maximum # allowed by your SYSOP."),
                 (12, 9, "3", "You are already involved in 9 games."),
                 (12, 9, "4", "You are already involved in 9 games."))
        for limit, count, key, message in cases:
            with self.subTest(limit=limit, games=count, key=key):
                folder = self.folder(games_per_caller=limit)
                self.games(folder, [(1, 2, 2)] * count, [(g, 1) for g in range(1, count + 1)])
                c = self.arrive(folder)
                c.type(key)
                self.wait_row(c, 20, message)
                c.type("\r")
                self.wait_row(c, 20, "")
                self.assertEqual("Selection:", c.row(22))
                c.stop()

    def test_play_refusals(self):
        folder = self.folder()
        self.games(folder, [(1, 2, 2), (1, 2, 2)], [(1, 1)])
        c = self.arrive(folder)
        self.assertEqual("You may play games:  1", c.row(8))
        self.refused_pick(c, 2, "You are not involved in that game, please try again.")
        c.type("0\r")
        self.wait_row(c, 22, "Selection:")
        # Node 2 holds game 1.
        gf.write(folder.path, "1.loc", " 1 \r\n 2 \r\n")
        with open(folder.file("1.loc"), "rb") as held:
            fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
            self.refused_pick(c, 1, "That game is currently in use by node 2, please select another option.")
        self.assertEqual(" 1 \r\n 2 \r\n", gf.read(folder.path, "1.loc"))

    def test_the_lowest_open_game_is_the_one_to_join(self):
        """The caller is in game 1, the lowest that needs players: game 2
        needs players too, but key 4 offers only game 1."""
        folder = self.folder()
        self.games(folder, [(0, 1, 2), (0, 1, 2)], [(1, 1)])
        c = self.arrive(folder)
        self.assertEqual("Game(s) needing more players:  1,  2", c.row(3))
        c.type("4")
        self.wait_row(c, 22, "You are already involved in that game!")
        c.type("\r")
        self.wait_row(c, 22, "Selection:")
        self.assertEqual("Nova Drift game status:", c.row(1))
        self.assertEqual(gf.games_text([(0, 1, 2), (0, 1, 2)]), gf.read(folder.path, "games.nd"))

    def test_instructions(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        c.type("1")
        first = [line for line in gf.read(folder.path, "player.ins").split("\r\n") if line.strip()][0].strip()
        c.wait_text(first[:40])
        c.wait_text("Press (ENTER) to Continue or (E) to Exit")
        c.type("e")
        c.wait_text("Press (ENTER) to Continue")
        c.type("\r")
        c.wait_text("Nova Drift game status:")


class PromptRowTest(LobbyTest):
    """Row 22 takes the prompts and the messages in turn: each leaves none of
    the text before it."""

    def test_messages_and_prompts_replace_row_22_whole(self):
        folder = self.folder()
        today = time.strftime("%m-%d-%Y")
        players = lambda turns: [("Vega Dominion", turns[0]), ("Orion League", turns[1])]
        # Game 1: the caller is a turn ahead and played today; game 2 is open to him.
        for n, turns in ((1, (3, 2)), (2, (2, 2))):
            gf.write_game(folder.path, n, gf.header_text(2, 100, 3, 100, 3, 1, 250, today, players(turns)),
                          [], {}, 3, 2, 100)
        gf.write(folder.path, "games.nd", gf.games_text([(1, 2, 2), (1, 2, 2)]))
        gf.write_callers(folder.path, [("Ann Caller", "Vega Dominion", [(1, 1), (2, 1)])])
        c = self.arrive(folder)
        c.wait_text("You may play games:  2")
        self.refused_pick(c, 1, "It is not your turn in that game yet, please select another option.")
        c.type("0\r")
        self.wait_row(c, 22, "Selection:")
        c.type("q")
        self.assertEqual(0, c.wait_exit(timeout=8))


class GalaxyTest(LobbyTest):
    def test_two_player_galaxy_is_generated_and_handed_to_the_turn(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        self.generate(c)
        c.wait_exit(timeout=15)
        self.assertTrue(folder.exists("nd2.ran"), c.dump())
        ran = folder.read("nd2.ran").decode()
        self.assertIn("args:" + folder.config + " --socket=", ran)
        self.assertIn("session:pid=", ran)
        self.assertIn(" 1 \r\n 1\r\n 1\r\n", ran)  # PLAYER1.ND: record 1, game 1, player 1
        self.assertRegex(ran, r"locks:pid=\d+;1=\d+")  # game 1's lock, held on through the start
        today = time.strftime("%m-%d-%Y")
        self.assertEqual(gf.header_text(2, 100, 3, 100, 1, 1, 250, today,
                                        [("Vega Dominion".ljust(20).rstrip(), 0), ("None", 0)]).replace(
                                            "Vega Dominion\r\n", "Vega Dominion       \r\n"),
                         gf.read(folder.path, "1.gax"))
        planets = gf.read(folder.path, "1.PLT")
        self.assertEqual(100 * 48, len(planets))
        for n in range(100):
            p = gf.parse_planet(planets[n * 48:(n + 1) * 48])
            self.assertTrue(1 <= p["x"] <= 100 and 1 <= p["y"] <= 100 and 1 <= p["z"] <= 100, p)
            self.assertTrue(1 <= p["tech"] <= 16 and 1 <= p["resources"] <= 20, p)
            self.assertEqual((1, 0, 0), (p["defenses"], p["owner"], p["bank"]), p)
            self.assertEqual(" 0" + "   0" + " " * 20, planets[n * 48 + 22:n * 48 + 48])
        self.assertEqual(" " * 76 * 6, gf.read(folder.path, "1.FLT"))
        self.assertEqual(" 0" * 200, gf.read(folder.path, "1.VIS"))
        self.assertEqual(gf.games_text([(0, 1, 2)]), gf.read(folder.path, "games.nd"))
        user = folder.read("user.nd").decode()
        self.assertEqual("  1 1  ", user[58:65])
        # The hand-off's files stay behind: the stand-in ended without the
        # lobby coming back, so nobody holds them now.
        self.assertEqual(" 1 \r\n 1 \r\n", gf.read(folder.path, "1.loc"))
        self.assertEqual(" 1 \r\n", gf.read(folder.path, "1.nod"))

    def test_second_caller_joins_and_the_game_is_full(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        self.generate(c)
        c.wait_exit(timeout=15)
        os.remove(folder.file("nd2.ran"))
        # The stand-in took no turn and holds nothing: the next caller on the
        # node arrives as any caller does, and the stale files go.
        c2 = self.call(folder)
        c2.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        self.assertFalse(folder.exists("1.nod") or folder.exists("1.loc") or folder.exists("PLAYER1.ND"))
        c2.type("n")
        c2.wait_text("Selection:", timeout=8)
        c2.type("q")
        c2.wait_exit(timeout=8)
        # Another caller arrives on the node.
        folder.drop("DOOR.SYS", door_sys_lines(name="Bob Second"))
        c3 = self.arrive(folder, "Orion League")
        self.assertEqual("Game(s) needing more players:  1", c3.row(3))
        c3.type("4")
        c3.wait_exit(timeout=15)
        self.assertIn(" 2 \r\n 1\r\n 2\r\n", folder.read("nd2.ran").decode())
        header = gf.read(folder.path, "1.gax").split("\r\n")
        self.assertEqual("Orion League", header[10].rstrip())
        self.assertEqual(gf.games_text([(1, 2, 2)]), gf.read(folder.path, "games.nd"))


class GenerationMessageTest(LobbyTest):
    """A generation that cannot end in the first turn says why, each message
    alone on its row and there until ENTER, the rest of the screen still in
    its place."""

    def test_a_table_filled_meanwhile_is_told_over_the_whole_dots_row(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        # 900 planets: the generating dots run to column 47, past the message.
        full = lambda: gf.write(folder.path, "games.nd", gf.games_text([(1, 2, 2)] * 10))
        self.generate(c, keys="2119", meanwhile=full)
        self.wait_row(c, 20, "No room for another galaxy, ask your Sysop.", timeout=15)
        self.assertEqual("Press (ENTER) to Continue", c.row(23).strip())
        c.type("\r")
        c.wait_text("Nova Drift game status:")
        self.wait_row(c, 22, "Selection:")
        self.assertEqual("", c.row(20))
        self.assertFalse(folder.exists("11.gax"))

    def test_a_turn_that_cannot_start_is_told_on_row_22(self):
        folder = self.folder()
        os.remove(os.path.join(folder.path, "bin", "nd2"))
        c = self.arrive(folder, "Vega Dominion")
        self.generate(c)
        message = "That game cannot be played now, please select another option."
        self.wait_row(c, 22, message, timeout=15)
        self.assertEqual("Generating:" + " " * 11 + "..", c.row(20))
        self.assertRegex(c.row(21), r"^Saving Galaxy:\s+\.+$")
        self.assertEqual("Press (ENTER) to Continue", c.row(23).strip())
        c.type("\r")
        c.wait_text("Nova Drift game status:")
        self.wait_row(c, 22, "Selection:")
        self.assertEqual("Games you are involved in: 1", c.row(5))
        self.assertIsNone(c.find(message))


class TypedMinusOneTest(LobbyTest):
    """-1 typed at a line prompt is an answer like any other; only a prompt
    left unanswered ends the lobby."""

    def test_an_empire_named_minus_one_is_enrolled(self):
        folder = self.folder()
        c = self.arrive(folder, "-1")
        self.assertEqual("Nova Drift game status:", c.row(1))
        self.assertEqual(b"Ann Caller          -1                  ", folder.read("user.nd")[:40])

    def test_a_target_of_minus_one_is_refused_and_asked_again(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        self.generate(c, refused="-1")
        c.wait_exit(timeout=15)
        self.assertTrue(folder.exists("nd2.ran"), c.dump())


class EmpireNameTest(LobbyTest):
    """An empire name the game files would take for a free player slot
    ("None", or blanks only) is asked for again."""

    def test_a_name_that_reads_as_no_player_is_asked_again(self):
        folder = self.folder()
        c = self.arrive(folder, empire="")
        for refused in ("None", "   ", " None "):
            with self.subTest(refused=refused):
                c.type(refused + "\r")
                c.settle(0.3)
                self.assertEqual("Enter the name of your Empire:", c.row(23), c.dump())
                self.assertIsNone(c.find("Selection:"), c.dump())
        c.type("Nonesuch Realm\r")
        c.wait_text("Selection:")
        self.assertEqual(b"Ann Caller          Nonesuch Realm      ", folder.read("user.nd")[:40])


class CallerNameTest(LobbyTest):
    """The registry knows a caller by the first 20 characters of the name;
    the drop file goes back to the BBS with the name as the BBS wrote it."""

    def test_the_drop_file_keeps_the_name_as_written(self):
        formats = (("DOOR.SYS", door_sys_lines, 10), ("CALLINFO.BBS", callinfo_lines, 1))
        for drop_name, lines, name_line in formats:
            for name in ("Bartholomew Quentin Fairfax", "Al Short"):
                with self.subTest(drop=drop_name, name=name):
                    folder = self.folder(drop_name=drop_name, drop_lines=lines(name=name))
                    c = self.arrive(folder, "Vega Dominion")
                    c.type("q")
                    self.assertEqual(0, c.wait_exit(timeout=8))
                    self.assertEqual(name, read_lines(folder.drop_path)[name_line - 1])
                    self.assertEqual(name[:20].ljust(20).encode(), folder.read("user.nd")[:20])
                    c.stop()


class ScoreTest(LobbyTest):
    """Four games, one for each way to win, written from the file layouts."""

    RICH = [gf.planet_record(10 + n, 20, 30, 12, 8, 15, 1, 30) for n in range(10)]  # worth 29 each
    POOR = [gf.planet_record(5, 5, 5, 5, -7, 3, 2, 0)]  # worth 6, credits 3 (defenses below 0 yield nothing)

    def write_games(self, folder):
        today = time.strftime("%m-%d-%Y")
        dreadnaughts = {(1, 2): gf.fleet_record(1, 1, 1, sensor=4, move=6, tech=10, ships=(3, 0, 0, 0, 0, 0, 2))}
        games = [
            # (victory type, target, turns, planets of player 1 then 2, fleets)
            (1, 250, (5, 5), self.RICH + self.POOR, dreadnaughts),
            (2, 5, (5, 5), self.RICH + self.POOR, {}),
            (3, 100, (5, 5), [r[:22] + gf.left(2, 2) + r[24:] for r in self.RICH] +
             [r[:22] + gf.left(1, 2) + r[24:] for r in self.POOR], {}),
            (4, 30, (30, 12), [r[:22] + gf.left(2, 2) + r[24:] for r in self.RICH] +
             [r[:22] + gf.left(1, 2) + r[24:] for r in self.POOR], {}),
        ]
        for n, (vtype, target, turns, planets, fleets) in enumerate(games, 1):
            header = gf.header_text(2, 100, 3, 100, 6, vtype, target, today,
                                    [("Vega Dominion", turns[0]), ("Orion League", turns[1])])
            gf.write_game(folder.path, n, header, planets, fleets, 3, 2, 100)
        gf.write(folder.path, "games.nd", gf.games_text([(1, 2, 2)] * 4))
        gf.write_callers(folder.path, [("Ann Caller", "Onlooker")])

    def line(self, name, turns, planets, tech, credits, worth):
        return (name.ljust(20) + "   " + gf.right(turns, 4) + " " * 9 + gf.right(planets, 4) + " " * 9 +
                gf.right(tech, 4) + " " * 9 + gf.right(credits, 4) + " " * 5 + gf.right(worth, 6)).rstrip()

    def view(self, c, game):
        c.type("5")
        c.wait_text("Enter game # to view score of: (1 - 4)")
        c.type("%d\r" % game)
        c.wait_text("Top Scores for Nova Drift")
        c.wait_text("Press (ENTER) to Continue")

    def test_each_victory_rule_names_its_winner(self):
        folder = self.folder()
        self.write_games(folder)
        c = self.arrive(folder)
        # Games an older door left won are finished as the lobby loads them;
        # the row names their winners, cut to keep to 80 columns.
        finished = "Finished Games: 1 (Vega Domi),  2 (Vega Domi),  3 (Orion Lea),  4 (Orion Lea)"
        self.assertEqual(finished, c.row(7))
        expected = [
            (311, 6, "Victory Points:  250", "Vega Dominion"),
            (290, 6, "# of Planets:  5", "Vega Dominion"),
            (6, 290, "Credits per Day: 100", "Orion League"),
            (6, 290, "Number of Turns: 30", "Orion League"),
        ]
        for game, (worth1, worth2, condition, winner) in enumerate(expected, 1):
            with self.subTest(game=game):
                self.view(c, game)
                rich_first = game <= 2
                turns = (30, 12) if game == 4 else (5, 5)
                p1 = (10, 12, 150) if rich_first else (1, 5, 3)
                p2 = (1, 5, 3) if rich_first else (10, 12, 150)
                self.assertIsNotNone(c.find("Game #: %d" % game), c.dump())
                self.assertIsNotNone(c.find(self.line("Vega Dominion", turns[0], *p1, worth1)), c.dump())
                self.assertIsNotNone(c.find(self.line("Orion League", turns[1], *p2, worth2)), c.dump())
                self.assertIsNotNone(c.find("Victory Condition - " + condition), c.dump())
                self.assertIsNotNone(c.find("Won by:" + winner), c.dump())
                c.type("\r")
                c.wait_text("Selection:")
                self.assertEqual(finished, c.row(7))
        # A game with a winner is finished.
        self.assertEqual(gf.games_text([(2, 2, 2)] * 4), gf.read(folder.path, "games.nd"))
        self.assertTrue(folder.exists("4.scr"))


class ReturnTest(LobbyTest):
    def enrolled(self):
        """A folder whose caller has enrolled and gone."""
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        c.type("q")
        c.wait_exit(timeout=8)
        return folder

    def handed_back(self, folder, locks, lock_name="%d.loc"):
        """nd1 started as the turn program starts it: in its own place, the
        session in the environment stamped with the process id they share,
        and the game locks `locks` ({game: node}) held on descriptors 50,
        51, ... (clear of the caller's socket) through the start; those of
        node 1 are handed on."""
        now = time.localtime()
        carried = ("start=%d;adjust=0;print=0;page=0;alarm=0;display=-1;ansi=-1;colour=-1;level=30;next=32" %
                   (now.tm_hour * 60 + now.tm_min))
        script, handed = "", ""
        for fd, (game, node) in enumerate(sorted(locks.items()), 50):
            gf.write(folder.path, lock_name % game, " %d \r\n %d \r\n" % (game, node))
            script += "exec %d<>%s; flock -n %d || exit 9; " % (fd, lock_name % game, fd)
            if node == 1:
                handed += ";%d=%d" % (game, fd)
        script += 'NOVADRIFT_SESSION="pid=$$;$CARRIED" NOVADRIFT_LOCKS="pid=$$%s" exec "$0" "$@"' % handed
        # A terminal that never answers: a question would cost 4 s and show.
        c = Caller(["/bin/bash", "-c", script, folder.nd1, folder.config], cwd=folder.path,
                   env={"CARRIED": carried}, answer_dsr=False)
        self.addCleanup(c.stop)
        return c

    def test_return_from_a_turn_goes_straight_to_the_status_screen(self):
        folder = self.enrolled()
        gf.write(folder.path, "1.nod", " 2 \r\n")
        gf.write(folder.path, "3.nod", " 4 \r\n")  # node 3 is playing game 4
        c = self.handed_back(folder, {2: 1, 4: 3})
        c.wait_text("Selection:", timeout=8)
        self.assertNotIn(b"Hints", c.raw)
        self.assertNotIn(b"\x1b[6n", c.raw)
        self.assertNotIn(gf.read(folder.path, "open2.ans").encode("cp437"), c.raw)
        self.assertFalse(folder.exists("1.nod"))
        self.assertFalse(folder.exists("2.loc"))
        self.assertTrue(folder.exists("3.nod"))
        self.assertTrue(folder.exists("4.loc"))

    def test_a_return_finds_its_files_in_any_case(self):
        """The marker, the lock and the registry spelled otherwise on disk:
        still a return, and the marker and the lock go."""
        folder = self.enrolled()
        os.rename(os.path.join(folder.path, "user.nd"), os.path.join(folder.path, "USER.ND"))
        gf.write(folder.path, "1.NOD", " 2 \r\n")
        c = self.handed_back(folder, {2: 1}, lock_name="%d.LOC")
        c.wait_text("Selection:", timeout=8)
        self.assertNotIn(b"Hints", c.raw)
        self.assertIn("Vega Dominion", gf.read(folder.path, "USER.ND"))
        left = {name.lower() for name in os.listdir(folder.path)}
        self.assertNotIn("1.nod", left)
        self.assertNotIn("2.loc", left)

    def test_a_marker_whose_turn_is_gone_is_no_return(self):
        """Left by a node killed in a turn, or empty after a crash: the next
        caller arrives as any caller does, and only the stale files go."""
        for marker, lock in ((" 2 \r\n", " 2 \r\n 1 \r\n"), ("", ""), (" 2 \r\n", None)):
            with self.subTest(marker=marker, lock=lock):
                folder = self.enrolled()
                gf.write(folder.path, "1.nod", marker)
                if lock is not None:
                    gf.write(folder.path, "2.loc", lock)
                c = self.call(folder)
                c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
                self.assertFalse(folder.exists("1.nod"))
                self.assertFalse(folder.exists("2.loc"))
                c.stop()

    def test_a_marker_naming_another_nodes_game_leaves_its_lock(self):
        """Node 1's stale marker names game 2, which node 2 plays now: the
        marker goes, node 2's lock stays."""
        folder = self.enrolled()
        gf.write(folder.path, "1.nod", " 2 \r\n")
        c = self.handed_back(folder, {2: 2})
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        self.assertFalse(folder.exists("1.nod"))
        self.assertEqual(" 2 \r\n 2 \r\n", gf.read(folder.path, "2.loc"))


class TitleAndTextScreensTest(LobbyTest):
    def test_the_title_screen_is_on_black_throughout(self):
        # A terminal whose own background is not black shows every cell the
        # picture leaves alone in that colour, unless the picture clears to
        # black itself.
        for shown in ("1", "2"):
            with self.subTest(screen=shown):
                folder = self.folder()
                gf.write(folder.path, "open.fil", shown + "\r\n")
                c = self.call(folder)
                c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
                c.settle()
                terminal = Renderer()
                terminal.feed(bytes(c.raw))
                self.assertIn(gf.read(folder.path, "open%s.ans" % shown), c.raw.decode("cp437"))
                rows = terminal.cells()[:23]
                default = [(r + 1, x + 1) for r, row in enumerate(rows) for x, cell in enumerate(row)
                           if cell.bg == "default"]
                self.assertEqual([], default[:10])
                c.stop()

    def text_screens(self, utf8):
        """The hints, and the first two pages of the player's guide, as the
        caller's terminal shows them, with or without --utf8."""
        folder = self.folder()
        argv = [folder.nd1, folder.config] + (["--utf8"] if utf8 else [])
        c = Caller(argv, cwd=folder.path)
        c.encoding = "utf-8" if utf8 else "cp437"
        self.addCleanup(c.stop)
        screens = []

        def take(waited_for):
            c.wait_text(waited_for, timeout=8)
            c.settle()
            screens.append(list(c.screen.display))

        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("y")
        take("Press (ENTER) to Continue")
        c.type("\r")
        c.wait_text("Enter the name of your Empire:")
        c.type("Vega Dominion\r")
        c.wait_text("Selection:")
        c.type("1")
        take("to Continue or (E) to Exit")
        first_row = c.row(1)
        c.type("\r")
        c.wait_for(lambda: c.row(1) != first_row, what="the next page")
        take("to Continue or (E) to Exit")
        return screens

    def first_turn_hints(self, utf8):
        """The hints of a first turn (nd2), as the caller's terminal shows
        them, with or without --utf8."""
        folder = DoorFolder(seed=True)
        self.addCleanup(folder.cleanup)
        c = Caller([ND1, folder.config] + (["--utf8"] if utf8 else []), cwd=folder.path)
        c.encoding = "utf-8" if utf8 else "cp437"
        line = fp.Line(folder, self, caller=c, encoding=c.encoding)
        fp.arrive(folder, self, "Vega Dominion", line=line)
        fp.create_galaxy(line)
        line.wait("HINTS FOR YOUR FIRST GAME", timeout=20)
        line.wait(fp.PAUSE)
        c.settle()
        return [list(c.screen.display)]

    def test_text_screens_stand_where_they_stand_without_utf8(self):
        plain = self.text_screens(utf8=False) + self.first_turn_hints(utf8=False)
        utf8 = self.text_screens(utf8=True) + self.first_turn_hints(utf8=True)
        with open(os.path.join(DATA, "hints.txt"), encoding="cp437") as f:
            hints_first = f.readline().rstrip()
        self.assertEqual(hints_first[:40], plain[0][0].rstrip()[:40], "\n".join(plain[0]))
        for n, (a, b) in enumerate(zip(plain, utf8)):
            self.assertEqual(a, b, "screen %d\n%s\n----\n%s" % (n, "\n".join(a), "\n".join(b)))


class DamagedFilesTest(LobbyTest):
    """Damaged shared files are errors the caller is told of and the sysop
    finds in HATCH.ERR, never a fresh start over the games they held."""

    TRAPPED = "The door met an error and logged it; back to the BBS."

    def two_games(self, folder):
        """Games 1 and 2, both open to Ann Caller today."""
        players = [("Vega Dominion", 2), ("Orion League", 2)]
        for n in (1, 2):
            gf.write_game(folder.path, n, gf.header_text(2, 100, 3, 100, 3, 1, 250, "01-01-2000", players),
                          [], {}, 3, 2, 100)
        gf.write(folder.path, "games.nd", gf.games_text([(1, 2, 2), (1, 2, 2)]))
        gf.write_callers(folder.path, [("Ann Caller", "Vega Dominion", [(1, 1), (2, 1)])])

    GAME_FILES = ("user.nd", "games.nd", "1.gax", "1.PLT", "1.FLT", "1.VIS", "2.gax", "2.PLT", "2.FLT", "2.VIS")

    def snapshot(self, folder):
        """The registries and the games' files, and which exist."""
        return {name: folder.read(name) if os.path.isfile(folder.file(name)) else folder.exists(name)
                for name in self.GAME_FILES}

    def trapped(self, folder, error):
        """The caller arrives and the door ends on the damaged file."""
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        c.wait_text(self.TRAPPED)
        c.wait_exit(timeout=8)
        self.assertIn("ERROR #%s " % gf.right(error, 4), gf.read(folder.path, "HATCH.ERR"))
        return c

    def test_a_damaged_games_file_ends_the_call_and_changes_nothing(self):
        cases = (("garbage", "many games\r\n", 63), ("empty", "", 62), ("cut", " 2 \r\n 1 \r\n 2 \r\n", 62),
                 ("NUL-filled", "\0" * 30, 63), ("a folder", None, None))
        for what, games, error in cases:
            with self.subTest(what):
                folder = self.folder()
                self.two_games(folder)
                if games is None:
                    os.remove(folder.file("games.nd"))
                    os.mkdir(folder.file("games.nd"))
                else:
                    gf.write(folder.path, "games.nd", games)
                before = self.snapshot(folder)
                c = self.call(folder)
                c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
                c.type("n")
                c.wait_text(self.TRAPPED)
                c.wait_exit(timeout=8)
                logged = gf.read(folder.path, "HATCH.ERR")
                self.assertIn("Hatchway: ERROR #" + ("" if error is None else gf.right(error, 4) + "  in Line 2113"),
                              logged)
                self.assertEqual(before, self.snapshot(folder))

    def test_an_empty_caller_file_is_no_fresh_registry(self):
        folder = self.folder()
        self.two_games(folder)
        gf.write(folder.path, "user.nd", "")
        self.trapped(folder, 62)
        self.assertEqual(b"", folder.read("user.nd"))

    def test_a_damaged_game_is_listed_unreadable_and_the_other_plays(self):
        folder = self.folder()
        self.two_games(folder)
        gf.write(folder.path, "1.gax", " 2 \r\n 100 \r\n")  # cut short
        c = self.arrive(folder)
        self.assertEqual("Games you are involved in: 1, 2", c.row(5))
        self.assertEqual("You may play games:  2", c.row(8))
        self.assertEqual("Unreadable, ask your Sysop: 1", c.row(9))
        self.assertIn("ERROR #  62  in Line 2116", gf.read(folder.path, "HATCH.ERR"))
        self.refused_pick(c, 1, "That game's files are damaged, ask your Sysop.")
        c.type("2\r")
        c.wait_exit(timeout=8)
        self.assertIn("args:", gf.read(folder.path, "nd2.ran"))

    def logged_lines(self, folder):
        return [line for line in gf.read(folder.path, "HATCH.ERR").split("\r\n") if line]

    def back_from_score_prompt(self, c):
        """Key 5 and 0: the status screen is drawn again."""
        c.type("5")
        self.wait_row(c, 22, "Enter game # to view score of: (1 - 2)")
        c.type("0\r")
        self.wait_row(c, 22, "Selection:")

    def test_an_unreadable_game_is_logged_once_however_often_the_screen_is_drawn(self):
        def cut_header(folder):
            gf.write(folder.path, "1.gax", " 2 \r\n 100 \r\n")

        def no_header(folder):
            os.remove(folder.file("1.gax"))

        def slot_past_the_players(folder):
            gf.write_callers(folder.path, [("Ann Caller", "Vega Dominion", [(1, 3), (2, 1)])])

        cases = (("a cut header", cut_header, 62), ("no header", no_header, 53),
                 ("a slot past the players", slot_past_the_players, 63))
        for what, damage, error in cases:
            with self.subTest(what):
                folder = self.folder()
                self.two_games(folder)
                damage(folder)
                c = self.arrive(folder)
                for _ in range(3):
                    self.back_from_score_prompt(c)
                self.assertEqual("Unreadable, ask your Sysop: 1", c.row(9))
                self.assertEqual("You may play games:  2", c.row(8))
                logged = self.logged_lines(folder)
                self.assertEqual(1, len(logged), logged)
                self.assertIn("ERROR #%s  in Line 2116" % gf.right(error, 4), logged[0])
                c.type("q")
                self.assertEqual(0, c.wait_exit(timeout=8))

    def test_the_score_of_an_unreadable_game_is_refused_and_the_call_goes_on(self):
        def cut_header(folder):
            gf.write(folder.path, "1.gax", " 2 \r\n 100 \r\n")

        def no_planets(folder):
            os.remove(folder.file("1.PLT"))

        def no_fleets(folder):
            os.remove(folder.file("1.FLT"))

        def cut_planets(folder):
            gf.write(folder.path, "1.PLT", gf.read(folder.path, "1.PLT")[:50 * 48])

        def damaged_fleet(folder):
            fleets = gf.read(folder.path, "1.FLT")
            gf.write(folder.path, "1.FLT", fleets[:76] + "fleet" * 15 + " " + fleets[152:])

        # The status screen reads only the header: a game whose other files
        # are damaged is first found out by its score.
        cases = (("a cut header", cut_header, "ERROR #  62  in Line 2116"),
                 ("no planet file", no_planets, "ERROR #  53  in Line 2600"),
                 ("no fleet file", no_fleets, "ERROR #  53  in Line 2600"),
                 ("a cut planet file", cut_planets, "ERROR #  62  in Line 2600"),
                 ("a damaged fleet record", damaged_fleet, "ERROR #  63  in Line 2600"))
        for what, damage, line in cases:
            with self.subTest(what):
                folder = self.folder()
                self.two_games(folder)
                damage(folder)
                c = self.arrive(folder)
                for _ in range(2):
                    c.type("5")
                    self.wait_row(c, 22, "Enter game # to view score of: (1 - 2)")
                    c.type("1\r")
                    self.wait_row(c, 22, "That game's files are damaged, ask your Sysop.")
                    c.type("\r")
                    self.wait_row(c, 22, "Selection:")
                self.assertEqual("Nova Drift game status:", c.row(1))
                self.assertEqual("Q: Quit back to BBS", c.row(16))
                self.assertFalse(folder.exists("1.scr"))
                logged = self.logged_lines(folder)
                self.assertEqual(1, len(logged), logged)
                self.assertIn(line, logged[0])
                c.type("q")
                self.assertEqual(0, c.wait_exit(timeout=8))

    def open_games(self, folder, count):
        """Games 1..`count`, each with Orion League in slot 1 and slot 2
        free; Ann Caller (Vega Dominion) is in none."""
        players = [("Orion League", 1), ("None", 0)]
        for n in range(1, count + 1):
            gf.write_game(folder.path, n, gf.header_text(2, 100, 3, 100, 1, 1, 250, "01-01-2000", players),
                          [], {}, 3, 2, 100)
        gf.write(folder.path, "games.nd", gf.games_text([(0, 1, 2)] * count))
        gf.write_callers(folder.path, [("Ann Caller", "Vega Dominion", [])])

    def test_a_join_passes_a_damaged_game_by(self):
        """Key 4 with the lowest open game damaged: the caller is told, the
        sysop finds it logged once a call, and the next open game is joined,
        or the caller hears that none needs players and goes on."""
        def cut_header(folder):
            gf.write(folder.path, "1.gax", " 2 \r\n 100 \r\n")

        def no_header(folder):
            os.remove(folder.file("1.gax"))

        damaged = "That game's files are damaged, ask your Sysop."
        cases = (("a cut header, a second open game", cut_header, 62, 2),
                 ("no header, a second open game", no_header, 53, 2),
                 ("a cut header, no other game", cut_header, 62, 1))
        for what, damage, error, count in cases:
            with self.subTest(what):
                folder = self.folder()
                self.open_games(folder, count)
                damage(folder)
                c = self.arrive(folder)
                if count == 2:
                    c.type("4")
                    self.wait_row(c, 22, damaged)
                    c.type("\r")
                    c.wait_exit(timeout=15)
                    ran = gf.read(folder.path, "nd2.ran")
                    self.assertIn(" 1 \r\n 2\r\n 2\r\n", ran)  # PLAYER1.ND: record 1, game 2, player 2
                    self.assertRegex(ran, r"logged:pid=\d+;1=1\n")
                    self.assertEqual("Vega Dominion", gf.read(folder.path, "2.gax").split("\r\n")[10].rstrip())
                    self.assertEqual(gf.games_text([(0, 1, 2), (1, 2, 2)]), gf.read(folder.path, "games.nd"))
                else:
                    before = self.snapshot(folder)
                    for _ in range(2):
                        c.type("4")
                        self.wait_row(c, 22, damaged)
                        c.type("\r")
                        self.wait_row(c, 22, "No games need additional players at this time.")
                        c.type("\r")
                        self.wait_row(c, 22, "Selection:")
                    self.assertEqual("Nova Drift game status:", c.row(1))
                    self.assertEqual(before, self.snapshot(folder))
                    self.assertFalse(folder.exists("1.loc"))  # the refused game is not left held
                    c.type("q")
                    self.assertEqual(0, c.wait_exit(timeout=8))
                logged = self.logged_lines(folder)
                self.assertEqual(1, len(logged), logged)
                self.assertIn("ERROR #%s  in Line 2502" % gf.right(error, 4), logged[0])

    def test_files_left_under_the_new_games_number_stop_the_generation_before_it_starts(self):
        """A file of game 2 that the registry does not know: key 3 says so
        before the configuration screen, the sysop finds it logged once a
        call, and the call goes on; once the file is gone, key 3 goes on to
        the configuration screen."""
        for name in ("2.PLT", "2.gax"):
            with self.subTest(name):
                folder = self.folder()
                self.open_games(folder, 1)
                gf.write(folder.path, name, "left behind")
                before = self.snapshot(folder)
                c = self.arrive(folder)
                for _ in range(2):
                    c.type("3")
                    self.wait_row(c, 20, "A new galaxy cannot be started now, ask your Sysop.")
                    self.assertEqual("Press (ENTER) to Continue", c.row(23).strip())
                    self.assertIsNone(c.find("Galaxy Configuration"))
                    c.type("\r")
                    self.wait_row(c, 20, "")
                    self.wait_row(c, 22, "Selection:")
                self.assertEqual("Nova Drift game status:", c.row(1))
                self.assertEqual(before, self.snapshot(folder))
                logged = self.logged_lines(folder)
                self.assertEqual(1, len(logged), logged)
                self.assertIn("ERROR #  58  in Line 2401", logged[0])
                os.remove(folder.file(name))
                c.type("3")
                c.wait_text("Nova Drift Galaxy Configuration")

    def test_an_empty_opening_counter_starts_again(self):
        folder = self.folder()
        gf.write(folder.path, "open.fil", "")
        c = self.arrive(folder, "Vega Dominion")
        self.assertEqual(" 2 \r\n", gf.read(folder.path, "open.fil"))
        c.type("q")
        self.assertEqual(0, c.wait_exit(timeout=8))

    def test_a_configuration_without_the_games_limit_plays_with_nine(self):
        folder = self.folder()
        with open(folder.config, "rb") as f:
            lines = f.read().split(b"\r\n")
        with open(folder.config, "wb") as f:
            f.write(b"\r\n".join(lines[:4]) + b"\r\n")
        c = self.arrive(folder, "Vega Dominion")
        self.assertEqual("Number of games you can play in: 9 (Sysop Controlled)", c.row(2))
        self.assertIn("ERROR #  62  in Line 2104", gf.read(folder.path, "HATCH.ERR"))
        c.type("q")
        self.assertEqual(0, c.wait_exit(timeout=8))

    def test_a_trap_that_cannot_log_says_so_on_standard_error(self):
        folder = self.folder()
        self.two_games(folder)
        gf.write(folder.path, "games.nd", "damaged\r\n")
        os.mkdir(folder.file("HATCH.ERR"))  # the log cannot be opened
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        c.wait_text(self.TRAPPED)
        c.wait_exit(timeout=8)
        self.assertIn(b"HATCH.ERR could not be written: Hatchway: ERROR #  63 ", c.proc.stderr.read())


class HangUpTest(LobbyTest):
    def test_a_hang_up_or_end_request_signalled_at_the_lobby_ends_the_call(self):
        """As when the line drops: the door ends itself (not killed by the
        signal), the node's status and socket are gone."""
        cases = [(signal.SIGHUP, False), (signal.SIGTERM, False), (signal.SIGINT, False), (signal.SIGHUP, True)]
        for number, hangup_ignored in cases:
            with self.subTest(signal=number.name, hangup_ignored=hangup_ignored):
                folder = self.folder()
                c = self.arrive(folder, "Vega Dominion", hangup_ignored=hangup_ignored)
                self.assertTrue(folder.exists("node1.who"))
                c.proc.send_signal(number)
                self.assertEqual(0, c.wait_exit(timeout=8))
                self.assertFalse(folder.exists("node1.who"))
                self.assertFalse(folder.exists("node1.sock"))


class LocalTest(unittest.TestCase):
    def test_local_game_runs_without_a_configuration_file(self):
        folder = DoorFolder(seed=True)
        self.addCleanup(folder.cleanup)
        t = LocalSession([ND1, "LOCAL"], cwd=folder.path)
        self.addCleanup(t.stop)
        t.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        t.type("n")
        t.wait_text("Enter the name of your Empire:")
        t.type("Sysop Realm\r")
        t.wait_text("Number of games you can play in: 9 (Sysop Controlled)")
        t.type("q")
        self.assertEqual(0, t.wait_exit(timeout=8))


if __name__ == "__main__":
    unittest.main()
