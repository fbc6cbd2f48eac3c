"""The sysop's console as the sysop and the caller meet it: the status bar on
rows 24 and 25 of the sysop's terminal, the sysop's keys, the chat and the
shell; and the caller's bytes for the same keys, which are only typing.

A LOCAL session runs in a tmux pane (the sysop's terminal); a remote call
runs with the caller on a socket and the sysop on a pseudo terminal."""

import os
import shutil
import tempfile
import time
import unittest

from caller import Caller, program
from door_folder import DoorFolder, bbsdev_lines, write_lines
from tmux_pane import TmuxPane

DRIVER = program("door_driver")

LEGEND_TOP = "1  ↑ = Add Time     ↓ = Subtract Time     → = Add Level     ← = Subtract Level"
LEGEND_BOTTOM = "  F3=Print[N]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat"

# What an xterm sends for the sysop's keys.
F5, F9, F10, UP, HOME, ESC = "\x1b[15~", "\x1b[20~", "\x1b[21~", "\x1b[A", "\x1b[H", "\x1b"


def clear_of_redraw(margin=4):
    """Waits until the status bar's half-minute redraw, which puts the bar back
    over the key legend, is more than `margin` seconds away."""
    while time.localtime().tm_sec % 30 >= 30 - margin:
        time.sleep(0.2)


def minutes_left(screen_row):
    """The minutes-left field, columns 70-73 of row 25."""
    return int(screen_row[69:73])


def colours(cell):
    return cell.fg, cell.bold, cell.bg


BAR = ("black", False, "white")
NODE = ("brown", True, "red")   # bright yellow on red


