"""Fleet operations as a caller meets them: games written from the file
layouts, so every position is known, played through the lobby and the turn
program over the line; the screen read by pyte, the game files read back
after the turn."""

import unittest

from door_folder import DoorFolder
import fleet_play as fp
from fleet_play import r
import galaxy_fixture as gf

DE3 = fp.ships_of(de=2, es=1)


class FleetScenario(unittest.TestCase):
    PER_PLAYER = 3

    def game(self, planets, fleets, knowledge, per_player=None, empires=("Vega Dominion", "Orion League")):
        """Game 1: Vega Dominion (Ann Caller, slot 1) and Orion League (or
        the `empires` given), one turn played each on an earlier day; 100
        planets, the ones not given far off at (90, 90, 90). Day 2 has
        begun, so the turn brings no neutral growth: the planets stand as
        written."""
        folder = DoorFolder(seed=True)
        self.addCleanup(folder.cleanup)
        self.per_player = per_player or self.PER_PLAYER
        header = gf.header_text(2, 100, self.per_player, 100, 2, 1, 9999, "01-01-2020",
                                [(empires[0], 1), (empires[1], 1)])
        fp.write_game(folder.path, 1, header, planets, fleets, self.per_player, 2, 100, knowledge)
        gf.write(folder.path, "games.nd", gf.games_text([(1, 2, 2)]))
        gf.write_callers(folder.path, [("Ann Caller", empires[0], [(1, 1)]),
                                       ("Bob Second", empires[1], [(1, 2)])])
        self.folder = folder
        return folder

    def start(self):
        """Into the turn, up to the fleet list's question."""
        line = fp.arrive(self.folder, self)
        fp.play(line)
        fp.report_to_menu(line)
        fp.fleet_list(line)
        return line

    def assert_rows(self, line, expected, first=1):
        """Rows `first`.. of the screen read exactly `expected`."""
        for n, text in enumerate(expected, first):
            self.assertEqual(text, line.row(n), "row %d\n%s" % (n, line.dump()))

    def assert_fleet_menu(self, line, fleet):
        self.assert_rows(line, [
            "Fleet:" + fp.nt(fleet),
            "    1-Sensor Area, 2-Scan Object, 3-Move fleet, 4-Join Fleets, 5-Split Fleet",
            "          6-Attack Object, 7-Change Operating Fleet, 8-Known Galaxy",
            "                       Q-Quit back to Game Options",
            "Selection:",
        ], 18)

    def finish(self, line, first="q"):
        fp.end_turn(line, first)
        self.assertEqual(0, fp.leave(line))
        fp.game_check(self.folder.path, 1)
        return (fp.read_planets(self.folder.path, 1, 100),
                fp.read_fleets(self.folder.path, 1, 2, self.per_player),
                fp.read_knowledge(self.folder.path, 1, 2, 100))


