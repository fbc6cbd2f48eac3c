"""The caller's keys as the door takes them: the escape sequences of cursor
and function keys never reach a prompt, and the rest of an over-long answer
never reaches the next one."""

import time
import unittest

from door_line_test import DriverTest
from lobby_test import LobbyTest
import galaxy_fixture as gf

ESC = "\x1b"
CURSOR_KEYS = [ESC + s for s in ("[A", "[B", "[C", "[D", "OA", "OB")]
EDITING_KEYS = [ESC + s for s in ("[1~", "[2~", "[3~", "[4~", "[5~", "[6~", "[H", "[F")]
FUNCTION_KEYS = [ESC + s for s in ("OP", "OQ", "OR", "OS", "[15~", "[17~", "[21~", "[23~", "[24~",
                                   "[1;5A", "[15;2~")]


class SocketKeysTest(DriverTest):
    def test_keys_amid_text_leave_only_the_text(self):
        c = self.start()
        c.type("ab" + "".join(CURSOR_KEYS) + "cd" + "".join(EDITING_KEYS) + "ef" + "".join(FUNCTION_KEYS) +
               "gh\r")
        c.wait_text("You said: [abcdefgh]")
        self.assertIsNotNone(c.find("Say: abcdefgh"), c.dump())

    def test_alt_keys_amid_text_leave_only_the_text(self):
        c = self.start()
        c.type("ab" + ESC + "1" + ESC + "?" + ESC + " " + ESC + "x" + "cd\r")
        c.wait_text("You said: [abcd]")

    def test_a_backspace_after_a_sequence_still_erases(self):
        c = self.start()
        c.type("name" + ESC + "[D" + "\b\bmo\r")
        c.wait_text("You said: [namo]")


class PtyKeysTest(SocketKeysTest):
    mode = "pty"


class LobbyKeysTest(LobbyTest):
    NAME = "The Grand Republic of Quasar Stars"

    def assert_at_the_menu(self, c):
        """A refused option answers with its message: the door is still at the
        menu, and took nothing typed before as a choice."""
        c.type("5")
        self.wait_row(c, 20, "No games created yet.")
        self.assertEqual("Nova Drift game status:", c.row(1))
        self.assertIsNone(c.proc.poll())

    def empire_name(self, folder):
        return folder.read("user.nd")[20:40].decode("cp437")

    def test_an_over_long_empire_name_keeps_its_first_twenty_characters(self):
        folder = self.folder()
        c = self.arrive(folder, self.NAME)
        self.assert_at_the_menu(c)
        self.assertEqual(self.NAME[:20], self.empire_name(folder))
        c.type("\rq")
        self.assertEqual(0, c.wait_exit(timeout=8))

    def test_an_over_long_empire_name_typed_key_by_key_keeps_its_first_twenty_characters(self):
        folder = self.folder()
        c = self.arrive(folder, "")
        # A fast typist: the field ends by itself under the caller's fingers,
        # and the rest of the name, its Q and its Enter, comes on in stride.
        for key in self.NAME + "\r":
            c.type(key)
            time.sleep(0.05)
        c.wait_text("Selection:")
        self.assert_at_the_menu(c)
        self.assertEqual(self.NAME[:20], self.empire_name(folder))

    def test_a_full_target_then_the_answer_to_the_next_question(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        # 9999 fills the target's field; the caller reads the next question
        # for half a second and answers it without an Enter before.
        self.generate(c, target="9999", enter="", meanwhile=lambda: time.sleep(0.5))
        c.wait_exit(timeout=15)
        self.assertTrue(folder.exists("nd2.ran"), c.dump())
        header = gf.read(folder.path, "1.gax")
        self.assertTrue(header.startswith("".join(gf.number_line(v) for v in (2, 100, 3, 100, 1, 1, 9999))), header)

    def test_cursor_and_function_keys_at_the_menu_do_nothing(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        # Down, Home and F10 once read as B, 1 and 2 1.
        c.type(ESC + "[B" + ESC + "[1~" + ESC + "[21~" + ESC + "OP")
        self.assert_at_the_menu(c)

    def test_alt_with_a_digit_at_the_menu_does_nothing(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        # Alt-1 once opened the guide, Alt-3 the galaxy configuration.
        c.type(ESC + "1" + ESC + "3" + ESC + "4" + ESC + "Q")
        self.assert_at_the_menu(c)


if __name__ == "__main__":
    unittest.main()