class LocalConsoleTest(unittest.TestCase):
    """The sysop alone at the door's terminal (LOCAL), in a tmux pane."""

    def start(self, env=None, before=()):
        pane = TmuxPane(list(before) + [DRIVER, "LOCAL"], env=env)
        self.addCleanup(pane.stop)
        pane.wait_text("Say:")
        pane.wait_for(lambda: pane.row(25).startswith("G ("), what="the status bar")
        return pane

    def test_status_bar_on_rows_24_and_25(self):
        p = self.start()
        top, bottom = p.row(24), p.row(25)
        self.assertRegex(top, r"^1 \(LOCAL\) SysOp +Nova Drift test +0 \d\d:\d\d$")
        self.assertEqual(32, top.index("Nova Drift test") + 1)
        self.assertRegex(bottom, r"^G \(\d{6}\)    Sec\( 0\)= 0  Times On= 1  Up:Dn= 0: 0 +HOME=Help +\d{3} \d\d:\d\d$")
        for text, column in (("Sec( 0)= 0", 15), ("Times On=", 27), ("HOME=Help", 60)):
            self.assertEqual(column, bottom.index(text) + 1, text)
        self.assertEqual(75, len(bottom) - 4)   # the time of day in 75-79
        self.assertIn(minutes_left(bottom), (999, 998))
        self.assertEqual(NODE, colours(p.cell(24, 1)))
        for row, column in ((24, 3), (24, 40), (24, 80), (25, 1), (25, 80)):
            self.assertEqual(BAR, colours(p.cell(row, column)), (row, column))
        # Above the bar, the game's own screen.
        self.assertEqual("    Nova Drift test screen", p.row(2))
        self.assertEqual(("brown", True), (p.cell(2, 5).fg, p.cell(2, 5).bold))

    def test_up_arrow_adds_five_minutes(self):
        p = self.start()
        before = minutes_left(p.row(25))
        p.keys("Up")
        # 999 and five more need a fourth place: the field starts a column early.
        p.wait_for(lambda: minutes_left(p.row(25)) in (before + 5, before + 4), what="five more minutes")
        self.assertRegex(p.row(25)[69:73], r"^10\d\d$")
        p.type("time")
        p.keys("Enter")
        p.wait_text("Left: ")
        left = int(p.row(p.find("Left: ")[0]).split()[-1])
        self.assertIn(left, (before + 5, before + 4))

    def test_home_toggles_the_legend(self):
        p = self.start()
        bar = p.row(25)[:60]
        clear_of_redraw()
        p.keys("Home")
        p.wait_for(lambda: p.row(25) == LEGEND_BOTTOM, what="the key legend")
        self.assertEqual(LEGEND_TOP, p.row(24))
        self.assertEqual(NODE, colours(p.cell(24, 1)))
        self.assertEqual(BAR, colours(p.cell(25, 12)))
        p.keys("Home")
        p.wait_for(lambda: p.row(25).startswith("G ("), what="the status bar again")
        self.assertEqual(bar, p.row(25)[:60])

    def test_f3_switches_the_print_flag_in_the_legend(self):
        p = self.start()
        clear_of_redraw()
        p.keys("F3")
        p.wait_for(lambda: p.row(25).startswith("  F3=Print[Y]"), what="the print switch on")
        p.keys("F3")
        p.wait_for(lambda: p.row(25).startswith("  F3=Print[N]"), what="the print switch off")

    def test_f9_twice_restores_the_status_bar(self):
        p = self.start()
        top, bottom = p.row(24), p.row(25)
        p.keys("F9")
        p.wait_for(lambda: all(p.row(r) == "" for r in range(1, 26)), what="a blank local screen")
        # The game goes on unseen.
        p.type("unseen")
        p.keys("Enter")
        time.sleep(0.3)
        p.capture()
        self.assertIsNone(p.find("unseen"))
        self.assertEqual("", p.row(24))
        p.keys("F9")
        p.wait_for(lambda: p.row(25).startswith("G ("), what="the status bar again")
        # The caller's screen as it stands now, at once.
        self.assertEqual("    Nova Drift test screen", p.row(2))
        self.assertIsNotNone(p.find("You said: [unseen]"))
        self.assertEqual(top[:69], p.row(24)[:69])
        self.assertEqual(bottom[:60], p.row(25)[:60])
        self.assertEqual(NODE, colours(p.cell(24, 1)))
        self.assertEqual(BAR, colours(p.cell(25, 40)))
        p.type("seen again")
        p.keys("Enter")
        p.wait_text("You said: [seen again]")

    def test_the_shell_runs_on_the_sysops_terminal_and_the_door_comes_back(self):
        p = self.start(env={"SHELL": "/bin/sh", "PS1": "sysop$ "})
        p.keys("F5")
        p.wait_text("sysop$")
        # The terminal is the shell's, in its own modes: Enter ends a line.
        p.type("echo $((6 * 7))")
        p.keys("Enter")
        p.wait_for(lambda: any(p.row(r) == "42" for r in range(1, 26)), what="the shell's answer")
        p.type("exit")
        p.keys("Enter")
        p.wait_text("I'm back. Thanks for waiting!")
        p.keys("Enter")
        p.wait_text("Nova Drift test screen")
        p.wait_for(lambda: p.row(25).startswith("G ("), what="the status bar again")
        # The door has its keys again.
        p.type("after the shell")
        p.keys("Enter")
        p.wait_text("You said: [after the shell]")


    def test_the_shell_starts_with_no_signal_blocked_or_ignored(self):
        """The door keeps its hang-up and end signals blocked and ignores
        SIGPIPE (and Ctrl-C while the shell runs); the program it starts
        for the sysop gets them all as a freshly started program does."""
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        shell = os.path.join(folder, "signals")
        with open(shell, "w") as f:
            f.write('#!/usr/bin/awk -f\n'
                    'BEGIN { while ((getline l < "/proc/self/status") > 0) if (l ~ /^Sig(Blk|Ign)/) print l;'
                    ' getline answer < "-" }\n')
        os.chmod(shell, 0o755)
        # Set for the door only: tmux runs the pane's command with $SHELL.
        p = self.start(before=["/usr/bin/env", "SHELL=" + shell])
        p.keys("F5")
        p.wait_text("SigIgn:")
        masks = {row.split()[0]: row.split()[1] for row in (p.row(r) for r in range(1, 26)) if row.startswith("Sig")}
        self.assertEqual({"SigBlk:": "0" * 16, "SigIgn:": "0" * 16}, masks)
        p.keys("Enter")
        p.wait_text("I'm back. Thanks for waiting!")


class ShortTerminalTest(unittest.TestCase):
    """The sysop's terminal of 80 x 24, the usual default: the two status rows
    are folded into its last row, and nothing scrolls the game away."""

    def test_the_last_row_holds_the_caller_the_minutes_left_and_the_clock(self):
        p = TmuxPane([DRIVER, "LOCAL"], rows=24)
        self.addCleanup(p.stop)
        p.wait_text("Say:")
        p.wait_for(lambda: p.row(24).startswith("1 (LOCAL) SysOp"), what="the folded status row")
        self.assertRegex(p.row(24), r"^1 \(LOCAL\) SysOp +Nova Drift test +HOME=Help +\d{3} \d\d:\d\d$")
        self.assertEqual(60, p.row(24).index("HOME=Help") + 1)
        self.assertEqual(NODE, colours(p.cell(24, 1)))
        self.assertEqual(BAR, colours(p.cell(24, 40)))
        self.assertEqual("    Nova Drift test screen", p.row(2))
        # The legend shows the function keys; Home again brings the bar back.
        clear_of_redraw()
        p.keys("Home")
        p.wait_for(lambda: p.row(24) == LEGEND_BOTTOM, what="the function keys")
        p.keys("Home")
        p.wait_for(lambda: p.row(24).startswith("1 (LOCAL) SysOp"), what="the status row again")
        p.type("still here")
        p.keys("Enter")
        p.wait_text("You said: [still here]")
        self.assertEqual("    Nova Drift test screen", p.row(2))


