"""A door session's start and end as a BBS and its caller meet them: the
drop file read and written back, the exit codes, the error log, the
hand-over to the next program."""

import os
import re
import signal
import socket
import subprocess
import termios
import time
import unittest
from datetime import datetime, timedelta, timezone

from caller import Caller, LocalSession, program
from door_folder import (DoorFolder, bbsdev_lines, callinfo_lines, door32_lines, door_sys_lines, read_lines,
                         write_lines)

DRIVER = program("door_driver")
TRAP_LINE = re.compile(r"^Hatchway: ERROR # [ -]\d+  in Line[ -]\d+  ON \d\d-\d\d-\d{4} AT \d\d:\d\d:\d\d$")


def minute_of_day():
    now = time.localtime()
    return now.tm_hour * 60 + now.tm_min


class SessionTest(unittest.TestCase):
    def folder(self, **kwargs):
        folder = DoorFolder(**kwargs)
        self.addCleanup(folder.cleanup)
        return folder

    def start(self, folder=None, *args, **kwargs):
        folder = folder or self.folder()
        caller = Caller([DRIVER, folder.config, "--detect"] + list(args), cwd=folder.path, **kwargs)
        self.addCleanup(caller.stop)
        caller.wait_text("Say:")
        return caller, folder

    def error_log(self, folder):
        if not folder.exists("HATCH.ERR"):
            return []
        return folder.read("HATCH.ERR").decode("cp437").split("\r\n")[:-1]


class ExitTest(SessionTest):
    def test_quit_says_goodbye_and_writes_door_sys_back(self):
        c, folder = self.start()
        self.assertIsNotNone(c.find("Hello Ann Caller, in colour"))
        c.type("spend 10\r")
        c.wait_text("Spent 10")
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        self.assertIsNotNone(c.find("Thank you for using Nova Drift"))
        self.assertIsNotNone(c.find("Please wait while Test BBS reloads."))
        before = door_sys_lines()
        after = read_lines(folder.drop_path)
        self.assertEqual(52, len(after))
        changed = [n + 1 for n in range(52) if before[n] != after[n]]
        # Minutes left (line 19) are 60 less the 10 the sysop took; the log-on
        # time (44), empty when read, is the time the door started; line 17
        # keeps the date with "-"; line 20 the graphics in upper case.
        self.assertEqual([17, 19, 44], changed)
        self.assertIn(after[18], ("50", "49"))
        self.assertEqual("12-01-26", after[16])
        self.assertRegex(after[43], r"^\d\d:\d\d$")
        self.assertEqual([], self.error_log(folder))

    def test_a_linux_boards_door_sys_comes_back_in_its_own_shape(self):
        # LF line ends, and blanks around lines the door only keeps: the BBS
        # gets its file back with the same line ends and those lines byte for
        # byte; only the lines the door reports on change.
        before = door_sys_lines()
        before[10] = "  Springfield "
        before[13] = "SECRET  "
        before[49] = " Likes space games"
        c, folder = self.start(self.folder(drop_lines=before, line_end="\n"))
        c.type("spend 10\r")
        c.wait_text("Spent 10")
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        raw = folder.read("DOOR.SYS")
        self.assertNotIn(b"\r", raw)
        after = read_lines(folder.drop_path, "\n")
        self.assertEqual(52, len(after))
        changed = [n + 1 for n in range(52) if before[n] != after[n]]
        self.assertEqual([17, 19, 44], changed)

    def test_hang_up_exit_codes(self):
        cases = [("G", "DOOR.SYS", door_sys_lines(), 62),
                 ("g", "DOOR.SYS", door_sys_lines(), 62),
                 ("G", "CALLINFO.BBS", callinfo_lines(), 1)]
        for mode, name, lines, code in cases:
            with self.subTest(mode=mode, drop=name):
                c, folder = self.start(self.folder(drop_name=name, drop_lines=lines))
                c.type("hangup %s\r" % mode)
                self.assertEqual(code, c.wait_exit())
                self.assertIsNotNone(c.find("Minutes Used: "))
                self.assertIsNotNone(c.find("Thanks for calling, "))
                c.stop()

    def test_silent_end(self):
        c, folder = self.start()
        c.type("silent\r")
        self.assertEqual(0, c.wait_exit())
        self.assertIsNone(c.find("Thank you for using"))
        self.assertIn(read_lines(folder.drop_path)[18], ("60", "59"))

    def test_local_returns_to_dos_and_writes_no_drop_file(self):
        folder = self.folder()
        before = folder.read("DOOR.SYS")
        t = LocalSession([DRIVER, "LOCAL"], cwd=folder.path)
        self.addCleanup(t.stop)
        t.wait_text("Say:")
        self.assertIsNotNone(t.find("Hello SysOp, in colour"))
        t.type("hangup G\r")
        self.assertEqual(0, t.wait_exit())
        t.settle(0.1)
        self.assertIsNotNone(t.find("Returning you to DOS"))
        self.assertEqual(before, folder.read("DOOR.SYS"))
        self.assertEqual(t.modes_before, termios.tcgetattr(t.slave))


