"""The turn program, nd2, as a caller meets it: handed over by the lobby,
played over the line, the screen read by pyte, and the lobby again after."""

import os
import signal
import time
import unittest

from caller import Caller, ignoring_hangup, program
from door_folder import DoorFolder, door_sys_lines
import galaxy_fixture as gf

ND1 = program("nd1")


def home(x=10, y=20, z=30, tech=10, defenses=1, resources=20, bank=0):
    return gf.planet_record(x, y, z, tech, defenses, resources, 1, bank)


class TurnTest(unittest.TestCase):
    def folder(self):
        folder = DoorFolder(seed=True)
        self.addCleanup(folder.cleanup)
        return folder

    def call(self, folder, config=None, hangup_ignored=False, switches=(), **kwargs):
        """nd1 in the game folder; `config` names another node's
        configuration file, `switches` go after it. With `hangup_ignored`
        the BBS starts it with SIGHUP ignored."""
        argv = [ND1, config or folder.config] + list(switches)
        c = Caller(ignoring_hangup(argv) if hangup_ignored else argv, cwd=folder.path, **kwargs)
        self.addCleanup(c.stop)
        return c

    def game_in_progress(self, folder, planets, fleets=None, turns=1, day=1):
        """Game 1, two players, 100 planets, 3 fleets each; Ann Caller
        (record 1) plays slot 1 and played last on an earlier day."""
        header = gf.header_text(2, 100, 3, 100, day, 1, 9999, "01-01-2020",
                                [("Vega Dominion", turns), ("Orion League", turns)])
        gf.write_game(folder.path, 1, header, planets, fleets or {}, 3, 2, 100)
        gf.write(folder.path, "games.nd", gf.games_text([(1, 2, 2)]))
        gf.write_callers(folder.path, [("Ann Caller", "Vega Dominion", [(1, 1)]),
                                       ("Bob Second", "Orion League", [(1, 2)])])

    def choose_game(self, folder, config=None, **kwargs):
        """Into the lobby, then key 2 and game 1: the lobby hands over."""
        c = self.call(folder, config, **kwargs)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        c.wait_text("You may play games:  1")
        c.type("2")
        c.wait_text("Enter game # to play:")
        c.type("1\r")
        return c

    def start_turn(self, folder, config=None, **kwargs):
        """Into the lobby, then game 1: up to the operations menu or the
        colonization report, whichever the turn shows first."""
        c = self.choose_game(folder, config, **kwargs)
        c.wait_text("Colonization Report", timeout=10)
        return c

    def bank_seven_on_the_home_planet(self, c):
        """From the colonization report of a turn with nothing to settle:
        the home planet's bank set to 7, 13 credits left."""
        c.wait_text("No planets ready for Colonization.")
        c.type("\r")
        self.menu(c)
        c.type("1")
        c.wait_text("Credits Remaining.")
        c.type("y")
        c.wait_text("Planet #")
        c.type("1\r")
        c.wait_text("Do you wish to modify:")
        c.type("b")
        c.wait_text("Desired Bank:")
        c.type("7\r")
        c.wait_text("To perform this modification press Y")
        c.type("y")
        c.wait_text("13 Credits Remaining.")

    def assert_turn_kept(self, folder):
        """The bank of 7 and the turn are saved, and the game is free."""
        self.assertEqual(7, gf.parse_planet(gf.read(folder.path, "1.PLT")[:48])["bank"])
        header = gf.read(folder.path, "1.gax").split("\r\n")
        self.assertEqual(" 2 ", header[9])
        self.assertEqual(time.strftime("%m-%d-%Y"), header[7])
        for name in ("PLAYER1.ND", "1.loc", "1.nod"):
            self.assertFalse(folder.exists(name), name)

    def menu(self, c):
        c.wait_text("Nova Drift Operations Menu")
        c.settle(0.2)

    def end_turn(self, c):
        """Q, and Y to every warning, until the lobby is back."""
        c.type("q")
        answered = None
        while True:
            c.wait_for(lambda: c.find("Nova Drift game status:") is not None or
                       (c.find("Do you wish to END this turn anyway? (Y/N)") is not None and c.row(13) != answered),
                       timeout=10, what="a warning or the lobby")
            if c.find("Nova Drift game status:"):
                return
            answered = c.row(13)
            c.type("y")