class ConsoleCallerTest(unittest.TestCase):
    """A BBSDEV.DRP call of type local: the caller sits at the board's own
    console, the door's terminal (a tmux pane of 25 rows), and the board
    tells the screen's height. The door's line is the board's pipe."""

    def start(self, height):
        folder = DoorFolder(drop_lines=False)
        self.addCleanup(folder.cleanup)
        path = folder.file("node1.drp")
        write_lines(path, bbsdev_lines("local", height=height), encoding="utf-8")
        command = "sleep 60 | BBSDEV_DRP=%s %s %s >/dev/null" % (path, DRIVER, folder.config)
        pane = TmuxPane(["sh", "-c", command], cwd=folder.path)
        self.addCleanup(pane.stop)
        pane.wait_text("Say:")
        return pane

    def test_the_boards_height_decides_the_status_rows(self):
        for height, folded in (("24", True), ("25", False)):
            with self.subTest(height=height):
                p = self.start(height)
                p.wait_for(lambda: p.row(24).startswith("1 (LOCAL) Ann Caller"), what="the status bar")
                if folded:
                    self.assertEqual(60, p.row(24).index("HOME=Help") + 1, p.dump())
                    self.assertEqual("", p.row(25), p.dump())
                else:
                    p.wait_for(lambda: p.row(25).startswith("G ("), what="the second status row")
                    self.assertNotIn("HOME=Help", p.row(24))
                self.assertEqual("    Nova Drift test screen", p.row(2))
                p.stop()


