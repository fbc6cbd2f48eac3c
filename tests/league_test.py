"""One game of the self-play league (bench/league.py) played to its end:
two bots create and join a galaxy of 100 planets through the lobby and take
their turns as callers do, one door process a visit, until the score board
names a winner. After every day the game's files must load and hold their
values in their fields, and no fleet may vanish unless its owner saw it go."""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import league  # noqa: E402

league.load_modules(os.environ.get("ND_BUILD", os.path.join(os.path.dirname(__file__), "..", "build")))
import fleet_play as fp  # noqa: E402

TARGET = 250


class QuickGame(league.GameRun):
    """A league game whose callers look at the score board only once the
    planets' worth in the files comes within a day's banking of the target
    (the league itself looks every day)."""

    def read_score(self):
        h = fp.read_header(self.folder.path, self.game)
        planets = fp.read_planets(self.folder.path, self.game, h["planets"])
        best = 0
        for p in range(1, h["players"] + 1):
            worth = 0
            for pl in planets[1:]:
                if pl["owner"] == p and pl["x"] >= 0:
                    worth = math.floor(worth + 10 + pl["defenses"] / 2 + pl["bank"] / 2)
            best = max(best, worth)
        if best < TARGET - 30:
            return None, False
        return super().read_score()


class LeagueGameTest(unittest.TestCase):
    def test_a_points_game_is_played_to_its_winner(self):
        # 2 players, size 100, 7 fleets, 100 planets, 250 victory points: the
        # turtle's defenses against the economy's resources and bank.
        run = QuickGame((2, 100, 7, 100, 1, TARGET), ("turtle", "economy"), seed=7, days=40)
        result = run.run()
        self.assertNotIn("error", result, result.get("error"))
        self.assertEqual([], result["problems"])
        self.assertIn(result["winner"], (1, 2), "no winner named by day 40")
        # nobody wins in the first days, and the lobby lists the game finished
        self.assertGreaterEqual(result["day"], 5)
        self.assertTrue(result["finished_listed"])


if __name__ == "__main__":
    unittest.main()