class FirstTurnTest(TurnTest):
    def test_a_new_galaxy_s_first_turn_and_back_to_the_lobby(self):
        folder = self.folder()
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        c.wait_text("Enter the name of your Empire:")
        c.type("Vega Dominion\r")
        c.wait_text("Selection:")
        c.type("3")
        c.wait_text("Nova Drift Galaxy Configuration")
        for key in "2111":
            c.type(key)
            time.sleep(0.05)
        c.wait_text("Select the Victory Condition needed to Win the game (1-4):")
        c.type("1")
        c.wait_text("Enter")
        c.type("250\r")
        c.wait_text("Do you wish to change any of your selections (Y/N)")
        c.type("n")
        # The turn program: the first turn shows the hints, then the report.
        hint = gf.read(folder.path, "hints.txt").split("\r\n")[0].strip()
        c.wait_text(hint[:30], timeout=15)
        c.wait_text("Press (ENTER) to Continue")
        c.type("\r")
        c.wait_text("Colonization Report")
        c.wait_text("No planets ready for Colonization.")
        c.type("\r")
        self.menu(c)
        box = [c.row(r).strip() for r in range(4, 10)]
        self.assertEqual("╔" + "═" * 53 + "╗", box[0])
        self.assertEqual("║  1 : Modify a planet's Resources/Tech/Defenses/Bank ║", box[1])
        self.assertEqual("║  Q : Quit this galaxy and Return to Main Menu       ║", box[4])
        self.assertEqual("╚" + "═" * 53 + "╝", box[5])
        self.assertEqual("Recommendation.....#1", c.row(11).strip())
        c.type("q")
        c.wait_text("You have not reviewed the status of your colonized worlds.")
        c.type("y")
        c.wait_text("You have not built any new fleets.")
        c.type("y")
        c.wait_text("You have not performed any fleet operations.")
        c.type("y")
        c.wait_text("Nova Drift game status:", timeout=15)
        c.wait_text("Selection:")
        self.assertNotIn(b"Hints file", c.raw[c.raw.rfind(b"Saving your Data Files"):])
        # The files after the turn.
        header = gf.read(folder.path, "1.gax").split("\r\n")
        self.assertEqual(" 1 ", header[9])          # turnsPlayed of player 1
        self.assertEqual(time.strftime("%m-%d-%Y"), header[7])
        planets = gf.read(folder.path, "1.PLT")
        owned = [gf.parse_planet(planets[n * 48:(n + 1) * 48]) for n in range(100)]
        mine = [n + 1 for n, p in enumerate(owned) if p["owner"] == 1]
        self.assertEqual(1, len(mine))
        p = owned[mine[0] - 1]
        self.assertEqual((10, 20, 1), (p["tech"], p["resources"], p["defenses"]))
        self.assertEqual(" 2", gf.read(folder.path, "1.VIS")[(mine[0] - 1) * 2:mine[0] * 2])
        for name in ("PLAYER1.ND", "1.loc", "1.nod"):
            self.assertFalse(folder.exists(name), name)
        # The caller is still within the time the BBS gave: the lobby goes on.
        c.type("q")
        self.assertEqual(0, c.wait_exit(timeout=8))