class SensorTest(FleetScenario):
    """The fleet list, both sweeps, a fleet scan and planet scans from a
    fleet at (10, 10, 10) with sensor 10."""

    def setUp(self):
        planets = [
            gf.planet_record(5, 5, 5, 10, 1, 20, 1, 0),      # 1 home, known
            gf.planet_record(12, 14, 8, 7, 12, 9, 2, 30),    # 2 Orion's, known
            gf.planet_record(20, 5, 12, 4, 3, 6, 0, 0),      # 3 unknown, at the edge of the sweep
            gf.planet_record(21, 10, 10, 5, 5, 5, 0, 0),     # 4 one unit beyond it
            gf.planet_record(8, 9, 10, 3, 0, 5, 0, 7),       # 5 neutral, known
            gf.planet_record(10, 10, 0, 2, 1, 4, 0, 0),      # 6 detected
            gf.planet_record(11, 11, 11, 6, 2, 8, 0, 0),     # 7 unknown, one unit off
            gf.planet_record(0, 10, 10, 5, 1, 3, 0, 0),      # 8 unknown
        ]
        fleets = {
            (1, 1): fp.fleet(10, 10, 10, DE3, 10),                               # sensor 10, move 12
            (1, 2): fp.fleet(15, 15, 15, fp.ships_of(ex=3), 12),                 # sensor 30, move 12
            (2, 1): fp.fleet(11, 9, 10, fp.ships_of(bc=4), 15, destination=2),
            (2, 2): fp.fleet(30, 30, 30, fp.ships_of(ex=1), 10),
            (2, 3): fp.fleet(10, 10, 20, fp.ships_of(sc=2), 10),
        }
        knowledge = {(1, 1): 2, (1, 2): 2, (1, 5): 2, (1, 6): 1}
        self.game(planets, fleets, knowledge)

    def test_fleet_list_sweeps_and_scans(self):
        line = self.start()
        self.assert_rows(line, [
            "Fleet Selection for Game # 1  Turn # 2  Vega Dominion...Player #: 1",
            " #    x    y    z  mleft f   ex   sc   de   es   cl   bc   dn  des  tec sen mov",
            " 1   10   10   10     12      .    .    2    1    .    .    .    0 10.0  10  12",
            " 2   15   15   15     12      3    .    .    .    .    .    .    0 12.0  30  12",
            "",
        ])
        self.assertEqual("Select a fleet operate (#,Q to Quit)", line.row(22))
        # An empty slot is not a fleet.
        line.enter("3", 2, "Invalid fleet, please try again.")
        line.wait(fp.FLEET_QUESTION, timeout=6)
        fp.choose_fleet(line, 1)
        self.assert_fleet_menu(line, 1)

        # Planet sweep: everything within 10 units, two to a row.
        line.key("1", "Select type of object to sensor for Planets or Fleets (")
        line.key("p", fp.FLEET_MENU)
        line.settle()
        self.assert_rows(line, [
            "Sensor Area (PLANETS) using Fleet- 1 for Game # 1  Turn # 2",
            "  #   x   y   z Tec Res Def Dis         #   x   y   z Tec Res Def Dis",
            "  1   5   5   5  10  20   1   5*        2  12  14   8   7   9  12   42",
            "  3  20   5  12              10         5   8   9  10   3   5   0   2",
            "  6  10  10   0              10         7  11  11  11               1",
            "  8   0  10  10              10",
        ] + [""] * 11)
        self.assert_fleet_menu(line, 1)

        # Fleet sweep: every fleet within 10 units, the sweeping one too.
        line.key("1", "Select type of object to sensor for Planets or Fleets (")
        line.key("f", fp.FLEET_MENU)
        line.settle()
        self.assert_rows(line, [
            "Sensor Area (Fleets) using Fleet- 1 for game # 1  Turn # 2",
            "  P#  F#   X   Y   Z     #   Dist     P#  F#   X   Y   Z     #   Dist",
            "   1   1  10  10  10     3      0,    1   2  15  15  15     3      5",
            "   2   1  11   9  10     4      1,    2   3  10  10  20     2     10",
        ] + [""] * 13)

        # Fleet scan of Orion's fleet 1, one unit off: a tech 10 fleet reaches it.
        line.key("2", "Select type of object to Scan:  Planets or Fleets (")
        line.key("f", "Player #: ")
        line.key("2", "Fleet #: ")
        line.enter("1", 2, fp.FLEET_MENU)
        line.settle()
        self.assert_rows(line, [
            "Scan Fleet using Fleet- 1 for game # 1  Turn # 2",
            "Player #: 2        Fleet #: 1",
            "Fleet's owner: Orion League, Player #: 2",
            "   Ex   Sc   De   Es   Cl   Bc   Dn     Tec    Des",
            "    0    0    0    0    0    4    0    15.0     2",
            "",
            "Owned Planets < 50 units: PLANET/DISTANCE",
            "  1/  6",
            "", "", "", "",
            "Fleets within 50 units: PLAYER-FLEET:DISTANCE",
            " 1- 1:  1,  1- 2:  6,  2- 1:  0,  2- 2: 21,  2- 3: 10",
            "", "", "",
        ])

        # Fleet 2 of Orion is 20 units off: out of reach.
        line.key("2", "Select type of object to Scan:  Planets or Fleets (")
        line.key("f", "Player #: ")
        line.key("2", "Fleet #: ")
        line.enter("2", 2, "Not in Range.")
        self.assertEqual("Not in Range.", line.row(22))
        line.wait(fp.FLEET_MENU, timeout=6)

        # Planet scans: planet 3 is detected but 10 units off; planet 7 one
        # unit off; planet 2 is known in full and scanned from 4 units off.
        line.settle()
        line.key("2", "Select type of object to Scan:  Planets or Fleets (")
        line.key("p", "Enter Planet to Scan: ")
        line.enter("3", 3, "Not in Range, please try again.")
        line.wait("Enter Planet to Scan: ", timeout=6)
        line.enter("7", 3, fp.FLEET_MENU)
        line.settle()
        self.assert_rows(line, [
            "Planet #  7 Planet Breakdown:",
            "Technology : 6  Defenses : 2  Resources : 8  Distance : 1",
            "",
            "Owned Planets < 50 units : PLANET/ DISTANCE",
            "  1/  6",
            "", "", "", "", "", "", "", "",
            "Your Fleets < 50 units : FLEET/ DISTANCE",
            " 1/ 1, 2/ 4",
            "", "",
        ])
        line.key("2", "Select type of object to Scan:  Planets or Fleets (")
        line.key("p", "Enter Planet to Scan: ")
        line.enter("2", 3, fp.FLEET_MENU)
        line.settle()
        self.assert_rows(line, [
            "Planet #  2 Planet Breakdown:",
            "Technology : 7  Defenses : 12  Resources : 9  Distance : 4",
            "Colonized by: Orion League",
            "Owned Planets < 50 units : PLANET/ DISTANCE",
            "  1/  9",
        ])
        self.assertEqual(" 1/ 4, 2/ 7", line.row(15))
        # A planet without defenses shows its bank.
        line.key("2", "Select type of object to Scan:  Planets or Fleets (")
        line.key("p", "Enter Planet to Scan: ")
        line.enter("5", 3, fp.FLEET_MENU)
        line.settle()
        self.assertEqual("Technology : 3  Defenses : 0  Resources : 5  Distance : 2  Bank: 7", line.row(2))

        planets, fleets, known = self.finish(line)
        # Swept planets are detected, the scanned one known in full; the
        # planet beyond the sweep and the far ones stay unknown.
        self.assertEqual({1: 2, 2: 2, 3: 1, 4: 0, 5: 2, 6: 1, 7: 2, 8: 1, 9: 0},
                         {n: known[(1, n)] for n in range(1, 10)})
        self.assertEqual([0] * 100, [known[(2, n)] for n in range(1, 101)])
        self.assertEqual((10, 10, 10, 10, 12), tuple(fleets[(1, 1)][k] for k in ("x", "y", "z", "sensor", "move")))



class MarkedNameTest(FleetScenario):
    """Empire names holding the colour markup characters show them as typed,
    in the colour the screen gives a name, and colour nothing after them."""
    RED, BLUE = "{Red} ^Star^", "~Blue~ @Moon@"
    WHITE, BLUE_INK, YELLOW = ("white", True), ("blue", True), ("brown", True)

    def setUp(self):
        planets = [
            gf.planet_record(5, 5, 5, 10, 1, 20, 1, 0),     # 1 home
            gf.planet_record(12, 14, 8, 7, 12, 9, 2, 30),   # 2 the other empire's, known
        ]
        fleets = {
            (1, 1): fp.fleet(10, 10, 10, DE3, 10),
            (2, 1): fp.fleet(11, 9, 10, fp.ships_of(bc=4), 15),
        }
        self.game(planets, fleets, {(1, 1): 2, (1, 2): 2}, empires=(self.RED, self.BLUE))

    def ink(self, line, row, text):
        """The colours (foreground, bold) of the cells where `text` shows on
        row `row` (the last time it shows there)."""
        col = line.row(row).rfind(text) + 1
        self.assertGreater(col, 0, "%r on row %d\n%s" % (text, row, line.dump()))
        return {(cell.fg, cell.bold) for cell in (line.c.cell(row, c) for c in range(col, col + len(text)))}

    def test_names_show_their_markup_characters(self):
        line = self.start()
        self.assertEqual("Fleet Selection for Game # 1  Turn # 2  {Red} ^Star^...Player #: 1", line.row(1))
        self.assertEqual({self.WHITE}, self.ink(line, 1, self.RED + "...Player #: 1"))
        fp.choose_fleet(line, 1)

        # A fleet scan names the fleet's owner.
        fp.scan(line, "2", 1)
        self.assertEqual("Fleet's owner: ~Blue~ @Moon@, Player #: 2", line.row(3))
        self.assertEqual({self.BLUE_INK}, self.ink(line, 3, self.BLUE))
        self.assertEqual({self.WHITE}, self.ink(line, 3, ", Player #:"))
        self.assertEqual({self.BLUE_INK}, self.ink(line, 3, "2"))

        # So does a planet's breakdown.
        fp.scan(line, "p", 2)
        self.assertEqual("Colonized by: ~Blue~ @Moon@", line.row(3))
        self.assertEqual({self.YELLOW}, self.ink(line, 3, "Colonized by"))
        self.assertEqual({self.WHITE}, self.ink(line, 3, self.BLUE))

        # And the attack on a fleet.
        fp.attack_fleet(line, 2, 1)
        self.assertEqual("Fleet's owner: ~Blue~ @Moon@ Player # 2", line.row(2))
        self.assertEqual({self.BLUE_INK}, self.ink(line, 2, self.BLUE))
        self.assertEqual({self.WHITE}, self.ink(line, 2, " Player #"))


