"""The door kit as a caller meets it, over a socket and under a pseudo terminal."""

import os
import termios
import time
import unittest

from caller import Caller, LocalSession, program
from door_folder import DoorFolder

DRIVER = program("door_driver")


class DriverTest(unittest.TestCase):
    """The test driver started as a BBS starts a door: in a folder with its
    configuration file and a DOOR.SYS, asking the caller's terminal for ANSI."""
    mode = "socket"

    def folder(self, **kwargs):
        folder = DoorFolder(**kwargs)
        self.addCleanup(folder.cleanup)
        return folder

    def start(self, *args, folder=None, **kwargs):
        folder = folder or self.folder()
        caller = Caller([DRIVER, folder.config, "--detect"] + list(args), mode=self.mode, cwd=folder.path,
                        **kwargs)
        self.addCleanup(caller.stop)
        caller.wait_text("Say:")
        return caller

    def answer(self, caller, text):
        caller.type(text + "\r")
        caller.wait_text("You said: [%s]" % text)


def stop_a_long_picture(test):
    """The caller's Q while a picture far longer than the line holds is on its
    way: the door looks for it between blocks and stops there."""
    folder = test.folder()
    lines = ["\x1b[0;36mline %06d of the long picture" % n for n in range(40000)]
    with open(folder.file("long.ans"), "wb") as f:
        f.write("\r\n".join(lines).encode("cp437") + b"\r\n\x1b[0;1;33mTHE END\r\n")
    c = test.start(folder=folder)
    c.type("ansi long.ans\r")
    # On the line, not on the screen: a busy machine may read so much at once
    # that the first lines have scrolled away before the screen is looked at.
    c.wait_for(lambda: b"line 000" in c.raw, timeout=10, what="the picture's first lines")
    c.type("q")
    c.type("after\r")
    c.wait_text("You said: [after]", timeout=30)
    test.assertNotIn(b"THE END", c.raw)
    test.assertNotIn(b"line 039999", c.raw)


class SocketTest(DriverTest):
    def test_a_stop_key_ends_a_long_picture(self):
        stop_a_long_picture(self)

    def test_a_lone_esc_is_a_key_of_its_own(self):
        c = self.start()
        c.type("\x1b")
        time.sleep(0.6)   # well past the wait for the rest of a sequence
        c.type("after\r")   # not Alt-a: the Esc went alone, and the prompt took no notice
        c.wait_text("You said: [after]")

    def test_markup_colours_at_their_cells(self):
        c = self.start()
        self.assertEqual("Nova Drift test screen", c.row(2)[4:])
        nova, drift, screen = c.cell(2, 5), c.cell(2, 10), c.cell(2, 22)
        self.assertEqual(("brown", True), (nova.fg, nova.bold))      # yellow
        self.assertEqual(("red", True), (drift.fg, drift.bold))      # bright red
        self.assertEqual(("cyan", True), (screen.fg, screen.bold))   # bright cyan
        self.assertEqual(("white", True), (c.cell(2, 9).fg, c.cell(2, 9).bold))
        dark = c.cell(3, 5)
        self.assertEqual(("Dark yellow and green", "brown", False), (c.row(3)[4:], dark.fg, dark.bold))
        self.assertEqual("╔══╗ box", c.row(4)[4:])

    def test_echo_and_answer(self):
        c = self.start()
        self.answer(c, "hello there")
        row, _ = c.find("Say: hello there")
        self.assertEqual(("white", True), (c.cell(row, 6).fg, c.cell(row, 6).bold))

    def test_backspace_erases_on_screen(self):
        c = self.start()
        c.type("abcd\b\bXY\r")
        c.wait_text("You said: [abXY]")
        self.assertIsNotNone(c.find("Say: abXY"))

    def test_long_answer_wraps_at_the_last_blank(self):
        c = self.start()
        words = ("alpha beta gamma delta " * 5).strip()
        c.type(words + "\r")
        c.wait_text("You said: [")
        row, _ = c.find("Say: alpha")
        first, second = c.row(row), c.row(row + 1)
        self.assertLessEqual(len(first), 79)
        self.assertTrue(first.endswith(("alpha", "beta", "gamma", "delta")), first)
        self.assertEqual(words, (first[5:] + " " + second).strip())

    def test_backspace_climbs_back_to_the_wrapped_row(self):
        c = self.start()
        c.type("x" * 60 + " " + "y" * 15)   # wraps: 15 y's on the next row
        c.settle()
        c.type("\b" * 16 + "Z\r")
        c.wait_text("You said: [%s]" % ("x" * 60 + "Z"))
        self.assertIsNotNone(c.find("Say: " + "x" * 60 + "Z"))

    def test_time_out_answers_minus_one(self):
        c = self.start("--timeout=2")
        started = time.monotonic()
        c.wait_text("Timed out", timeout=6)
        self.assertGreaterEqual(time.monotonic() - started, 1.5)
        self.assertEqual(0, c.wait_exit())

    def test_hang_up_ends_the_door_within_a_second(self):
        c = self.start()
        c.hang_up()
        started = time.monotonic()
        self.assertEqual(0, c.wait_exit(timeout=3))
        self.assertLess(time.monotonic() - started, 1.0)

    def test_quit_says_goodbye(self):
        c = self.start()
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        c.settle(0.1)
        self.assertIsNotNone(c.find("Thank you for using Nova Drift"))
        self.assertIsNotNone(c.find("Please wait while Test BBS reloads."))


