"""One game of the self-play league (bench/league.py) played to its end:
two bots create and join a galaxy of 100 planets through the lobby and take
their turns as callers do, one door process a visit, until the score board
names a winner. After every day the game's files must load and hold their
values in their fields, and no fleet may vanish unless its owner saw it go."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import league  # noqa: E402

league.load_modules(os.environ.get("ND_BUILD", os.path.join(os.path.dirname(__file__), "..", "build")))


class LeagueGameTest(unittest.TestCase):
    def test_a_points_game_is_played_to_its_winner(self):
        # 2 players, size 100, 19 fleets, 100 planets, 250 victory points:
        # the one-ship fleets of the trick against the turtle's defenses.
        run = league.GameRun((2, 100, 19, 100, 1, 250), ("trick", "turtle"), seed=7, days=40)
        result = run.run()
        self.assertNotIn("error", result, result.get("error"))
        self.assertEqual([], result["problems"])
        self.assertIn(result["winner"], (1, 2), "no winner named by day 40")
        # no trick wins in the first days, and the board lists the game finished
        self.assertGreaterEqual(result["day"], 5)
        self.assertTrue(result["finished_listed"])


if __name__ == "__main__":
    unittest.main()