class RemoteConsoleTest(unittest.TestCase):
    """A caller on a socket, the sysop on a terminal of the door's own."""

    def start(self, env=None):
        folder = DoorFolder()
        self.addCleanup(folder.cleanup)
        c = Caller([DRIVER, folder.config, "--detect"], cwd=folder.path, sysop=True, env=env)
        self.addCleanup(c.stop)
        c.wait_text("Say:")
        self.wait(c, lambda: c.sysop.row(25).startswith("G ("), "the sysop's status bar")
        return c

    def wait(self, c, predicate, what, timeout=5.0):
        """Reads both sides until `predicate` holds."""
        deadline = time.monotonic() + timeout
        while not predicate():
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; caller:\n%s\nsysop:\n%s"
                                     % (what, c.dump(), c.sysop.dump()))
            c.pump(0.02)
            c.sysop.pump(0.02)

    def both_show(self, c, text):
        self.wait(c, lambda: c.find(text) is not None and c.sysop.find(text) is not None, repr(text))

    def test_chat_lines_reach_the_other_side_and_esc_brings_the_screen_back(self):
        c = self.start()
        c.type("ab")
        self.both_show(c, "Say: ab")
        c.sysop.type(F10)
        self.both_show(c, "Sysop CHAT active at ")
        c.type("hello sysop\r")
        self.both_show(c, "hello sysop")
        c.sysop.type("hi caller\r")
        self.both_show(c, "hi caller")
        for terminal in (c, c.sysop):
            row, column = terminal.find("hi caller")
            self.assertEqual(("green", True), (terminal.cell(row, column).fg, terminal.cell(row, column).bold))
        self.assertLess(c.find("hello sysop")[0], c.find("hi caller")[0])

        c.sysop.type(ESC)
        self.both_show(c, "Sysop CHAT ended at ")
        c.wait_text("Press (ENTER) to Continue")
        c.type("\r")
        self.wait(c, lambda: c.find("Sysop CHAT") is None and c.sysop.find("Sysop CHAT") is None,
                  "the chat gone")
        self.both_show(c, "Say: ab")
        for terminal in (c, c.sysop):
            self.assertEqual("    Nova Drift test screen", terminal.row(2))
            self.assertEqual(("brown", True), (terminal.cell(2, 5).fg, terminal.cell(2, 5).bold))
            self.assertEqual(("red", True), (terminal.cell(2, 10).fg, terminal.cell(2, 10).bold))
        # The half-typed answer goes on where it was.
        c.type("c\r")
        self.both_show(c, "You said: [abc]")

    def test_with_the_mirror_off_the_caller_finds_the_screen_after_a_chat(self):
        c = self.start()
        c.type("ab")
        self.both_show(c, "Say: ab")
        c.sysop.type(F9)
        self.wait(c, lambda: all(c.sysop.row(r) == "" for r in range(1, 26)), "the sysop's terminal blank")
        c.sysop.type(F10)
        self.both_show(c, "Sysop CHAT active at ")
        c.type("hello sysop\r")
        self.both_show(c, "hello sysop")
        c.sysop.type(ESC)
        c.wait_text("Press (ENTER) to Continue")
        c.type("\r")
        self.wait(c, lambda: c.find("Sysop CHAT") is None, "the chat gone")
        c.wait_text("Say: ab")
        self.assertEqual("    Nova Drift test screen", c.row(2))
        self.assertEqual(("brown", True), (c.cell(2, 5).fg, c.cell(2, 5).bold))
        # The mirror is off again; switched on, it shows the caller's screen.
        self.wait(c, lambda: all(c.sysop.row(r) == "" for r in range(1, 26)), "the sysop's terminal blank again")
        c.sysop.type(F9)
        self.wait(c, lambda: c.sysop.row(25).startswith("G ("), "the sysop's status bar")
        self.both_show(c, "Say: ab")
        self.assertEqual("    Nova Drift test screen", c.sysop.row(2))
        c.type("c\r")
        self.both_show(c, "You said: [abc]")

    def test_the_shell_tells_the_caller_and_gives_the_terminal_back(self):
        c = self.start(env={"SHELL": "/bin/sh", "PS1": "sysop$ "})
        c.sysop.type(F5)
        self.wait(c, lambda: c.find("Sysop has exited to DOS ...") is not None, "the caller told")
        self.wait(c, lambda: b"sysop$ " in c.sysop.raw, "the shell's prompt")
        mark = len(c.sysop.raw)
        c.sysop.type("echo $((6 * 7))\r")
        self.wait(c, lambda: b"\n42\r\n" in c.sysop.raw[mark:], "the shell's answer")
        self.assertIsNone(c.find("42"))
        c.sysop.type("exit\r")
        self.wait(c, lambda: c.find("I'm back. Thanks for waiting!") is not None, "the caller told again")
        c.type("\r")
        self.both_show(c, "Nova Drift test screen")
        self.wait(c, lambda: c.sysop.row(25).startswith("G ("), "the sysop's status bar")
        c.sysop.type("sysop types")
        self.both_show(c, "Say: sysop types")
        c.type(" and the caller\r")
        self.both_show(c, "You said: [sysop types and the caller]")

    def test_the_callers_bytes_for_sysop_keys_are_only_typing(self):
        c = self.start()
        top, bottom = c.sysop.row(24), c.sysop.row(25)
        # Up, F10, F9, Home, F5, F1 as terminals send them (swallowed whole), a
        # PC's 0-and-scan-code pairs for Up and F10 (a dropped NUL and a
        # letter), and a lone Esc.
        c.send(b"\x1b[A\x1b[21~\x1b[20~\x1b[H\x1b[15~\x1bOP" + b"\x00H\x00D" + b"\x1b" + b"\r")
        self.both_show(c, "You said: [HD]")
        self.assertEqual(top[:69], c.sysop.row(24)[:69])
        self.assertEqual(bottom[:60], c.sysop.row(25)[:60])
        self.assertIn(minutes_left(c.sysop.row(25)), (minutes_left(bottom), minutes_left(bottom) - 1))
        for text in ("CHAT", "exited", "F3=Print"):
            self.assertIsNone(c.find(text), text)
            self.assertIsNone(c.sysop.find(text), text)

        # The same bytes read by the game as keys show as their codes.
        c.type("keys\r")
        c.settle()
        c.send(b"\x1b[A\x1b[21~q")
        c.wait_text("K27 K91 K65 K27 K91 K50 K49 K126")
        self.wait(c, lambda: c.sysop.find("K27 K91 K65") is not None, "the codes mirrored")
        self.assertEqual(top[:69], c.sysop.row(24)[:69])
        self.assertEqual(bottom[:60], c.sysop.row(25)[:60])
        self.assertIsNone(c.find("CHAT"))


if __name__ == "__main__":
    unittest.main()