class MovementFixture(FleetScenario):
    """Two destroyer fleets of Vega near a detected planet."""

    def setUp(self):
        planets = [
            gf.planet_record(5, 5, 5, 10, 1, 20, 1, 0),     # 1 home
            gf.planet_record(20, 11, 9, 8, 5, 7, 0, 0),     # 2 detected: the destination
            gf.planet_record(14, 12, 8, 3, 2, 4, 0, 0),     # 3 unknown, near the way
            gf.planet_record(40, 40, 40, 5, 1, 5, 0, 0),    # 4 never detected
        ]
        fleets = {
            (1, 1): fp.fleet(7, 12, 21, fp.ships_of(de=2), 10),   # sensor 10, move 14
            (1, 2): fp.fleet(10, 10, 10, fp.ships_of(de=1), 10),
            (2, 1): fp.fleet(80, 80, 80, fp.ships_of(sc=1), 10),
        }
        self.game(planets, fleets, {(1, 1): 2, (1, 2): 1})


class MovementTest(MovementFixture):
    """A move by hand, a move towards a planet that falls short, one that
    arrives, and the trade of a shot for a fresh allowance."""

    def test_moves(self):
        line = self.start()
        de2, de1 = fp.ships_of(de=2), fp.ships_of(de=1)
        self.assertEqual(fp.fleet_line(1, (7, 12, 21), 14, "  ", de2, 0, 10, 10, 14), line.row(3))
        fp.choose_fleet(line, 1)

        # By hand: +3, -2, -11 costs 11 points (the largest change), not 16.
        line.key("3", "Enter type of Destination (")
        self.assertEqual("Enter type of Destination (Planet/Fleet)", line.row(22))
        line.key("p", "Enter Destination:")
        line.key("\r", "Enter the amount you desire to change your ")
        line.settle()
        self.assertEqual("Manual Movement: Present location - X: 7  Y: 12  Z: 21 - Movement left: 14", line.row(19))
        self.assertEqual("Enter the amount you desire to change your X Coordinate (ie...+5,-10):", line.row(20))
        line.enter("15", 3, "Invalid value, please try again.")
        line.wait(fp.PAUSE)
        line.key("\r", "Coordinate (ie...+5,-10):")
        line.enter("3", 3, "Coordinate (ie...+5,-10):")
        line.enter("-2", 3, "Coordinate (ie...+5,-10):")
        line.settle()
        self.assertEqual("Enter the amount you desire to change your Z Coordinate (ie...+5,-10):", line.row(22))
        line.enter("-11", 3, fp.FLEET_MENU)
        line.settle()
        # Back to the list, and straight on to the same fleet's menu.
        self.assertNotIn(fp.FLEET_QUESTION, line.arrived())
        self.assertEqual(fp.fleet_line(1, (10, 10, 10), 3, "  ", de2, 0, 10, 10, 14), line.row(3))
        self.assert_fleet_menu(line, 1)

        # Towards planet 2, 10 units off with 3 points left: 3 units nearer on
        # the x axis, the full step on the others.
        line.key("3", "Enter type of Destination (")
        line.key("p", "Enter Destination:")
        line.enter("4", 3, "Location not known, please try again.")
        line.wait(fp.PAUSE)
        line.key("\r", "Enter Destination:")
        line.enter("2", 3, "Destination not reached.")
        line.wait(fp.PAUSE)
        line.settle()
        self.assertEqual("                  Fleet moved, however Destination not reached.", line.row(22))
        line.key("\r", fp.FLEET_MENU)
        line.settle()
        p2 = dict(x=20, y=11, z=9, tech=8, resources=7, defenses=5, owner=0)
        p3 = dict(x=14, y=12, z=8, tech=3, resources=4, defenses=2, owner=0)
        self.assert_rows(line, [
            "Sensor Area (PLANETS) using Fleet- 1 for Game # 1  Turn # 2",
            "  #   x   y   z Tec Res Def Dis         #   x   y   z Tec Res Def Dis",
            "  1   5   5   5  10  20   1   8*        2  20  11   9" + " " * 13 + "  7",
            "  3  14  12   8" + " " * 13 + "  1",
            "",
        ])
        line.key("7", fp.FLEET_QUESTION)
        line.settle()
        self.assertEqual(fp.fleet_line(1, (13, 11, 9), 0, "  ", de2, 2, 10, 10, 14), line.row(3))

        # Fleet 2 has 14 points: it reaches the planet, which it then knows in full.
        fp.choose_fleet(line, 2)
        line.key("3", "Enter type of Destination (")
        line.key("p", "Enter Destination:")
        line.enter("2", 3, fp.FLEET_MENU)
        line.settle()
        self.assertEqual("Sensor Area (PLANETS) using Fleet- 2 for Game # 1  Turn # 2", line.row(1))
        self.assertEqual(fp.entry_rows([fp.planet_entry(2, p2, 2, 0, 1), fp.planet_entry(3, p3, 1, 6, 1)]),
                         line.rows(3, 3))
        self.assertEqual("  2  20  11   9   8   7   5   0", line.row(3)[:31])
        self.assertEqual("", line.row(4))
        line.key("7", fp.FLEET_QUESTION)
        line.settle()
        self.assertEqual(fp.fleet_line(2, (20, 11, 9), 4, "  ", de1, 2, 10, 10, 14), line.row(4))

        # Fleet 1 has no movement left: it trades its first shot for a fresh
        # allowance and goes on to its destination.
        fp.choose_fleet(line, 1)
        line.key("3", "Do you wish to transfer power from weapons? (")
        line.key("y", "Enter type of Destination (")
        line.key("p", "Do you wish to continue to")
        line.settle()
        self.assertEqual("Do you wish to continue to 2 (Y/N)", line.row(22))
        line.key("y", fp.FLEET_MENU)
        line.settle()
        line.key("7", fp.FLEET_QUESTION)
        line.settle()
        self.assertEqual(fp.fleet_line(1, (20, 11, 9), 7, " *", de2, 2, 10, 10, 14), line.row(3))
        # Having fired (the trade) and moved, it may not attack.
        fp.choose_fleet(line, 1)
        line.key("6", "This fleet has already fired once and has already moved.")
        self.assertEqual((22, 12), line.find("This fleet has already fired once and has already moved."))
        line.wait(fp.FLEET_MENU, timeout=6)
        line.settle()
        # The selection prompt comes back where the refusal stood.
        self.assertEqual("Selection: Selection:", line.row(22))

        planets, fleets, known = self.finish(line)
        for f in (1, 2):
            self.assertEqual((20, 11, 9, 2), tuple(fleets[(1, f)][k] for k in ("x", "y", "z", "destination")))
        self.assertEqual((de2, de1), (fleets[(1, 1)]["ships"], fleets[(1, 2)]["ships"]))
        self.assertEqual({1: 2, 2: 2, 3: 1, 4: 0}, {n: known[(1, n)] for n in range(1, 5)})
        self.assertEqual((80, 80, 80), tuple(fleets[(2, 1)][k] for k in ("x", "y", "z")))


