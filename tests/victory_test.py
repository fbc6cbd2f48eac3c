"""The end of a game as its players meet it: the turn that wins it finishes
it, each player sees the end once, and the lobby finishes a game an older
door left won."""

import time
import unittest

from door_folder import door_sys_lines
import galaxy_fixture as gf
from turn_test import TurnTest, home

OVER = "Nova Drift: game 1 is over."
STATUS = "Nova Drift game status:"


def planet(owner, x, tech=5, defenses=1, resources=8, bank=0):
    return gf.planet_record(x, 40, 40, tech, defenses, resources, owner, bank)


def outcome_lines(folder, game=1):
    return gf.read(folder.path, "%d.end" % game).split("\r\n")[:-1]


class VictoryTest(TurnTest):
    def write_game(self, folder, vtype, target, planets, status=1, joined=2, turns=1, names=None):
        """Game 1 of two players: Ann Caller plays slot 1 (Vega Dominion),
        Bob Second slot 2 (Orion League)."""
        names = names or ("Vega Dominion", "Orion League")
        header = gf.header_text(2, 100, 3, 100, 1, vtype, target, "01-01-2020",
                                [(names[0], turns), (names[1], turns)])
        gf.write_game(folder.path, 1, header, planets, {}, 3, 2, 100)
        gf.write(folder.path, "games.nd", gf.games_text([(status, joined, 2)]))
        gf.write_callers(folder.path, [("Ann Caller", names[0], [(1, 1)]),
                                       ("Bob Second", names[1], [(1, 2)])])

    def as_caller(self, folder, name):
        folder.drop("DOOR.SYS", door_sys_lines(name=name))

    def arrive(self, folder):
        """A call up to what shows first after the hints: the end of the
        game or the status screen. Returns the caller and which it was."""
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        c.wait_for(lambda: c.find(OVER) is not None or c.find("Selection:") is not None, timeout=8,
                   what="the end screen or the menu")
        return c, c.find(OVER) is not None

    def past_end_screen(self, c):
        c.wait_text("Press (ENTER) to Continue")
        c.type("\r")
        c.wait_text("Selection:")

    def leave(self, c):
        c.type("q")
        c.wait_exit(timeout=8)

    def test_the_winning_turn_finishes_the_game_and_each_player_sees_its_end_once(self):
        folder = self.folder()
        # Victory points 14: Ann's home world is worth 10 + 1/2, and 3.5 more
        # with a bank of 7.
        self.write_game(folder, 1, 14, [home(), planet(2, 60)])
        c = self.start_turn(folder)
        self.bank_seven_on_the_home_planet(c)
        c.type("n")
        self.menu(c)
        c.type("q")
        while True:
            c.wait_for(lambda: c.find(OVER) is not None or c.find("this turn anyway? (Y/N)") is not None,
                       timeout=10, what="a warning or the end of the game")
            if c.find(OVER):
                break
            c.settle(0.1)
            c.type("y")
        # The save finished the game: the registry and the outcome file.
        self.assertEqual(gf.games_text([(2, 2, 2)]), gf.read(folder.path, "games.nd"))
        end = outcome_lines(folder)
        self.assertEqual([" 1 ", " 1 ", " 2 ", " 1 ", " 14 ", " 2 "], end[:6])  # winner 1; day 2; type 1, 14
        self.assertEqual(["Vega Dominion", " 2 ", " 1 ", " 10 ", " 20 ", " 14 ", " 0 "], end[6:13])
        self.assertEqual(["Orion League", " 1 ", " 1 ", " 5 ", " 8 ", " 10 ", " 0 "], end[13:20])
        # The game's news, in the same commit, tells both players.
        news = [line for line in gf.read(folder.path, "1.evt").split("\r\n") if "The game is over." in line]
        self.assertEqual(1, len(news), news)
        number, day, readers, text = news[0].split(",", 3)
        self.assertEqual(("2", "12", "The game is over. Won by:Vega Dominion"), (day, readers, text))
        # The winner's end screen, on the way back to the lobby.
        c.settle(0.2)
        self.assertEqual("Won by:Vega Dominion", c.row(3))
        self.assertIsNotNone(c.find("Vega Dominion" + " " * 7 + "      2            1           10           20"
                                    "         14"), c.dump())
        self.assertIsNotNone(c.find("Victory Condition - Victory Points:  14"), c.dump())
        self.assertIsNotNone(c.find("The game ended on day 2, after 3 turns played in all."), c.dump())
        self.past_end_screen(c)
        self.assertEqual("Finished Games: 1 (Vega Dominion)", c.row(7))
        self.assertEqual("You may play games:  None", c.row(8))
        self.assertEqual([" 1 ", " 0 "], [outcome_lines(folder)[12], outcome_lines(folder)[19]])
        # A finished game cannot be played.
        c.type("2")
        self.wait_row(c, 20, "You are not involved in any games at this time.")
        c.type("\r")
        self.leave(c)

        # The winner's next call: no end screen again.
        c, over = self.arrive(folder)
        self.assertFalse(over, c.dump())
        self.leave(c)
        # The other player sees it at the next call, once.
        self.as_caller(folder, "Bob Second")
        c, over = self.arrive(folder)
        self.assertTrue(over, c.dump())
        self.assertEqual("Won by:Vega Dominion", c.row(3))
        self.past_end_screen(c)
        self.assertEqual([" 1 ", " 1 "], [outcome_lines(folder)[12], outcome_lines(folder)[19]])
        self.assertEqual("Game(s) needing more players: None", c.row(3))
        self.leave(c)
        c, over = self.arrive(folder)
        self.assertFalse(over, c.dump())
        self.assertEqual("Finished Games: 1 (Vega Dominion)", c.row(7))
        self.leave(c)

    def wait_row(self, c, row, text, timeout=5):
        c.wait_for(lambda: c.row(row) == text, timeout, "row %d to read %r (now %r)" % (row, text, c.row(row)))

    def test_a_game_an_older_door_left_won_is_finished_as_the_lobby_loads_it(self):
        """Still open in the registry, though won: both players hold two
        planets (the target); Orion League's are worth more, and wins."""
        folder = self.folder()
        self.write_game(folder, 2, 2, [home(), planet(1, 61), planet(2, 62, bank=20), planet(2, 63)],
                        status=0, joined=1)
        c, over = self.arrive(folder)
        self.assertTrue(over, c.dump())
        self.assertEqual("Won by:Orion League", c.row(3))
        self.assertEqual(gf.games_text([(2, 1, 2)]), gf.read(folder.path, "games.nd"))
        self.assertTrue(folder.exists("judged.nd"))
        self.assertEqual([" 1 ", " 2 "], outcome_lines(folder)[:2])
        self.past_end_screen(c)
        self.assertEqual("Game(s) needing more players: None", c.row(3))
        self.assertEqual("Finished Games: 1 (Orion League)", c.row(7))
        # Nobody may join it: no game needs players.
        c.type("4")
        self.wait_row(c, 20, "No games need additional players at this time.")
        c.type("\r")
        self.leave(c)

    def test_a_game_nobody_has_won_goes_on(self):
        folder = self.folder()
        self.write_game(folder, 2, 3, [home(), planet(1, 61), planet(2, 62)])
        c, over = self.arrive(folder)
        self.assertFalse(over, c.dump())
        self.assertEqual("Finished Games: None", c.row(7))
        self.assertEqual("You may play games:  1", c.row(8))
        self.assertEqual(gf.games_text([(1, 2, 2)]), gf.read(folder.path, "games.nd"))
        self.assertFalse(folder.exists("1.end"))
        self.leave(c)

    def test_names_are_shown_plain(self):
        """An empire's name with the door's colour marks in it colours
        neither the end screen nor the finished row."""
        folder = self.folder()
        self.write_game(folder, 2, 1, [home()], names=("^Red^ Star", "Orion League"))
        c, over = self.arrive(folder)
        self.assertTrue(over, c.dump())
        self.assertEqual("Won by:^Red^ Star", c.row(3))
        self.past_end_screen(c)
        self.assertEqual("Finished Games: 1 (Red Star)", c.row(7))
        self.leave(c)


if __name__ == "__main__":
    unittest.main()