class CarrierTest(SessionTest):
    def test_hang_up_during_the_session_writes_the_drop_file_back(self):
        c, folder = self.start()
        c.type("spend 5\r")
        c.wait_text("Spent 5")
        c.hang_up()
        started = time.monotonic()
        self.assertEqual(0, c.wait_exit())
        self.assertLess(time.monotonic() - started, 1.0)
        self.assertIn(read_lines(folder.drop_path)[18], ("55", "54"))

    def test_hang_up_before_the_door_starts(self):
        folder = self.folder()
        c = Caller([DRIVER, folder.config, "--detect"], cwd=folder.path)
        self.addCleanup(c.stop)
        c.hang_up()
        self.assertEqual(0, c.wait_exit(timeout=8))
        self.assertEqual(52, len(read_lines(folder.drop_path)))
        self.assertEqual([], self.error_log(folder))


class Door32Test(SessionTest):
    def test_the_drop_file_names_the_socket(self):
        folder = self.folder(drop_name="door32.sys", drop_lines=False)
        c = Caller([DRIVER, folder.config], cwd=folder.path, socket_switch=False,
                   prepare=lambda fd: _write(folder.drop_path, door32_lines(2, fd)))
        self.addCleanup(c.stop)
        c.wait_text("Say:")
        self.assertIsNotNone(c.find("Hello Dee Caller, in colour"))
        c.type("time\r")
        c.wait_text("Left: ")
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())

    def test_a_handle_that_is_no_socket_falls_back_to_stdio(self):
        folder = self.folder(drop_name="DOOR32.SYS", drop_lines=door32_lines(2, 0))
        t = LocalSession([DRIVER, folder.config], cwd=folder.path)
        self.addCleanup(t.stop)
        t.wait_text("Say:")
        self.assertIsNotNone(t.find("Hello Dee Caller"))


