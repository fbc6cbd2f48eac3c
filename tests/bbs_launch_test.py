"""The door started the ways Linux BBSes start it, and what the caller meets.

Synchronet, WWIV, ENiGMA½, telnetd and socat run a standard-input door under
a pseudo terminal that is its controlling terminal (forkpty); Maximus, Envy
and Synchronet's socket doors hand it a TCP socket named in DOOR32.SYS; and
a plain telnet set-up puts telnetd or socat between the caller's telnet
client and the door (serve_test.py). In every one of them the caller must get the game and
nothing of the sysop's console: no local mirror, status bar or sysop keys.
"""

import os
import re
import termios
import unittest

from caller import Caller, program
from door_folder import DoorFolder, bbsdev_lines, door32_lines, door_sys_lines, read_lines, write_lines
import fleet_play as fp
import galaxy_fixture as gf
from processes import live_children, running_in, wait_gone

DRIVER = program("door_driver")
ND1 = program("nd1")

# What the sysop's keys are on a terminal, typed by the caller instead.
# Each one would be seen: a shell or chat on the caller's screen, the call
# ended, the minutes left or the level or switches written back changed.
SYSOP_KEYS = (
    ("F5 (shell)", "\x1b[15~"),
    ("F10 (chat)", "\x1b[21~"),
    ("F8 (back to the BBS)", "\x1b[19~"),
    ("F3, F4, F7 (printer, page bell, alarm)", "\x1bOR\x1bOS\x1b[18~"),
    ("F9 (mirror), Home (legend)", "\x1b[20~\x1b[H"),
    ("Up, Up, Down (minutes)", "\x1b[A\x1b[A\x1b[B"),
    ("Right, Right, Left (level)", "\x1b[C\x1b[C\x1b[D"),
)

# The UTF-8 form of CP437's box and block characters: the sysop's mirror,
# never the caller's line (CP437 unless --utf8).
MIRROR_BYTES = [bytes([b]).decode("cp437").encode("utf-8") for b in range(176, 224)]
ALTERNATE_SCREEN = b"\x1b[?1049h"


class LaunchTest(unittest.TestCase):
    def folder(self, **kwargs):
        folder = DoorFolder(**kwargs)
        self.addCleanup(folder.cleanup)
        return folder

    def launch(self, argv, folder, mode="ctty", **kwargs):
        c = Caller(argv, mode=mode, cwd=folder.path, **kwargs)
        self.addCleanup(c.stop)
        return c

    def driver(self, folder, mode="ctty", **kwargs):
        c = self.launch([DRIVER, folder.config, "--detect"], folder, mode, **kwargs)
        c.wait_text("Say:")
        c.settle()
        return c

    def assert_game_alone(self, c):
        """Only the game reached the caller: no sysop view drawn over it."""
        self.assertNotIn(ALTERNATE_SCREEN, c.raw)
        self.assertEqual([], [b for b in MIRROR_BYTES if b in c.raw])
        self.assertEqual(("", ""), (c.row(24), c.row(25)), c.dump())

    def type_sysop_keys(self, c):
        """The caller types every sysop key; none may start anything."""
        for name, keys in SYSOP_KEYS:
            with self.subTest(key=name):
                c.type(keys)
                c.settle()
                self.assertIsNone(c.proc.poll(), "the door ended")
                self.assertEqual([], live_children(c.proc.pid), "the door started a program")
                for text in (b"Sysop has exited", b"CHAT active"):
                    self.assertNotIn(text, c.raw)

    def left(self, c):
        """The minutes left, as the driver's "time" answer shows them."""
        shown = lambda: re.findall(rb"Left: +(\d+)", c.raw)
        before = len(shown())
        c.type("time\r")
        c.wait_for(lambda: len(shown()) > before, what="the minutes left")
        c.settle()
        return int(shown()[-1])