class ManualMoveTest(MovementFixture):
    def test_a_typed_minus_one_at_the_x_change_moves_by_minus_one(self):
        # -1 is a change like any other: the move goes on to Y and Z, and the
        # turn goes on (only a real time-out ends it there).
        line = self.start()
        fp.choose_fleet(line, 2)
        line.key("3", "Enter type of Destination (")
        line.key("p", "Enter Destination:")
        line.key("\r", "Coordinate (ie...+5,-10):")
        line.enter("-1", 3, "Coordinate (ie...+5,-10):")
        line.settle()
        self.assertEqual("Enter the amount you desire to change your Y Coordinate (ie...+5,-10):", line.row(21))
        line.enter("0", 3, "Coordinate (ie...+5,-10):")
        line.enter("-1", 3, fp.FLEET_MENU)
        line.settle()
        self.assertEqual(fp.fleet_line(2, (9, 10, 9), 13, "  ", fp.ships_of(de=1), 0, 10, 10, 14), line.row(4))
        self.assert_fleet_menu(line, 2)
        planets, fleets, known = self.finish(line)
        self.assertEqual((9, 10, 9), tuple(fleets[(1, 2)][k] for k in ("x", "y", "z")))


class JoinSplitTest(FleetScenario):
    """Joins keep the lower slot and take the mean technology and the
    larger movement used; a split fills the first empty slot."""
    PER_PLAYER = 5

    def setUp(self):
        fleets = {
            (1, 1): fp.fleet(30, 30, 31, fp.ships_of(sc=1), 10),      # one unit off
            (1, 2): fp.fleet(30, 30, 30, fp.ships_of(de=1), 20),      # sensor 12, move 16
            (1, 5): fp.fleet(29, 30, 30, fp.ships_of(de=3), 10),      # sensor 10, move 14
            (2, 1): fp.fleet(80, 80, 80, fp.ships_of(sc=1), 10),
        }
        self.game([gf.planet_record(5, 5, 5, 10, 1, 20, 1, 0)], fleets, {(1, 1): 2})

    def test_join_and_split(self):
        line = self.start()
        scout = fp.fleet_line(1, (30, 30, 31), 24, "  ", fp.ships_of(sc=1), 0, 10, 18, 24)
        self.assertEqual([scout,
                          fp.fleet_line(2, (30, 30, 30), 16, "  ", fp.ships_of(de=1), 0, 20, 12, 16),
                          fp.fleet_line(5, (29, 30, 30), 14, "  ", fp.ships_of(de=3), 0, 10, 10, 14)],
                         line.rows(3, 5))
        # Fleet 5 moves one unit by hand to fleet 2's position.
        fp.choose_fleet(line, 5)
        line.key("3", "Enter type of Destination (")
        line.key("p", "Enter Destination:")
        line.key("\r", "Coordinate (ie...+5,-10):")
        line.enter("1", 3, "Coordinate (ie...+5,-10):")
        line.enter("0", 3, "Coordinate (ie...+5,-10):")
        line.enter("0", 3, fp.FLEET_MENU)
        line.settle()
        self.assertEqual(fp.fleet_line(5, (30, 30, 30), 13, "  ", fp.ships_of(de=3), 0, 10, 10, 14), line.row(5))
        line.key("7", fp.FLEET_QUESTION)
        fp.choose_fleet(line, 2)

        # Fleet 1 is one unit off: no join, back to the menu.
        line.key("4", "Select Fleet to join with")
        self.assertEqual("Select Fleet to join with 2 :", line.row(20))
        line.enter("1", 2, fp.FLEET_MENU)
        line.settle()
        self.assertNotIn("Fleet Selection for Game", line.arrived())

        # Fleet 2 (tech 20, one ship) takes fleet 5 (tech 10, three ships):
        # four ships of tech 12 (the mean 12.5, halves to even), the one
        # point fleet 5 moved, and its menu again without the question.
        line.key("4", "Select Fleet to join with")
        line.enter("5", 2, fp.FLEET_MENU)
        line.settle()
        self.assertIn("Fleet Selection for Game", line.arrived())
        self.assertNotIn(fp.FLEET_QUESTION, line.arrived())
        self.assertEqual([scout, fp.fleet_line(2, (30, 30, 30), 13, "  ", fp.ships_of(de=4), 0, 12, 10, 14), ""],
                         line.rows(3, 5))
        self.assert_fleet_menu(line, 2)

        # Split one destroyer off into slot 3, the first empty one.
        line.key("5", "to transfer (")
        line.settle()
        self.assertIn("Splitting into Fleet: 3", line.arrived())   # then the lower rows are cleared
        self.assertEqual("Enter number of Explorer        to transfer ( 0):", line.row(21))
        line.key("\r", "to transfer (")
        line.key("\r", "to transfer (")
        line.settle()
        self.assertEqual("Enter number of Destroyer       to transfer ( 0 - 4):", line.row(21))
        line.key("5\r", "Invalid number, please try again.")
        line.wait("Enter number of Destroyer       to transfer ( 0 - 4):", timeout=6)
        line.key("1\r", "Enter number of Escort")
        for name in ("Colony Ship", "Battlecruiser", "Dreadnaught"):
            line.key("\r", "Enter number of " + name)
        line.key("\r", fp.FLEET_MENU)
        line.settle()
        self.assertNotIn(fp.FLEET_QUESTION, line.arrived())
        self.assertEqual([scout,
                          fp.fleet_line(2, (30, 30, 30), 13, "  ", fp.ships_of(de=3), 0, 12, 10, 14),
                          fp.fleet_line(3, (30, 30, 30), 13, "  ", fp.ships_of(de=1), 0, 12, 10, 14)],
                         line.rows(3, 5))
        self.assert_fleet_menu(line, 2)

        # Fleet 3 joins fleet 2: the merged fleet keeps slot 2.
        line.key("7", fp.FLEET_QUESTION)
        fp.choose_fleet(line, 3)
        line.key("4", "Select Fleet to join with")
        self.assertEqual("Select Fleet to join with 3 :", line.row(20))
        line.enter("2", 2, fp.FLEET_MENU)
        line.settle()
        self.assertEqual([scout, fp.fleet_line(2, (30, 30, 30), 13, "  ", fp.ships_of(de=4), 0, 12, 10, 14), ""],
                         line.rows(3, 5))
        self.assert_fleet_menu(line, 2)

        planets, fleets, known = self.finish(line)
        merged = fleets[(1, 2)]
        self.assertEqual((30, 30, 30, 10, 14, 0, 12, fp.ships_of(de=4)),
                         tuple(merged[k] for k in ("x", "y", "z", "sensor", "move", "destination", "tech", "ships")))
        self.assertEqual([18, 0, 0, 0], [fleets[(1, f)]["sensor"] for f in (1, 3, 4, 5)])