def _write(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp437"))


class HandOverTest(SessionTest):
    def test_the_next_program_keeps_the_minutes_used(self):
        c, folder = self.start()
        c.type("spend 7\r")
        c.wait_text("Spent 7")
        c.type("time\r")
        c.wait_text("Left: ")
        left = re.search(r"Left: (\d+)", c.dump()).group(1)
        c.type("replace\r")
        c.wait_for(lambda: c.find("Left: ") is None, what="the new program's screen")
        c.wait_text("Say:")
        c.type("time\r")
        c.wait_text("Left: ")
        self.assertEqual(left, re.search(r"Left: (\d+)", c.dump()).group(1))
        self.assertIn(left, ("53", "52"))
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        self.assertIn(read_lines(folder.drop_path)[18], ("53", "52"))

    def replace(self, c):
        c.type("time\r")
        c.wait_text("Left: ")
        c.type("replace\r")
        c.wait_for(lambda: c.find("Left: ") is None, what="the new program's screen")
        c.wait_text("Say:")

    def test_the_telnet_client_is_greeted_once_a_session(self):
        c, _ = self.start()
        greeting = [(251, 1), (251, 3), (253, 3)]   # WILL ECHO, WILL SUPPRESS-GO-AHEAD, DO SUPPRESS-GO-AHEAD
        self.assertEqual(greeting, c.telnet_commands)
        self.replace(c)
        # The client agreed once; the next program's line still takes telnet out.
        c.send(bytes([255, 251, 24]) + b"after\r\n")
        c.wait_text("You said: [after]")
        self.assertEqual(greeting + [(254, 24)], c.telnet_commands)   # and DONT TERMINAL-TYPE

    def test_the_sysops_terminal_shows_the_next_program_too(self):
        c, _ = self.start(sysop=True)
        c.sysop.wait_text("Say:")
        self.replace(c)
        c.sysop.wait_for(lambda: c.sysop.find("Left: ") is None, what="the new program on the sysop's terminal")
        c.sysop.wait_text("Say:")
        c.sysop.type("sysop")
        c.wait_text("Say: sysop")

    def test_the_node_stays_listed_and_watchable_through_the_hand_off(self):
        c, folder = self.start()
        socket_before = os.stat(folder.file("node1.sock")).st_ino
        status_before = os.stat(folder.file("node1.who")).st_ino
        self.replace(c)
        # The same socket listening, and the same status held, all along.
        self.assertEqual(socket_before, os.stat(folder.file("node1.sock")).st_ino)
        self.assertEqual(status_before, os.stat(folder.file("node1.who")).st_ino)
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        self.assertFalse(folder.exists("node1.sock"))
        self.assertFalse(folder.exists("node1.who"))


    def test_descriptors_handed_on_that_are_not_the_nodes_files_are_left_alone(self):
        # Started in its own place, as after a hand-off, but descriptor 8
        # (claimed to be the node's socket, and in the first case its status
        # too) is some other file; in the second the status on 7 is the
        # node's, but the socket comes without the inode of its file, as
        # this process's own hand-off never leaves it. A killed door's socket
        # file is in the way.
        cases = [("", "who=8;watch=8;sockino=0", b"caller="),   # the status made anew
                 ("exec 7<>node1.who; ", "who=7;watch=8;sockino=0", b"")]   # taken over as it stands
        for opened, handed, status in cases:
            with self.subTest(handed=handed):
                folder = self.folder()
                with open(folder.file("other.txt"), "w") as f:
                    f.write("keep me\n")
                with socket.socket(socket.AF_UNIX) as stale:
                    stale.bind(folder.file("node1.sock"))
                carried = ("start=%d;adjust=0;print=0;page=0;alarm=0;display=-1;ansi=-1;colour=-1;level=30;next=32;"
                           "socket=-1;noterm=0;greeted=0;%s" % (minute_of_day(), handed))
                script = opened + 'exec 8<>other.txt; NOVADRIFT_SESSION="pid=$$;$CARRIED" exec "$0" "$@"'
                c = Caller(["/bin/bash", "-c", script, DRIVER, folder.config, "--detect"], cwd=folder.path,
                           env={"CARRIED": carried})
                self.addCleanup(c.stop)
                c.wait_text("Say:")
                self.assertEqual(b"keep me\n", folder.read("other.txt"))
                self.assertIn(status, folder.read("node1.who"))
                with socket.socket(socket.AF_UNIX) as watcher:
                    watcher.connect(folder.file("node1.sock"))   # made anew: listening
                c.type("quit\r")
                self.assertEqual(0, c.wait_exit())
                self.assertEqual(b"keep me\n", folder.read("other.txt"))

    def test_a_signal_descriptor_handed_on_that_is_not_there_is_made_anew(self):
        """Started in its own place with a hand-off text that names no signal
        descriptor (an older program's), a closed one or a standard stream:
        a hang-up signalled at a prompt still ends the session as a carrier
        drop, and so it does after the next hand-off."""
        older = ("start=%d;adjust=0;print=0;page=0;alarm=0;display=-1;ansi=-1;colour=-1;level=30;next=32;"
                 "socket=-1;noterm=0;greeted=0;who=-1;watch=-1;sockino=0" % minute_of_day())
        for carried in (older, older + ";signals=900", older + ";signals=0"):
            for replaced in (False, True):
                with self.subTest(carried=carried[-10:], replaced=replaced):
                    folder = self.folder()
                    script = 'NOVADRIFT_SESSION="pid=$$;$CARRIED" exec "$0" "$@"'
                    c = Caller(["/bin/sh", "-c", script, DRIVER, folder.config, "--detect"], cwd=folder.path,
                               env={"CARRIED": carried})
                    self.addCleanup(c.stop)
                    c.wait_text("Say:")
                    if replaced:
                        self.replace(c)
                    c.type("spend 5\r")
                    c.wait_text("Spent 5")
                    c.proc.send_signal(signal.SIGHUP)
                    self.assertEqual(0, c.wait_exit())   # ended by the door, not by the signal
                    self.assertIn(read_lines(folder.drop_path)[18], ("55", "54"))


class BbsdevTest(SessionTest):
    """BBSDEV.DRP: the board names it in BBSDEV_DRP and deletes it after the
    call. The configuration file's own drop file (a DOOR.SYS that is not
    there) is not looked at."""

    def bbsdev(self, lines):
        folder = self.folder(drop_lines=False)
        path = folder.file("node1.drp")
        if lines is not None:
            write_lines(path, lines, encoding="utf-8")
        return folder, path

    def test_stdio_on_a_cp437_terminal(self):
        # A forced log-off 30 minutes on, written in another zone.
        log_off = (datetime.now(timezone(timedelta(hours=-5))) + timedelta(minutes=30, seconds=30))
        folder, path = self.bbsdev(bbsdev_lines("stdio", log_off=log_off.isoformat(timespec="seconds")))
        c = Caller([DRIVER, folder.config], mode="ctty", cwd=folder.path, env={"BBSDEV_DRP": path})
        self.addCleanup(c.stop)
        c.wait_text("Say:", timeout=10)
        self.assertIsNotNone(c.find("Hello Ann Caller, in colour"), c.dump())
        self.assertIsNotNone(c.find("\u2554\u2550\u2550\u2557 box"), c.dump())  # CP437, read as CP437
        c.type("time\r")
        c.wait_for(lambda: c.find("Left: 30") or c.find("Left: 29"), what="30 minutes left\n" + c.dump())
        before = open(path, "rb").read()
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        self.assertIsNotNone(c.find("Please wait while Drifting Lantern reloads."), c.dump())
        self.assertEqual(before, open(path, "rb").read())  # nothing written back
        self.assertFalse(folder.exists("DOOR.SYS"))
        self.assertEqual([], self.error_log(folder))

    def test_a_socket_named_in_the_file_on_a_utf8_terminal(self):
        folder, path = self.bbsdev(None)
        c = Caller([DRIVER, folder.config], mode="socket", socket_switch=False, cwd=folder.path,
                   env={"BBSDEV_DRP": path},
                   prepare=lambda fd: write_lines(path, bbsdev_lines("socket", fd, encoding="UTF-8"),
                                                  encoding="utf-8"))
        c.encoding = "utf-8"
        self.addCleanup(c.stop)
        c.wait_text("Say:", timeout=10)
        self.assertIsNotNone(c.find("\u2554\u2550\u2550\u2557 box"), c.dump())
        self.assertIn("\u2554\u2550\u2550\u2557 box".encode("utf-8"), c.raw)
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())
        self.assertIsNotNone(c.find("Thank you for using Nova Drift"), c.dump())

    def test_the_configuration_may_name_it(self):
        folder = self.folder(drop_name="BBSDEV.DRP", drop_lines=False)
        write_lines(folder.drop_path, bbsdev_lines("stdio", ansi="N"), encoding="utf-8")
        c = Caller([DRIVER, folder.config], mode="ctty", cwd=folder.path)
        self.addCleanup(c.stop)
        c.wait_text("Say:", timeout=10)
        self.assertIsNotNone(c.find("Hello Ann Caller, in plain text"), c.dump())
        c.type("quit\r")
        self.assertEqual(0, c.wait_exit())

    def test_a_missing_or_damaged_file_is_logged_with_its_line_and_the_caller_told(self):
        for what, lines, logged in (
                ("missing", None, "Hatchway: ERROR #  53  in Line 1900  ON "),
                ("bad log-off", bbsdev_lines("stdio", log_off="at noon"), "Hatchway: ERROR #  13  in Line 1911  ON "),
                ("bad type", bbsdev_lines("telnet"), "Hatchway: ERROR #  13  in Line 1902  ON "),
                ("cut short", bbsdev_lines("stdio")[:17], "Hatchway: ERROR #  62  in Line 1918  ON ")):
            with self.subTest(what=what):
                folder, path = self.bbsdev(lines)
                c = Caller([DRIVER, folder.config], mode="ctty", cwd=folder.path, env={"BBSDEV_DRP": path})
                c.wait_text("The door met an error and logged it; back to the BBS.", timeout=10)
                self.assertEqual(0, c.wait_exit(timeout=8))
                log = self.error_log(folder)
                self.assertEqual(1, len(log), log)
                self.assertTrue(log[0].startswith(logged), log)
                self.assertRegex(log[0], TRAP_LINE)
                c.stop()


