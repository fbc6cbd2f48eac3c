"""What a player away for a day learns: the turn program opens with "What
happened since your last turn", the entries of the game's event log
(N.evt) for the player's empire that the player has not been shown.
Games written from the file layouts, played through the lobby and the turn
program over the line, the screen read by pyte and the files read back."""

import unittest

from door_folder import DoorFolder, door_sys_lines
import fleet_play as fp
import galaxy_fixture as gf

NEWS = "What happened since your last turn"
# An empire name with colour markup characters: shown as typed.
VEGA = "Vega ^Dominion^"
ORION = "Orion League"
MARKS = " 0 \r\n" * 4


def read_log(folder):
    """The event log of game 1: ([mark of slot 1..4], [(sequence, day, slots, text)])."""
    lines = gf.read(folder.path, "1.evt").split("\r\n")
    assert lines[-1] == "", lines
    marks = [int(v) for v in lines[:4]]
    entries = []
    for line in lines[4:-1]:
        sequence, day, slots, text = line.split(",", 3)
        entries.append((int(sequence), int(day), slots, text))
    return marks, entries


def new_day(folder):
    """Game 1 was last played on an earlier day: every player may play."""
    lines = gf.read(folder.path, "1.gax").split("\r\n")
    lines[7] = "01-01-2020"
    gf.write(folder.path, "1.gax", "\r\n".join(lines))


def news_entries(line):
    """The entries of the news page on the screen now: (day, text) for
    each, its rows joined."""
    entries = []
    for n in range(3, 22):
        row = line.row(n)
        if not row:
            break
        day, text = row[:9].strip(), row[9:]
        if day:
            entries.append((day, text))
        else:
            entries[-1] = (entries[-1][0], entries[-1][1] + " " + text)
    return entries


class NewsScenario(unittest.TestCase):
    def folder(self):
        folder = DoorFolder(seed=True)
        self.addCleanup(folder.cleanup)
        return folder

    def visit(self, folder, name):
        """`name` calls on node 1, up to the lobby's selection prompt."""
        folder.drop("DOOR.SYS", door_sys_lines(name=name))
        return fp.arrive(folder, self)

    def play_to(self, line, until):
        """Lobby key 2, game 1, up to `until` (the news or the report)."""
        line.key("2", "Enter game # to play:")
        line.enter("1", 3, until, timeout=12)
        line.settle()

    def quiet_turn(self, folder, name):
        """A turn that brings no news: straight to the colonization report,
        the turn ended at once."""
        new_day(folder)
        line = self.visit(folder, name)
        self.play_to(line, "Colonization Report")
        fp.report_to_menu(line)
        self.assertNotIn(NEWS, line.c.dump())
        fp.end_turn(line)
        self.assertEqual(0, fp.leave(line))
        self.assertNotIn(NEWS, bytes(line.c.raw).decode("cp437", errors="replace"))