class CombatTest(FleetScenario):
    """An attack on a planet at 90 % and one on a fleet, with their screens,
    their damage and the return fire."""

    TARGET = fp.ships_of(sc=1, de=2)    # war 11, tech 1
    STRIKER = fp.ships_of(ex=2, sc=1, dn=200)

    def setUp(self):
        planets = [
            gf.planet_record(5, 5, 5, 10, 1, 20, 1, 0),         # 1 home
            gf.planet_record(25, 25, 25, 10, 10, 20, 2, 15),    # 2 Orion's, detected
        ]
        fleets = {
            (1, 1): fp.fleet(25, 25, 25, fp.ships_of(de=5), 10, destination=2),  # war 25
            (1, 2): fp.fleet(60, 60, 60, self.STRIKER, 99),                      # sensor 47, move 23
            (2, 1): fp.fleet(63, 60, 60, self.TARGET, 1),
            (2, 2): fp.fleet(90, 90, 90, fp.ships_of(ex=1), 10),
        }
        self.game(planets, fleets, {(1, 1): 2, (1, 2): 1})

    def strength(self, line, key, text):
        line.key(key, "war strength :")
        line.wait("Press ")
        line.settle()
        self.assertEqual("Attacking fleet's war strength :" + text, line.row(6))

    def test_attack_a_planet_then_a_fleet(self):
        line = self.start()
        fp.choose_fleet(line, 1)
        line.key("6", "Select object you wish to attack (")
        self.assertEqual("Select object you wish to attack (Planet/Fleet)", line.row(20))
        line.key("p", "to abort.")
        line.settle()
        # W = 5 destroyers x war 5 x tech 10 / planet tech 10 = 25; the
        # planet's maximum is max(10 x 10, 10 x 10) / 10 = 10.
        self.assert_rows(line, [
            "Attack Planet: 2 using Fleet- 1 for game # 1  Turn # 2",
            "",
            "Planet #  2 Planet Breakdown:",
            "Technology : 10  Defenses : 10  Resources : 20  Distance : 0",
            "Colonized by: Orion League",
            "Attacking fleet's war strength : 25 at 100%",
            "Planet's maximum war strength : 10",
            "", "",
            "Press F to fire, A to abort.",
            "L to lower your fleet's war strength, R to raise your fleet's war strength",
        ])
        self.strength(line, "l", " 22.5 at  90%")
        self.strength(line, "l", " 20 at  80%")
        self.strength(line, "r", " 22.5 at  90%")
        self.strength(line, "r", " 25 at 100%")
        self.strength(line, "r", " 25 at 100%")
        self.strength(line, "l", " 22.5 at  90%")
        line.key("f", "Damage inflicted to your Fleet:")
        line.wait(fp.FLEET_MENU)
        line.settle()
        hit = int(line.row(14).split(":")[1])
        counter = int(line.row(16).split(":")[1])
        self.assertEqual("Damage inflicted by your Fleet:" + fp.nt(hit), line.row(14))
        self.assertEqual("Damage inflicted to your Fleet:" + fp.nt(counter), line.row(16))
        self.assertTrue(0 <= hit < 22 and 0 <= counter < 10, (hit, counter))   # 22.5 fired as 22
        defenses = 10 - hit
        # The breakdown is printed again with the new defenses, over the old
        # one: a shorter line leaves the old one's last characters.
        self.assertEqual(fp.overlay("Technology : 10  Defenses : 10  Resources : 20  Distance : 0",
                                    "Technology : 10  Defenses :%s  Resources : 20  Distance : 0%s" %
                                    (fp.nt(defenses), "  Bank: 15" if defenses <= 0 else "")), line.row(4))
        self.assertEqual(["", "", ""], [line.row(12), line.row(13), line.row(17)])   # no collapse, no raid
        survivors = fp.loss_rule(fp.ships_of(de=5), counter)

        # A planet scan offers the fleet's destination, known in full now:
        # its breakdown is printed over the title.
        line.key("2", "Select type of object to Scan:  Planets or Fleets (")
        line.key("p", " to scan.")
        line.settle()
        self.assertEqual("Destination:  2 Press Y to scan.", line.row(2))
        line.key("y", fp.FLEET_MENU)
        line.settle()
        self.assert_rows(line, [
            fp.overlay("Scan Planet using Fleet- 1 for game # 1  Turn # 2", "Planet #  2 Planet Breakdown:"),
            "Technology : 10  Defenses :%s  Resources : 20  Distance : 0%s" %
            (fp.nt(defenses), "  Bank: 15" if defenses <= 0 else ""),
            "Colonized by: Orion League",
            "Owned Planets < 50 units : PLANET/ DISTANCE",
            "  1/ 20",
        ])
        self.assertEqual(" 1/ 0, 2/35", line.row(15))
        line.key("7", fp.FLEET_QUESTION)
        line.settle()
        self.assertEqual(fp.fleet_line(1, (25, 25, 25), 14, " *", survivors, 2, 10, 10, 14), line.row(3))

        # Orion's fleet 2 is 30 units off: beyond the reach of tech 99 (9 units).
        fp.choose_fleet(line, 2)
        line.key("6", "Select object you wish to attack (")
        line.key("f", "Player # : ")
        line.key("2", "Fleet # : ")
        line.enter("2", 2, "Not in Range")
        line.wait(fp.FLEET_MENU, timeout=6)
        # Orion's fleet 1, 3 units off.
        line.key("6", "Select object you wish to attack (")
        line.key("f", "Player # : ")
        line.key("2", "Fleet # : ")
        line.enter("1", 2, "to abort.")
        line.settle()
        war = fp.fleet_war(self.STRIKER) * 99   # divided by the target's tech 1
        self.assert_rows(line, [
            "Attack Fleet using Fleet- 2 for game # 1  Turn # 2",
            "Fleet's owner: Orion League Player # 2",
            "  Ex   Sc   De   Es   Cl   Bc   Dn    Tec  Des",
            "   0    1    2    0    0    0    0      1    0",
            "",
            "Attacking fleet's war strength :%s at 100%%" % fp.nt(war),
            "",
        ])
        line.key("f", "Fleets within 50 units:")
        line.wait(fp.FLEET_MENU)
        line.settle()
        self.assertEqual("Attack Fleet using Fleet- 2 for game # 1  Turn # 2", line.row(1))
        self.assertEqual(["", "Fleet's owner: Orion League, Player #: 2",
                          "   Ex   Sc   De   Es   Cl   Bc   Dn     Tec    Des"], line.rows(2, 4))
        left = tuple(int(v) for v in line.row(5).split()[:7])
        self.assertIn(left, {fp.loss_rule(self.TARGET, h) for h in range(0, 40)})
        self.assertLess(sum(left), sum(self.TARGET))   # a hit below 2 in 475299 would spare them all
        self.assertEqual("".join(r(n, 5) for n in left) + "     1.0     0", line.row(5))
        # The target fired back with its whole war value, 11: both explorers
        # (defense 1) and the scout (defense 2) are lost, the Dreadnaughts stay.
        struck = fp.loss_rule(self.STRIKER, 11)
        self.assertEqual(fp.ships_of(dn=200), struck)
        near = [" 1- 1: 38", " 1- 2:  3"] + ([" 2- 1:  0"] if any(left) else []) + [" 2- 2: 30"]
        self.assertEqual(["Fleets within 50 units: PLAYER-FLEET:DISTANCE", ", ".join(near)], line.rows(13, 14))
        line.key("7", fp.FLEET_QUESTION)
        line.settle()
        sensor, move = fp.recompute(struck, 99)
        self.assertEqual(fp.fleet_line(2, (60, 60, 60), move, " *", struck, 0, 99, sensor, move), line.row(4))

        planets, fleets, known = self.finish(line, "q\r")
        self.assertEqual(dict(x=25, y=25, z=25, tech=10, defenses=defenses, resources=20, owner=2, bank=15), planets[2])
        self.assertEqual(2, known[(1, 2)])
        self.assertEqual(survivors, fleets[(1, 1)]["ships"])
        self.assertEqual((struck, sensor, move), tuple(fleets[(1, 2)][k] for k in ("ships", "sensor", "move")))
        target = fleets[(2, 1)]
        self.assertEqual((left, fp.recompute(left, 1)[0]), (target["ships"], target["sensor"]))