class DevelopAndBuildTest(TurnTest):
    def test_develop_a_planet_then_build_and_launch_a_fleet(self):
        folder = self.folder()
        self.game_in_progress(folder, [home(bank=0)])
        c = self.start_turn(folder)
        c.wait_text("No planets ready for Colonization.")
        c.type("\r")
        self.menu(c)
        # 20 credits: raise the defenses from 1 to 5 (4 credits).
        c.type("1")
        c.wait_text("Colonized Planets:")
        c.wait_text("Credits Remaining.")
        self.assertIn("20 Credits Remaining.", c.row(21))
        c.type("y")
        c.wait_text("Planet #")
        c.type("1\r")
        c.wait_text("Do you wish to modify:")
        c.type("d")
        c.wait_text("Desired Defenses:")
        c.type("5\r")
        c.wait_text("Modification Costs: 4.")
        c.type("y")
        c.wait_text("16 Credits Remaining.")
        c.type("n")
        self.menu(c)
        self.assertEqual("Recommendation.....#2", c.row(11).strip())
        # Build a fleet: one explorer (2) and one scout (3) from planet 1.
        c.type("2")
        c.wait_text("Fleet Construction:")
        for quantity in ("1", "1", "", "", "", "", ""):
            c.wait_text("How many")
            before = len(c.raw)
            c.type(quantity + "\r")
            c.wait_for(lambda: len(c.raw) > before, what="the next type")
            c.settle(0.1)
        c.wait_text("Is this order correct? (Y/N)")
        c.type("y")
        c.wait_text("Launch from:")
        c.type("1\r")
        c.wait_text("Do you wish to build another Fleet? (Y/N)")
        c.type("n")
        self.menu(c)
        self.end_turn(c)
        planet = gf.parse_planet(gf.read(folder.path, "1.PLT")[:48])
        self.assertEqual(5, planet["defenses"])
        fleets = gf.read(folder.path, "1.FLT")
        first = fleets[:76]
        self.assertEqual(gf.right(10, 4) + gf.right(20, 4) + gf.right(30, 4), first[:12])
        self.assertEqual((gf.right(1, 4), gf.right(1, 4)), (first[28:32], first[32:36]))  # ships 0 and 1
        self.assertNotEqual("   0", first[12:16])  # a sensor: the slot holds a fleet
        header = gf.read(folder.path, "1.gax").split("\r\n")
        self.assertEqual(" 2 ", header[9])
        self.assertEqual(" 2 ", header[4])  # the new day begins with this turn


class ColonizeTest(TurnTest):
    def test_a_colony_fleet_at_its_planet_settles_it(self):
        folder = self.folder()
        target = gf.planet_record(40, 41, 42, 7, 0, 9, 0, 3)
        colony = gf.fleet_record(40, 41, 42, sensor=12, move=8, destination=2, tech=10, ships=(0, 0, 0, 0, 1, 0, 0))
        # Day 2 and the first turn played: no growth to raise the planet's defenses.
        self.game_in_progress(folder, [home(), target], {(1, 1): colony}, turns=1, day=2)
        c = self.start_turn(folder)
        c.wait_text("Fleet #  1 Reports:   2 Tech= 7, Def= 0, Res= 9")
        c.wait_text("Do you wish to colonize? (Y/N)")
        c.type("y")
        c.wait_text("Colonized Planets:")
        c.wait_text("Credits Remaining.")
        c.type("n")
        self.menu(c)
        self.end_turn(c)
        planet = gf.parse_planet(gf.read(folder.path, "1.PLT")[48:96])
        self.assertEqual((1, 7, 0, 9, 3), (planet["owner"], planet["tech"], planet["defenses"],
                                           planet["resources"], planet["bank"]))
        # Its only ship settled: the fleet's slot is free again.
        self.assertEqual("   0", gf.read(folder.path, "1.FLT")[12:16])


# The sysop's shortest idle setting: a question gives up after 30 seconds,
# a stop that asks nothing after 40 (3 and 4 minutes by default).
SHORT_IDLE = "--idle=30"


class TimeOutTest(TurnTest):
    def test_a_one_key_question_left_unanswered_saves_and_returns(self):
        folder = self.folder()
        self.game_in_progress(folder, [home()])
        c = self.start_turn(folder, switches=[SHORT_IDLE])
        self.bank_seven_on_the_home_planet(c)
        # Nobody answers "Do you wish to modify any of your planets?". The
        # turn program took the setting from the lobby: with the default it
        # would still be waiting.
        c.wait_text("Nova Drift game status:", timeout=90)
        self.assertEqual(7, gf.parse_planet(gf.read(folder.path, "1.PLT")[:48])["bank"])
        self.assertEqual(" 2 ", gf.read(folder.path, "1.gax").split("\r\n")[9])