class AttackNewsTest(NewsScenario):
    """Vega attacks a planet and a fleet of Orion and settles another of its
    planets; Orion's next turn opens with the news, on two pages."""

    def setUp(self):
        self.f = self.folder()
        planets = [
            gf.planet_record(5, 5, 5, 10, 1, 20, 1, 0),         # 1 Vega's home
            gf.planet_record(25, 25, 25, 10, 10, 20, 2, 15),    # 2 Orion's, attacked
            gf.planet_record(30, 30, 30, 5, 0, 6, 2, 0),        # 3 Orion's, defenses down: settled
            gf.planet_record(70, 70, 70, 10, 5, 20, 2, 0),      # 4 Orion's home
        ]
        fleets = {
            (1, 1): fp.fleet(25, 25, 25, fp.ships_of(de=5), 10, destination=2),
            (1, 2): fp.fleet(60, 60, 60, fp.ships_of(de=3), 10),      # war 15 against tech 10
            (1, 3): fp.fleet(30, 30, 30, fp.ships_of(cl=1), 10, destination=3),
            (2, 1): fp.fleet(60, 60, 60, fp.ships_of(es=3), 10),      # fires back 6
        }
        header = gf.header_text(2, 100, 3, 100, 2, 1, 9999, "01-01-2020", [(VEGA, 1), (ORION, 1)])
        fp.write_game(self.f.path, 1, header, planets, fleets, 3, 2, 100, {(1, 1): 2, (1, 2): 2})
        gf.write(self.f.path, "games.nd", gf.games_text([(1, 2, 2)]))
        gf.write_callers(self.f.path, [("Ann Caller", VEGA, [(1, 1)]), ("Bob Second", ORION, [(1, 2)])])
        # Twenty entries for Orion from day 1 that Orion has not been shown,
        # and one for Vega.
        earlier = "".join("%d,1,2,Earlier news %d\r\n" % (n, n) for n in range(1, 21))
        gf.write(self.f.path, "1.evt", MARKS + earlier + "21,1,1,Only for Vega\r\n")

    def vega_turn(self):
        """Vega's turn: its own news, the settlement, the two attacks.
        Returns the damage dealt to planet 2."""
        line = self.visit(self.f, "Ann Caller")
        self.play_to(line, NEWS)
        line.wait(fp.PAUSE)
        line.settle()
        self.assertEqual(NEWS, line.row(1).strip())
        self.assertEqual([("Day 1:", "Only for Vega")], news_entries(line))
        line.key("\r", "Do you wish to colonize?")
        self.assertIn("Colonization Report", line.c.dump())
        line.key("y", "Credits Remaining.")
        line.key("n", fp.OPS_MENU)
        line.settle()
        fp.fleet_list(line)
        fp.choose_fleet(line, 1)
        line.key("6", "Select object you wish to attack (")
        line.key("p", "to abort.")
        line.key("f", "Damage inflicted to your Fleet:")
        line.wait(fp.FLEET_MENU)
        line.settle()
        hit = int(line.row(14).split(":")[1])
        line.key("7", fp.FLEET_QUESTION)
        fp.choose_fleet(line, 2)
        fp.attack_fleet(line, 2, 1)
        line.key("f", "Fleets within 50 units:")
        line.wait(fp.FLEET_MENU)
        line.key("7", fp.FLEET_QUESTION)
        line.settle()
        fp.end_turn(line, "q\r")
        self.assertEqual(0, fp.leave(line))
        fp.game_check(self.f.path, 1)
        return hit

    def test_orion_learns_what_vega_did_once(self):
        new_day(self.f)
        hit = self.vega_turn()
        planets = fp.read_planets(self.f.path, 1, 100)
        fleets = fp.read_fleets(self.f.path, 1, 2, 3)
        self.assertEqual((1, 10 - hit), (planets[3]["owner"], planets[2]["defenses"]))
        left = fleets[(2, 1)]["ships"]
        lost = tuple(a - b for a, b in zip(fp.ships_of(es=3), left))
        self.assertIn(lost, {fp.ships_of(), fp.ships_of(es=1)})
        # Escorts (war 2) fire back 6: two of the three destroyers are lost.
        self.assertEqual(fp.ships_of(de=1), fleets[(1, 2)]["ships"])
        attacker = VEGA + " (player 1)"
        expected = [
            attacker + " settled your planet # 3, whose defenses were down: it is theirs now.",
            attacker + " attacked your planet # 2: %d damage, defenses now %d." % (hit, 10 - hit),
            attacker + " attacked your fleet # 1: it lost %s. It fired back; the attacking fleet has 1 Destroyer "
                       "left." % ("1 Escort" if any(lost) else "no ships"),
        ]
        # Saved with the game: for Orion alone, dated day 2; Vega has been
        # shown its entry.
        marks, entries = read_log(self.f)
        self.assertEqual([21, 0, 0, 0], marks)
        self.assertEqual([(22, 2, "2", expected[0]), (23, 2, "2", expected[1]), (24, 2, "2", expected[2])],
                         entries[21:])

        # Orion's turn: 23 entries, newest last, on two pages, before the
        # colonization report.
        new_day(self.f)
        line = self.visit(self.f, "Bob Second")
        self.play_to(line, NEWS)
        line.wait("to continue the list.")
        line.settle()
        self.assertEqual(NEWS, line.row(1).strip())
        self.assertEqual([("Day 1:", "Earlier news %d" % n) for n in range(1, 20)], news_entries(line))
        self.assertEqual("Press (Y) to continue the list.", line.row(23))
        self.assertNotIn("Colonization Report", line.c.dump())
        line.key("y", fp.PAUSE)
        line.settle()
        self.assertEqual(NEWS, line.row(1).strip())
        self.assertEqual([("Day 1:", "Earlier news 20")] + [("Day 2:", text) for text in expected],
                         news_entries(line))
        self.assertNotIn("Only for Vega", line.arrived_plain())
        line.key("\r", "Colonization Report")
        fp.report_to_menu(line)
        fp.end_turn(line)
        self.assertEqual(0, fp.leave(line))
        self.assertEqual([21, 24, 0, 0], read_log(self.f)[0])

        # Vega's next turn shows nothing of its own doing, Orion's next turn
        # nothing it was shown already.
        self.quiet_turn(self.f, "Ann Caller")
        self.quiet_turn(self.f, "Bob Second")
        self.assertEqual(24, len(read_log(self.f)[1]))


class JoinNewsTest(NewsScenario):
    """Orion joins Vega's game: Vega's next turn tells it; Orion, who
    joined, is not told of it."""

    def test_a_join_is_news_for_the_others(self):
        f = self.folder()
        header = gf.header_text(2, 100, 3, 100, 1, 1, 9999, "01-01-2020", [(VEGA, 1), ("None", 0)])
        fp.write_game(f.path, 1, header, [gf.planet_record(5, 5, 5, 10, 1, 20, 1, 0)], {}, 3, 2, 100, {(1, 1): 2})
        gf.write(f.path, "games.nd", gf.games_text([(0, 1, 2)]))
        gf.write_callers(f.path, [("Ann Caller", VEGA, [(1, 1)]), ("Bob Second", ORION, [])])

        line = self.visit(f, "Bob Second")
        line.type("4")
        fp.into_turn(line)
        fp.report_to_menu(line)
        fp.end_turn(line)
        self.assertEqual(0, fp.leave(line))
        self.assertNotIn(NEWS, bytes(line.c.raw).decode("cp437", errors="replace"))
        marks, entries = read_log(f)
        self.assertEqual([(1, 1, "12", "Orion League joined the game as player 2.")], entries)
        self.assertEqual([0, 1, 0, 0], marks)

        new_day(f)
        line = self.visit(f, "Ann Caller")
        self.play_to(line, NEWS)
        line.wait(fp.PAUSE)
        line.settle()
        self.assertEqual([("Day 1:", "Orion League joined the game as player 2.")], news_entries(line))
        line.key("\r", "Colonization Report")
        fp.report_to_menu(line)
        fp.end_turn(line)
        self.assertEqual(0, fp.leave(line))
        self.assertEqual([1, 1, 0, 0], read_log(f)[0])


if __name__ == "__main__":
    unittest.main()