class ControllingTerminalTest(LaunchTest):
    """The test driver on a pseudo terminal that is its controlling terminal,
    cooked, as Synchronet and WWIV leave it."""

    def test_the_caller_gets_the_game_alone_in_raw_mode(self):
        folder = self.folder()
        c = self.driver(folder)
        self.assert_game_alone(c)
        self.assertEqual(["", "    Nova Drift test screen", "    Dark yellow and green", "    ╔══╗ box",
                          "    Hello Ann Caller, in colour", "Say:"], [c.row(n) for n in range(1, 7)])
        self.assertEqual(1, c.raw.count("╔══╗ box".encode("cp437")))
        during = termios.tcgetattr(c.slave)
        self.assertFalse(during[3] & (termios.ICANON | termios.ECHO))
        c.type("one two\r")
        c.wait_text("You said: [one two]")
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        c.settle(0.1)
        self.assertIsNotNone(c.find("Thank you for using Nova Drift"))
        self.assert_game_alone(c)
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))

    def test_sysop_keys_typed_by_the_caller_do_nothing(self):
        for port in ("COM1:", "COM0:"):
            with self.subTest(port=port):
                folder = self.folder(drop_lines=door_sys_lines(port=port))
                c = self.driver(folder)
                before = self.left(c)
                self.type_sysop_keys(c)
                c.type("\r")
                c.wait_text("You said:")
                self.assertIn(self.left(c), (before, before - 1))
                c.type("quit\r")
                self.assertEqual(0, c.wait_exit())
                written = read_lines(folder.drop_path)
                expected = door_sys_lines(port=port)
                for line in (7, 8, 9, 15):   # printer, page bell, alarm, level
                    self.assertEqual(expected[line - 1], written[line - 1], "DOOR.SYS line %d" % line)
                self.assertIn(written[18], ("60", "59"))
                c.stop()

    def test_hanging_up_ends_the_door(self):
        folder = self.folder()
        c = self.driver(folder)
        c.hang_up()
        self.assertEqual(0, c.wait_exit(timeout=5))
        self.assertEqual({}, wait_gone(folder.path))


    def test_a_modem_that_is_the_controlling_terminal_is_the_callers(self):
        folder = self.folder()
        c = self.driver(folder, mode="serial-ctty")
        self.assert_game_alone(c)
        self.type_sysop_keys(c)
        c.type("over the modem\r")
        c.wait_text("You said: [over the modem]")
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        self.assert_game_alone(c)


class LobbyTest(LaunchTest):
    """nd1 in a game folder under the controlling-terminal launch."""

    def test_a_caller_meets_the_lobby_alone(self):
        folder = self.folder(seed=True)
        c = self.launch([ND1, folder.config], folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=10)
        c.settle()
        self.type_sysop_keys(c)   # none of them is Y or N either
        c.type("n")
        c.wait_text("Enter the name of your Empire:")
        c.type("Vega Dominion\r")
        c.wait_text("Selection:")
        c.settle()
        self.assertEqual("Nova Drift game status:", c.row(1))
        self.assert_game_alone(c)
        c.type("q")
        self.assertEqual(0, c.wait_exit(timeout=10))
        self.assertIsNotNone(c.find("Thank you for using Nova Drift"))
        self.assert_game_alone(c)


class ModemTurnTest(LaunchTest):
    """nd1 on a modem's serial device, through a turn and back: the device
    is opened once a session, however often the programs replace each
    other (each program used to open it again beside the one it was
    handed)."""

    def open_on(self, pid, device):
        fds = os.listdir("/proc/%d/fd" % pid)
        return sum(1 for fd in fds if os.path.realpath("/proc/%d/fd/%s" % (pid, fd)) == device)

    def door_pid(self, folder, name):
        found = running_in(folder.path)
        self.assertEqual([name], list(found.values()))
        return next(iter(found))

    def test_the_modems_device_is_open_once_through_a_turn(self):
        folder = self.folder(seed=True)
        c = self.launch([ND1, folder.config], folder, mode="serial")
        device = os.ttyname(c.slave)
        line = fp.Line(folder, self, caller=c)
        fp.arrive(folder, self, "Vega Dominion", line=line)
        self.assertEqual(1, self.open_on(self.door_pid(folder, "nd1"), device))
        fp.create_galaxy(line)
        fp.into_turn(line)
        self.assertEqual(1, self.open_on(self.door_pid(folder, "nd2"), device))
        fp.report_to_menu(line)
        fp.end_turn(line)
        self.assertEqual(1, self.open_on(self.door_pid(folder, "nd1"), device))
        line.type("q")
        self.assertEqual(0, c.wait_exit(timeout=10))
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))


class OneNodeBoardTest(LaunchTest):
    """A one-node board names its node 0 in DOOR.SYS."""

    def test_node_zero_plays_the_galaxy_it_creates(self):
        folder = self.folder(seed=True, drop_lines=door_sys_lines(node=0))
        line = fp.Line(folder, self)
        fp.arrive(folder, self, "Zero Dominion", line=line)
        fp.create_galaxy(line)
        fp.into_turn(line)
        fp.report_to_menu(line)
        fp.end_turn(line)
        self.assertEqual(1, fp.read_header(folder.path, 1)["turns"][1])
        self.assertEqual(0, fp.leave(line))
        self.assertFalse(folder.exists("HATCH.ERR"))


class ShellPipesTest(LaunchTest):
    """Mystic runs the command line through /bin/sh, the door's standard
    input and output redirected: no terminal at all."""

    def test_a_caller_quits_and_the_next_hangs_up(self):
        folder = self.folder(seed=True)
        command = ["/bin/sh", "-c", "%s %s" % (ND1, folder.config)]
        line = fp.Line(folder, caller=self.launch(command, folder, mode="pipes"))
        fp.arrive(folder, self, "Vega Dominion", line=line)
        self.assertEqual(0, fp.leave(line))
        self.assertIsNotNone(line.find("Thank you for using Nova Drift"), line.dump())
        again = fp.arrive(folder, self, line=fp.Line(folder, caller=self.launch(command, folder, mode="pipes")))
        again.c.hang_up()
        self.assertEqual(0, again.c.wait_exit(timeout=5))
        self.assertEqual({}, wait_gone(folder.path))