class IdleStopTest(TurnTest):
    def test_a_caller_idle_at_a_stop_is_let_go_and_keeps_the_turn(self):
        """At "Press (ENTER)" the keyboard time-out ends the call, as the
        default's 4 minutes do, with the turn saved and the game let go."""
        folder = self.folder()
        self.game_in_progress(folder, [home()])
        c = self.start_turn(folder, switches=[SHORT_IDLE])
        c.wait_text("No planets ready for Colonization.")
        c.wait_text("Keyboard timeout after 0.67 minutes . . .", timeout=90)
        self.assertEqual(0, c.wait_exit(timeout=10))
        self.assertIsNotNone(c.find("Thank you for using Nova Drift"), c.dump())
        header = gf.read(folder.path, "1.gax").split("\r\n")
        self.assertEqual(" 2 ", header[9])
        self.assertEqual(time.strftime("%m-%d-%Y"), header[7])
        for name in ("PLAYER1.ND", "1.loc", "1.nod"):
            self.assertFalse(folder.exists(name), name)
        self.assertFalse(folder.exists("HATCH.ERR"))


class IdleRefusedTest(TurnTest):
    def test_a_bad_idle_value_is_logged_once_a_call_and_the_game_plays_on(self):
        """Too short, too long, not a number: the door plays with its own
        time-outs and the sysop finds the refusal in HATCH.ERR, written by
        the lobby alone although the turn program gets the same switch."""
        for value in ("10", "3601", "5m"):
            with self.subTest(value=value):
                folder = self.folder()
                self.game_in_progress(folder, [home()])
                c = self.start_turn(folder, switches=["--idle=" + value])
                c.wait_text("No planets ready for Colonization.")
                logged = [line for line in gf.read(folder.path, "HATCH.ERR").split("\r\n") if line]
                self.assertEqual(1, len(logged), logged)
                self.assertIn("ERROR #  5  in Line 5 ", logged[0])
                c.stop()