class RaidTest(FleetScenario):
    """A raid on a planet whose defenses are down: the loot leaves its bank
    for the bank of the raider's first planet."""

    def setUp(self):
        planets = [
            gf.planet_record(5, 5, 5, 10, 1, 20, 1, 3),         # 1 home, 3 in its bank
            gf.planet_record(60, 60, 60, 10, 0, 20, 2, 40),     # 2 Orion's, defenses down
        ]
        fleets = {(1, 1): fp.fleet(60, 60, 60, fp.ships_of(de=5), 10, destination=2)}   # war 25
        self.game(planets, fleets, {(1, 1): 2, (1, 2): 2})

    def test_raid(self):
        line = self.start()
        fp.choose_fleet(line, 1)
        line.key("6", "Select object you wish to attack (")
        line.key("p", "to abort.")
        line.settle()
        self.assertEqual("Technology : 10  Defenses : 0  Resources : 20  Distance : 0  Bank: 40", line.row(4))
        line.key("f", "Press ")
        line.wait("to attempt to raid.")
        line.settle()
        self.assertEqual(["The planet's defenses are down and it has credits in the bank!",
                          "Press R to attempt to raid."], line.rows(10, 11))
        line.key("r", fp.FLEET_MENU)
        line.settle()
        counter = int(line.row(16).split(":")[1])
        self.assertEqual("Damage inflicted to your Fleet:" + fp.nt(counter), line.row(16))
        if line.row(14).startswith("Successful Raid"):
            loot = int(line.row(14).split(":")[1].split()[0])
            self.assertEqual(["Successful Raid by your Fleet of:%s credits." % fp.nt(loot),
                              "If the fleet survives it will be deposited to planet #: 1"], line.rows(14, 15))
            self.assertEqual("Raid Deposited to planet #: 1", line.row(17))
        else:
            loot = 0    # a hit of 0 takes nothing
            self.assertEqual(["Damage inflicted by your Fleet: 0", ""], line.rows(14, 15))
        self.assertTrue(0 <= loot < 25 and 0 <= counter < 10, (loot, counter))
        # A raid leaves the defenses as they were.
        self.assertEqual("Technology : 10  Defenses : 0  Resources : 20  Distance : 0  Bank:" + fp.nt(40 - loot),
                         line.row(4)[:len("Technology : 10  Defenses : 0  Resources : 20  Distance : 0  Bank:") +
                                     len(fp.nt(40 - loot))])
        planets, fleets, known = self.finish(line)
        self.assertEqual((0, 40 - loot), (planets[2]["defenses"], planets[2]["bank"]))
        self.assertEqual(3 + loot, planets[1]["bank"])
        self.assertEqual(fp.loss_rule(fp.ships_of(de=5), counter), fleets[(1, 1)]["ships"])