class PortTextTest(LaunchTest):
    """Some Linux BBSes write "COM0:" as the port of a telnet node: the line
    the door was given still carries the call, and the port text goes back
    into DOOR.SYS as it was read."""

    def test_com0_under_a_pty_and_over_a_socket(self):
        for mode, port in (("ctty", "COM0:"), ("socket", "COM0:"), ("ctty", "LOCAL")):
            with self.subTest(mode=mode, port=port):
                folder = self.folder(drop_lines=door_sys_lines(port=port))
                c = self.driver(folder, mode)
                self.assertIsNotNone(c.find("Hello Ann Caller, in colour"), c.dump())
                self.assert_game_alone(c)
                c.type("here\r")
                c.wait_text("You said: [here]")
                c.type("quit\r")
                self.assertEqual(0, c.wait_exit())
                c.settle(0.1)
                self.assertIsNotNone(c.find("Thank you for using Nova Drift"), c.dump())
                self.assertEqual(port, read_lines(folder.drop_path)[0])
                c.stop()


class Door32Test(LaunchTest):
    """DOOR32.SYS as Maximus, Envy and Synchronet's socket doors write it."""

    def test_a_socket_named_in_door32_carries_a_turn(self):
        folder = self.folder(seed=True, drop_name="door32.sys", drop_lines=False)
        c = self.launch([ND1, folder.config], folder, mode="socket", socket_switch=False,
                        prepare=lambda fd: write_lines(folder.drop_path, door32_lines(2, fd)))
        line = fp.arrive(folder, self, "Vega Dominion", line=fp.Line(folder, caller=c))
        fp.create_galaxy(line)
        fp.into_turn(line)               # nd2 found the socket in the same DOOR32.SYS
        fp.report_to_menu(line)
        fp.end_turn(line)                # and nd1 again after it
        self.assertEqual(0, fp.leave(line))
        self.assertIsNotNone(c.find("Thank you for using Nova Drift"), c.dump())
        self.assertEqual(1, fp.read_header(folder.path, 1)["turns"][1])

    def test_comm_type_0_naming_a_socket(self):
        # Some BBSes write comm type 0 with the socket they pass on.
        folder = self.folder(drop_name="door32.sys", drop_lines=False)
        c = self.launch([DRIVER, folder.config], folder, mode="socket", socket_switch=False,
                        prepare=lambda fd: write_lines(folder.drop_path, door32_lines(0, fd)))
        c.wait_text("Say:", timeout=10)
        self.assertIsNotNone(c.find("Hello Dee Caller, in colour"), c.dump())
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())

    def test_a_handle_that_is_no_socket_falls_back_to_the_pty(self):
        for handle in ("-1", "0", "57"):   # none, the pty, nothing open
            with self.subTest(handle=handle):
                folder = self.folder(drop_name="DOOR32.SYS", drop_lines=door32_lines(2, handle))
                c = self.driver(folder)
                self.assertIsNotNone(c.find("Hello Dee Caller, in colour"), c.dump())
                self.assert_game_alone(c)
                c.type("quit\r")
                self.assertEqual(0, c.wait_exit())
                c.stop()


class BbsdevLaunchTest(LaunchTest):
    """A board that writes BBSDEV.DRP: its path in BBSDEV_DRP, the caller's
    socket and a UTF-8 terminal named in it, the configuration file's drop
    file line not used."""

    def test_a_turn_on_the_socket_and_in_the_encoding_the_file_names(self):
        folder = self.folder(seed=True, drop_lines=False)
        path = folder.file("node1.drp")
        c = self.launch([ND1, folder.config], folder, mode="socket", socket_switch=False, env={"BBSDEV_DRP": path},
                        prepare=lambda fd: write_lines(path, bbsdev_lines("socket", fd, encoding="UTF-8"),
                                                       encoding="utf-8"))
        c.encoding = "utf-8"
        line = fp.arrive(folder, self, "Vega Dominion", line=fp.Line(folder, caller=c, encoding="utf-8"))
        self.assertIn("\u2588".encode("utf-8"), c.raw)  # the title picture's blocks, as UTF-8
        fp.create_galaxy(line)
        fp.into_turn(line)               # nd2 found the socket and the encoding in the same file
        fp.report_to_menu(line)
        fp.end_turn(line)                # and nd1 again after it
        self.assertEqual(0, fp.leave(line))
        self.assertIsNotNone(c.find("Please wait while Drifting Lantern reloads."), c.dump())
        self.assertEqual(1, fp.read_header(folder.path, 1)["turns"][1])
        self.assertEqual("Ann Caller", gf.read(folder.path, "user.nd")[:20].rstrip())


if __name__ == "__main__":
    unittest.main()