class TelnetTest(DriverTest):
    def test_door_greets_with_its_options(self):
        c = self.start()
        self.assertIn((251, 1), c.telnet_commands)   # WILL ECHO
        self.assertIn((251, 3), c.telnet_commands)   # WILL SUPPRESS-GO-AHEAD

    def test_negotiation_and_enter_forms_never_reach_the_game(self):
        c = self.start()
        c.send(bytes([255, 253, 1, 255, 251, 24, 255, 250, 24, 0]) + b"xterm" + bytes([255, 240]))
        c.send(b"ab\r\n")
        c.wait_text("You said: [ab]")
        c.send(b"cd\r\x00")
        c.wait_text("You said: [cd]")
        c.send(b"ef\n")
        c.wait_text("You said: [ef]")
        self.assertIn((254, 24), c.telnet_commands)   # DONT TERMINAL-TYPE

    def test_keys_arrive_once(self):
        c = self.start()
        self.answer(c, "first")
        c.send(b"keys\r\n")
        c.settle()
        c.send(bytes([255, 255]) + b"\r\n" + bytes([13, 0, 127, 255, 241]) + b"q")
        c.wait_text("K255 K13 K13 K8")
        self.assertNotIn("K10", c.dump())
        self.assertNotIn("K0", c.dump())


class PlainSocketTest(DriverTest):
    def test_telnet_off_passes_255(self):
        c = self.start("--no-telnet", telnet=False)
        c.send(b"keys\r")
        c.settle()
        c.send(bytes([255, 255]) + b"q")
        c.wait_text("K255 K255")
        self.assertEqual([], c.telnet_commands)