class DamagedGameTest(TurnTest):
    """A game whose record files are damaged ends the turn before it starts:
    the caller is told, the sysop finds it in HATCH.ERR, and the files stay
    as they were, never saved back with planets or fleets lost."""

    def test_damaged_record_files_end_the_turn_and_stay_as_they_are(self):
        # The fleet file cut 24 bytes into fleet 2, before its tech: the
        # fleet would be saved back with its sensor and none of its ships.
        cases = (("planets cut", "1.PLT", lambda b: b[:len(b) // 2], 62),
                 ("fleets cut inside a record", "1.FLT", lambda b: b[:100], 62),
                 ("fleets NUL-filled", "1.FLT", lambda b: b"\0" * len(b), 63),
                 ("knowledge garbage", "1.VIS", lambda b: b"x" * len(b), 63),
                 ("fleets empty", "1.FLT", lambda b: b"", 62))
        fleets = {(1, 1): gf.fleet_record(10, 20, 30, 12, 6, 0, 10, (3, 0, 0, 0, 0, 0, 0)),
                  (1, 2): gf.fleet_record(40, 50, 60, 18, 4, 0, 10, (0, 2, 0, 0, 0, 0, 1))}
        for what, name, damage, error in cases:
            with self.subTest(what):
                folder = self.folder()
                self.game_in_progress(folder, [home()], fleets)
                damaged = damage(folder.read(name))
                with open(folder.file(name), "wb") as f:
                    f.write(damaged)
                before = {n: folder.read(n) for n in ("1.gax", "1.PLT", "1.FLT", "1.VIS", "games.nd", "user.nd")}
                c = self.choose_game(folder)
                c.wait_text("The door met an error and logged it; back to the BBS.", timeout=10)
                c.wait_exit(timeout=8)
                self.assertIsNone(c.find("Colonization Report"))
                self.assertIn("ERROR #%s " % gf.right(error, 4), gf.read(folder.path, "HATCH.ERR"))
                self.assertEqual(before, {n: folder.read(n) for n in before})


    def test_an_unreadable_game_is_logged_once_in_a_call_that_plays_a_turn(self):
        """Game 2's header is cut: the lobby logs it on arrival, and not again
        when the caller comes back from a turn of game 1 in the same call."""
        folder = self.folder()
        self.game_in_progress(folder, [home()])
        gf.write(folder.path, "2.gax", " 2 \r\n 100 \r\n")
        gf.write(folder.path, "games.nd", gf.games_text([(1, 2, 2), (1, 2, 2)]))
        gf.write_callers(folder.path, [("Ann Caller", "Vega Dominion", [(1, 1), (2, 1)]),
                                       ("Bob Second", "Orion League", [(1, 2)])])
        c = self.start_turn(folder)
        c.wait_text("No planets ready for Colonization.")
        c.type("\r")
        self.menu(c)
        self.end_turn(c)
        c.wait_text("Selection:")
        self.assertEqual("Unreadable, ask your Sysop: 2", c.row(9))
        logged = [line for line in gf.read(folder.path, "HATCH.ERR").split("\r\n") if line]
        self.assertEqual(1, len(logged), logged)
        self.assertIn("ERROR #  62  in Line 2116", logged[0])
        c.type("q")
        self.assertEqual(0, c.wait_exit(timeout=8))

class HangUpTest(TurnTest):
    def test_a_caller_who_hangs_up_mid_turn_keeps_the_turn(self):
        folder = self.folder()
        self.game_in_progress(folder, [home()])
        c = self.start_turn(folder)
        self.bank_seven_on_the_home_planet(c)
        c.hang_up()
        c.proc.wait(timeout=10)
        self.assert_turn_kept(folder)
        # The other player, on node 2, plays the game at once.
        node2 = DoorFolder(drop_lines=door_sys_lines(name="Bob Second", node=2))
        self.addCleanup(node2.cleanup)
        self.start_turn(folder, node2.config)

    def test_a_hang_up_or_end_request_signalled_mid_turn_keeps_the_turn(self):
        """The BBS signals the door the lobby started in and handed on to the
        turn program: the turn ends as when the line drops."""
        cases = [(signal.SIGHUP, False), (signal.SIGTERM, False), (signal.SIGHUP, True)]
        for number, hangup_ignored in cases:
            with self.subTest(signal=number.name, hangup_ignored=hangup_ignored):
                folder = self.folder()
                self.game_in_progress(folder, [home()])
                c = self.start_turn(folder, hangup_ignored=hangup_ignored)
                self.bank_seven_on_the_home_planet(c)
                c.proc.send_signal(number)
                self.assertEqual(0, c.proc.wait(timeout=10))   # ended by the door, not by the signal
                self.assert_turn_kept(folder)


class TimeUpTest(TurnTest):
    def test_a_caller_whose_time_runs_out_mid_turn_keeps_the_turn(self):
        """Five minutes left, and the sysop takes five away (Down on the
        sysop's terminal) while the caller is in a turn."""
        folder = DoorFolder(seed=True, drop_lines=door_sys_lines(minutes=5))
        self.addCleanup(folder.cleanup)
        self.game_in_progress(folder, [home()])
        c = self.start_turn(folder, sysop=True)
        self.bank_seven_on_the_home_planet(c)
        c.sysop.type("\x1b[B")  # Down: five minutes less
        c.wait_text("Sorry, but your time has expired!")
        c.wait_exit(timeout=10)
        self.assert_turn_kept(folder)


class SpellingTest(TurnTest):
    def test_files_spelled_in_another_case_are_played_and_saved_as_spelled(self):
        """The registry and the game's files as a DOS copy may have left them:
        the lobby, the turn and the save find them, and the save keeps each
        file's spelling (no second file beside it)."""
        folder = self.folder()
        self.game_in_progress(folder, [home()])
        spelled = {"user.nd": "USER.ND", "games.nd": "Games.Nd", "1.gax": "1.GAX", "1.PLT": "1.plt",
                   "1.FLT": "1.Flt"}
        for name, other in spelled.items():
            os.rename(os.path.join(folder.path, name), os.path.join(folder.path, other))
        before = set(os.listdir(folder.path))
        c = self.start_turn(folder)
        self.bank_seven_on_the_home_planet(c)
        c.type("n")
        self.menu(c)
        self.end_turn(c)
        c.wait_text("You may play games:  None")
        self.assertEqual(7, gf.parse_planet(gf.read(folder.path, "1.plt")[:48])["bank"])
        header = gf.read(folder.path, "1.GAX").split("\r\n")
        self.assertEqual(" 2 ", header[9])
        # Only the folder's lock file is new (and the node's own status files,
        # and the lobby's note that it has judged the folder's games).
        ours = lambda names: {name for name in names
                              if not name.startswith("node") and name not in ("nd.lck", "judged.nd")}
        self.assertEqual(ours(before), ours(os.listdir(folder.path)))


if __name__ == "__main__":
    unittest.main()