class FleetChaseTest(FleetScenario):
    """Moving to another player's fleet: reached at once when within the
    movement left, chased part of the way only once a sweep has seen it."""

    def setUp(self):
        fleets = {
            (1, 1): fp.fleet(10, 10, 10, fp.ships_of(ex=2), 10),    # sensor 30, move 12
            (1, 2): fp.fleet(26, 12, 10, fp.ships_of(sc=1), 10),    # sensor 18, move 24
            (2, 1): fp.fleet(30, 10, 10, fp.ships_of(de=3), 13, destination=7),
        }
        self.game([gf.planet_record(5, 5, 5, 10, 1, 20, 1, 0)], fleets, {(1, 1): 2})

    def to_fleet(self, line, player, fleet):
        line.key("3", "Enter type of Destination (")
        line.key("f", "Enter Destination Player #: ")
        line.key(str(player), "Enter Destination Fleet #: ")
        line.enter(str(fleet), 2)

    def test_chase(self):
        line = self.start()
        # The scout is 4 units from Orion's fleet 1: it is reached, unseen.
        fp.choose_fleet(line, 2)
        self.to_fleet(line, 2, 1)
        line.wait(fp.FLEET_MENU)
        line.settle()
        self.assert_rows(line, [
            "Scan Fleet using Fleet- 2 for game # 1  Turn # 2",
            "",
            "Fleet's owner: Orion League, Player #: 2",
            "   Ex   Sc   De   Es   Cl   Bc   Dn     Tec    Des",
            "    0    0    3    0    0    0    0    13.0     7",
            "",
            "Owned Planets < 50 units: PLANET/DISTANCE",
            "  1/ 25",
            "", "", "", "",
            "Fleets within 50 units: PLAYER-FLEET:DISTANCE",
            " 1- 1: 20,  1- 2:  0,  2- 1:  0",
        ])
        # The explorers are 20 units off with 12 points: not seen yet, so
        # the fleet's place is not known.
        line.key("7", fp.FLEET_QUESTION)
        fp.choose_fleet(line, 1)
        self.to_fleet(line, 2, 1)
        line.wait("Location not known, please try again.")
        line.wait(fp.PAUSE)
        line.key("\r", "Enter Destination Player #: ")
        line.key("\r", fp.FLEET_MENU)
        # A fleet sweep (30 units) sees it; the chase goes 12 units its way.
        line.key("1", "Select type of object to sensor for Planets or Fleets (")
        line.key("f", fp.FLEET_MENU)
        line.settle()
        self.assertEqual("   1   1  10  10  10     2      0,    1   2  30  10  10     1     20", line.row(3))
        self.assertEqual("   2   1  30  10  10     3     20", line.row(4))
        self.to_fleet(line, 2, 1)
        line.wait("Fleet moved, but Destination not reached.")
        line.wait(fp.PAUSE)
        line.settle()
        self.assertEqual("Fleet moved, but Destination not reached.", line.row(21))
        line.key("\r", fp.FLEET_MENU)
        line.key("7", fp.FLEET_QUESTION)
        line.settle()
        self.assertEqual([fp.fleet_line(1, (22, 10, 10), 0, "  ", fp.ships_of(ex=2), 0, 10, 30, 12),
                          fp.fleet_line(2, (30, 10, 10), 20, "  ", fp.ships_of(sc=1), 0, 10, 18, 24)],
                         line.rows(3, 4))
        planets, fleets, known = self.finish(line, "q\r")
        self.assertEqual([(22, 10, 10, 0), (30, 10, 10, 0), (30, 10, 10, 7)],
                         [tuple(fleets[k][c] for c in ("x", "y", "z", "destination"))
                          for k in ((1, 1), (1, 2), (2, 1))])