class PtyTest(DriverTest):
    mode = "pty"

    def test_a_stop_key_ends_a_long_picture(self):
        stop_a_long_picture(self)

    def test_raw_mode_for_the_session_and_restored_after(self):
        c = self.start()
        during = termios.tcgetattr(c.slave)
        self.assertFalse(during[3] & termios.ICANON)
        self.assertFalse(during[3] & termios.ECHO)
        self.answer(c, "one two")
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))

    def test_markup_and_wrap_under_a_pty(self):
        c = self.start()
        self.assertEqual(("brown", True), (c.cell(2, 5).fg, c.cell(2, 5).bold))
        words = ("one two three four five six " * 4).strip()
        c.type(words + "\r")
        c.wait_text("You said: [")
        row, _ = c.find("Say: one")
        self.assertEqual(words, (c.row(row)[5:] + " " + c.row(row + 1)).strip())

    def test_closing_the_pty_ends_the_door(self):
        c = self.start()
        c.hang_up()
        started = time.monotonic()
        self.assertEqual(0, c.wait_exit(timeout=3))
        self.assertLess(time.monotonic() - started, 1.0)

    def test_hang_up_restores_the_terminal(self):
        c = self.start()
        c.proc.send_signal(1)  # SIGHUP, as a BBS does when the caller drops
        started = time.monotonic()
        self.assertEqual(0, c.wait_exit(timeout=3))
        self.assertLess(time.monotonic() - started, 1.0)
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))

    def test_terminate_restores_the_terminal(self):
        c = self.start()
        c.proc.terminate()
        c.wait_exit(timeout=3)
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))

    def test_crash_restores_the_terminal(self):
        c = self.start()
        c.proc.send_signal(11)  # SIGSEGV
        self.assertLess(c.wait_exit(timeout=3), 0)
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))


class SysopTerminalTest(DriverTest):
    def test_remote_call_is_mirrored_on_the_sysop_terminal(self):
        c = self.start(sysop=True)
        c.sysop.wait_text("╔══╗ box")
        self.assertEqual(c.row(2), c.sysop.row(2))
        self.assertEqual(("brown", True), (c.sysop.cell(2, 5).fg, c.sysop.cell(2, 5).bold))
        self.assertEqual(("red", True), (c.sysop.cell(2, 10).fg, c.sysop.cell(2, 10).bold))
        # The sysop types into the caller's answer.
        c.sysop.type("sysop")
        c.wait_text("Say: sysop")
        c.type(" here\r")
        c.wait_text("You said: [sysop here]")
        c.sysop.wait_text("You said: [sysop here]")

    def test_local_session_draws_the_screen_and_reads_the_keyboard(self):
        t = LocalSession([DRIVER, "LOCAL"])
        self.addCleanup(t.stop)
        t.wait_text("Say:")
        self.assertEqual("╔══╗ box", t.row(4)[4:])
        self.assertEqual(("brown", True), (t.cell(2, 5).fg, t.cell(2, 5).bold))
        self.assertEqual(("brown", False), (t.cell(3, 5).fg, t.cell(3, 5).bold))
        t.type("local words\r")
        t.wait_text("You said: [local words]")
        t.type("quit\r")
        self.assertEqual(0, t.wait_exit())
        self.assertEqual(t.modes_before, termios.tcgetattr(t.slave))


class SerialTest(DriverTest):
    mode = "serial"

    def test_the_named_device_is_the_line_in_raw_mode(self):
        c = self.start()
        self.assertEqual("Nova Drift test screen", c.row(2)[4:])
        self.assertFalse(termios.tcgetattr(c.slave)[3] & termios.ICANON)
        self.answer(c, "over the modem")
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))

    def test_the_goodbye_waits_on_the_line_for_a_caller_who_reads_late(self):
        # The door ends while its last screen is still unread, and neither
        # waits for the caller to read it nor throws it away.
        c = self.start()
        c.type("quit\r")
        self.assertEqual(0, c.proc.wait(timeout=5))
        c.wait_text("Please wait while Test BBS reloads.")
        self.assertIsNotNone(c.find("Thank you for using Nova Drift"))
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))

    def test_a_hang_up_reaches_the_modem(self):
        c = self.start()
        c.type("hangup\r")
        # DTR low for two delays, then "ATH1": some eight seconds.
        self.assertEqual(62, c.wait_exit(timeout=30))
        self.assertIsNotNone(c.find("Thanks for calling, "))
        self.assertIn(b"ATH1\r\n", c.raw)
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))


class FossilTest(DriverTest):
    def test_star_dropped_only_with_fd(self):
        c = self.start("/FD")
        c.type("a*b\r")
        c.wait_text("You said: [ab]")


if __name__ == "__main__":
    unittest.main()
