"""The caller's output stage changes bytes, never the screen: every main
screen of a turn, recorded from the programs without the stage
(build/unshaped/), is drawn by pyte from those bytes and from the same
bytes shaped, and both screens match cell for cell (character and
attributes) with the cursor in the same place. A caller without ANSI gets
the very bytes it got before."""

import os
import unittest
from concurrent.futures import ThreadPoolExecutor

import main_screens
from main_screens import Renderer

BUILD = os.environ.get("ND_BUILD", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
UNSHAPED = os.path.join(BUILD, "unshaped")


def both(record):
    """`record` of the unshaped programs and of the programs, at once: each
    call has a game folder of its own, and the doors spend most of it
    waiting (for the terminal's answer, at the goodbye)."""
    with ThreadPoolExecutor(2) as pool:
        return list(pool.map(record, (UNSHAPED, BUILD)))


class ScreenShapingTest(unittest.TestCase):
    def test_every_main_screen_is_drawn_alike_in_fewer_bytes(self):
        pieces = main_screens.record(UNSHAPED)
        shaped = main_screens.shape(BUILD, pieces)
        raw_terminal, shaped_terminal = Renderer(), Renderer()
        for (name, raw), (_, out) in zip(pieces, shaped):
            raw_terminal.feed(raw)
            shaped_terminal.feed(out)
            with self.subTest(screen=name):
                self.assertEqual(raw_terminal.cells(), shaped_terminal.cells())
                self.assertEqual(raw_terminal.cursor(), shaped_terminal.cursor())
                self.assertLess(len(out), len(raw))

    def test_the_door_draws_what_it_drew_before(self):
        """The programs themselves, with their own waits and pauses: each
        screen as the unshaped programs leave it."""
        before, after = both(main_screens.record)
        old, new = Renderer(), Renderer()
        for (name, raw), (_, out) in zip(before, after):
            old.feed(raw)
            new.feed(out)
            with self.subTest(screen=name):
                self.assertEqual([[c.data for c in row] for row in old.cells()],
                                 [[c.data for c in row] for row in new.cells()])
                self.assertEqual(old.cells(), new.cells())

    def test_a_caller_without_ansi_gets_the_same_bytes(self):
        before, after = both(main_screens.record_plain)
        for (name, raw), (_, out) in zip(before, after):
            with self.subTest(screen=name):
                self.assertEqual(raw, out)


if __name__ == "__main__":
    unittest.main()