class FailureTest(SessionTest):
    def sysop_session(self, folder, *args):
        c = Caller([DRIVER] + list(args), cwd=folder.path, sysop=True)
        self.addCleanup(c.stop)
        return c

    def test_missing_drop_file_is_trapped_and_logged(self):
        folder = self.folder(drop_lines=False)
        c = self.sysop_session(folder, folder.config)
        c.sysop.wait_text("Error reading System File!!")
        c.sysop.type("\r")  # the sysop does not wait the four seconds
        self.assertEqual(0, c.wait_exit(timeout=8))
        log = self.error_log(folder)
        self.assertEqual(1, len(log), log)
        self.assertTrue(log[0].startswith("Hatchway: ERROR #  53  in Line 30  ON "), log[0])
        self.assertRegex(log[0], TRAP_LINE)

    def test_no_configuration_path(self):
        folder = self.folder()
        c = self.sysop_session(folder)
        c.sysop.wait_text("No Configuration file has been specified!")
        self.assertEqual(1, c.wait_exit(timeout=8))
        banner = "\n".join(c.sysop.screen.display[7:15])
        self.assertGreater(banner.count("#"), 40)

    def test_no_configuration_path_at_a_shell(self):
        # Started by hand: the shell's terminal is the door's standard input
        # and output; what is wrong goes to standard error with the usage.
        for name in ("nd1", "nd2"):
            with self.subTest(name=name):
                folder = self.folder()
                done = subprocess.run([program(name)], cwd=folder.path, stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=10)
                self.assertEqual(1, done.returncode)
                err = done.stderr.decode()
                self.assertIn(name + ": No Configuration file has been specified!", err)
                self.assertIn("usage: " + name + " CONFIG-FILE", err)
                self.assertIn(name + " LOCAL", err)

    def test_unknown_drop_file_name(self):
        folder = self.folder(drop_name="CHAIN.TXT")
        c = self.sysop_session(folder, folder.config)
        c.sysop.wait_text("Configuration error!  You must specify the path to one of the following:")
        c.sysop.wait_text("DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS")
        self.assertEqual(0, c.wait_exit(timeout=8))

    def test_trapped_error_shows_its_message_and_logs(self):
        folder = self.folder()
        c = self.sysop_session(folder, folder.config)
        c.wait_text("Say:")
        c.type("trap 61\r")
        c.sysop.wait_text("Disk Full  Aborting.......")
        self.assertEqual(0, c.wait_exit(timeout=8))
        log = self.error_log(folder)
        self.assertTrue(log[-1].startswith("Hatchway: ERROR #  61  in Line 77  ON "), log)

    def test_unexpected_exception_ends_in_the_trap(self):
        folder = self.folder()
        c = Caller([DRIVER, folder.config], cwd=folder.path, mode="pty")
        self.addCleanup(c.stop)
        c.wait_text("Say:")
        c.type("throw\r")
        self.assertEqual(0, c.wait_exit(timeout=8))
        self.assertTrue(self.error_log(folder)[-1].startswith("Hatchway: ERROR #  5  in Line 990  ON "))
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))

    def test_crash_leaves_a_line_and_the_terminal_restored(self):
        folder = self.folder()
        c = Caller([DRIVER, folder.config], cwd=folder.path, mode="pty")
        self.addCleanup(c.stop)
        c.wait_text("Say:")
        c.type("crash\r")
        self.assertEqual(-signal.SIGSEGV, c.wait_exit(timeout=8))
        log = self.error_log(folder)
        self.assertTrue(log[-1].startswith("Hatchway: ERROR #  5  in Line 911  ON "), log)
        self.assertRegex(log[-1], TRAP_LINE)
        self.assertEqual(c.modes_before, termios.tcgetattr(c.slave))


if __name__ == "__main__":
    unittest.main()
