"""The caller's keys as the door takes them: the escape sequences of cursor
and function keys never reach a prompt, and the rest of an over-long answer
never reaches the next one."""

import time
import unittest

from caller import Caller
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

    def test_the_rest_of_the_name_typed_after_the_field_ended_goes(self):
        folder = self.folder()
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        c.wait_text("Enter the name of your Empire:")
        c.type(self.NAME[:20])
        c.wait_text("Selection:")
        c.type(self.NAME[20:] + "\r")
        self.assert_at_the_menu(c)
        self.assertEqual(self.NAME[:20], self.empire_name(folder))

    def test_cursor_and_function_keys_at_the_menu_do_nothing(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        # Down, Home and F10 once read as B, 1 and 2 1.
        c.type(ESC + "[B" + ESC + "[1~" + ESC + "[21~" + ESC + "OP")
        self.assert_at_the_menu(c)


class ReturnKeysTest(LobbyTest):
    def test_a_return_from_a_turn_asks_the_terminal_nothing(self):
        folder = self.folder()
        c = self.arrive(folder, "Vega Dominion")
        c.type("q")
        c.wait_exit(timeout=8)
        gf.write(folder.path, "1.nod", " 1 \r\n")  # node 1 played game 1
        # The turn program hands the session back as it does when it starts
        # the lobby in its own place: the values in the environment, stamped
        # with the process id the lobby will run as.
        now = time.localtime()
        carried = ("start=%d;adjust=0;print=0;page=0;alarm=0;display=-1;ansi=-1;colour=-1;level=30;next=32" %
                   (now.tm_hour * 60 + now.tm_min))
        script = 'NOVADRIFT_SESSION="pid=$$;$CARRIED" exec "$0" "$@"'
        # A terminal that would never answer the question: asking would show.
        c = Caller(["/bin/sh", "-c", script, folder.nd1, folder.config], cwd=folder.path,
                   env={"CARRIED": carried}, answer_dsr=False)
        self.addCleanup(c.stop)
        c.wait_text("Selection:", timeout=8)
        self.assertNotIn(b"\x1b[6n", c.raw)
        self.assertFalse(folder.exists("1.nod"))
        c.type("q")
        self.assertEqual(0, c.wait_exit(timeout=8))


if __name__ == "__main__":
    unittest.main()