class DestructionTest(FleetScenario):
    """A Dreadnaught that has neither moved nor fired destroys a planet:
    both shots spent, the planet out of the galaxy and of everybody's
    knowledge."""

    def setUp(self):
        planets = [
            gf.planet_record(5, 5, 5, 10, 1, 20, 1, 0),         # 1 home
            gf.planet_record(40, 40, 40, 12, 30, 10, 2, 25),    # 2 Orion's
            gf.planet_record(41, 42, 43, 4, 2, 6, 0, 0),        # 3 neutral, known to both
            gf.planet_record(50, 50, 50, 5, 50, 0, 0, 0),       # 4 without resources
        ]
        fleets = {
            (1, 1): fp.fleet(40, 40, 40, fp.ships_of(dn=1), 10, destination=2),   # sensor 5, move 6
            (1, 2): fp.fleet(50, 50, 50, fp.ships_of(de=2), 10, destination=4),   # war 20 against tech 5
            (2, 1): fp.fleet(80, 80, 80, fp.ships_of(sc=1), 10),
        }
        self.game(planets, fleets, {(1, 1): 2, (1, 2): 1, (1, 3): 2, (1, 4): 1, (2, 2): 2, (2, 3): 1})

    def test_a_dreadnaught_destroys_a_planet(self):
        line = self.start()
        fp.choose_fleet(line, 1)
        line.key("6", "Select object you wish to attack (")
        line.key("p", "to abort.")
        line.key("f", "to destroy the planet.")
        line.settle()
        self.assertEqual("This Fleet has a Dreadnaught!  Press D to destroy the planet.", line.row(10))
        line.key("d", "Planet Destroyed!")
        line.wait(fp.PAUSE)
        line.settle()
        self.assertEqual("Planet Destroyed!", line.row(13))
        line.key("\r", fp.FLEET_MENU)
        line.key("7", fp.FLEET_QUESTION)
        line.settle()
        # Both shots spent, no movement left, no ship lost.
        self.assertEqual(fp.fleet_line(1, (40, 40, 40), 0, " !", fp.ships_of(dn=1), 2, 10, 5, 6), line.row(3))
        fp.choose_fleet(line, 1)
        line.key("6", "This fleet has already fired twice.")
        line.wait(fp.FLEET_MENU, timeout=6)
        line.key("3", "This fleet has no movement left.")
        line.wait(fp.FLEET_MENU, timeout=6)
        # The log lists only planets 1 and 3.
        line.key("8", fp.FLEET_MENU)
        line.settle()
        home = dict(x=5, y=5, z=5, tech=10, resources=20, defenses=1, owner=1)
        neutral = dict(x=41, y=42, z=43, tech=4, resources=6, defenses=2, owner=0)
        self.assertEqual(fp.entry_rows([fp.planet_entry(1, home, 2, 35, 1), fp.planet_entry(3, neutral, 2, 3, 1)]),
                         line.rows(3, 3))
        self.assertEqual(fp.planet_entry(4, dict(x=50, y=50, z=50, owner=0), 1, 10, 1).rstrip(), line.row(4))

        # A planet without resources does not survive an ordinary attack,
        # whatever its defenses; destroying it costs the fleet neither a
        # shot nor a ship.
        line.key("7", fp.FLEET_QUESTION)
        fp.choose_fleet(line, 2)
        line.key("6", "Select object you wish to attack (")
        line.key("p", "to abort.")
        line.settle()
        self.assertEqual("Attacking fleet's war strength : 20 at 100%", line.row(6))
        line.key("f", "Planet Destroyed!")
        line.wait(fp.PAUSE)
        line.key("\r", fp.FLEET_MENU)
        line.key("7", fp.FLEET_QUESTION)
        line.settle()
        self.assertEqual([fp.fleet_line(1, (40, 40, 40), 0, " !", fp.ships_of(dn=1), 2, 10, 5, 6),
                          fp.fleet_line(2, (50, 50, 50), 14, "  ", fp.ships_of(de=2), 4, 10, 10, 14)],
                         line.rows(3, 4))

        planets, fleets, known = self.finish(line, "q\r")
        self.assertEqual([(-999, 0), (-999, 0)], [(planets[n]["x"], planets[n]["owner"]) for n in (2, 4)])
        self.assertEqual(0, known[(1, 4)])
        self.assertEqual(fp.ships_of(de=2), fleets[(1, 2)]["ships"])
        self.assertEqual([0, 0], [known[(1, 2)], known[(2, 2)]])
        self.assertEqual([2, 1], [known[(1, 3)], known[(2, 3)]])
        self.assertEqual(fp.ships_of(dn=1), fleets[(1, 1)]["ships"])

class KnownGalaxyTest(FleetScenario):
    """The log of 42 known planets, one of them destroyed since: 38 on the
    first page, 3 on the second."""

    @staticmethod
    def planet(n):
        owner = {1: 1, 5: 2}.get(n % 10, 0)
        return dict(x=n * 7 % 60 + 1, y=n * 11 % 60 + 1, z=n * 13 % 60 + 1, tech=n % 16 + 1,
                    resources=n % 20 + 1, defenses=n % 9 - 3, owner=owner, bank=0)

    def setUp(self):
        planets = []
        for n in range(1, 43):
            p = self.planet(n)
            if n == 20:
                p["x"] = -999
            planets.append(gf.planet_record(p["x"], p["y"], p["z"], p["tech"], p["defenses"], p["resources"],
                                            p["owner"], p["bank"]))
        self.known = {n: (1 if n % 3 == 0 else 2) for n in range(1, 43)}
        fleets = {(1, 1): fp.fleet(20, 20, 20, fp.ships_of(sc=1), 10),
                  (2, 1): fp.fleet(80, 80, 80, fp.ships_of(sc=1), 10)}
        self.game(planets, fleets, {(1, n): k for n, k in self.known.items()})

    def test_two_pages(self):
        line = self.start()
        fp.choose_fleet(line, 1)
        line.key("8", "to continue the list.")
        line.settle()
        entries = [fp.planet_entry(n, self.planet(n), self.known[n], fp.distance(
            (20, 20, 20), tuple(self.planet(n)[k] for k in "xyz")), 1) for n in range(1, 43) if n != 20]
        rows = fp.entry_rows(entries)
        self.assertEqual("  1   8  12  14   2   2  -2  12*        2  15  23  27   3   3  -1   7", rows[0])
        self.assert_rows(line, [
            "Galaxy Log using Fleet- 1 for game # 1  Turn # 2",
            "  #   x   y   z Tec Res Def Dis         #   x   y   z Tec Res Def Dis",
        ] + rows[:19] + ["", "Press (Y) to continue the list."])
        line.key("y", fp.FLEET_MENU)
        line.settle()
        self.assert_rows(line, [
            "Galaxy Log using Fleet- 1 for game # 1  Turn #@X0E 2",
            "  #   x   y   z Tec Res Def Dis |   #   x   y   z Tec Res Def Dis",
        ] + rows[19:] + [""] * 13)
        self.assert_fleet_menu(line, 1)
        # C ends the log at the first page; the fleet menu is drawn over
        # the lower part of the listing.
        line.key("8", "to continue the list.")
        line.key("c", fp.FLEET_MENU)
        line.settle()
        menu = ["Fleet: 1",
                "    1-Sensor Area, 2-Scan Object, 3-Move fleet, 4-Join Fleets, 5-Split Fleet",
                "          6-Attack Object, 7-Change Operating Fleet, 8-Known Galaxy",
                "                       Q-Quit back to Game Options"]
        self.assertEqual(rows[:15], line.rows(3, 17))
        self.assertEqual([m + rows[15 + k][len(m):] for k, m in enumerate(menu)], line.rows(18, 21))
        self.assertEqual("Selection:", line.row(22))

        planets, fleets, known = self.finish(line)
        # The destroyed planet is forgotten; the others are known as before.
        self.assertEqual(0, known[(1, 20)])
        self.assertEqual({n: k for n, k in self.known.items() if n != 20},
                         {n: known[(1, n)] for n in range(1, 43) if n != 20})

if __name__ == "__main__":
    unittest.main()
