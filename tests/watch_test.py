"""The sysop's `ndsysop who` and `ndsysop watch N` against a node in play:
the caller's door runs on a socket as a BBS starts it, the sysop's watch
runs in a tmux pane (the sysop's terminal), and both screens are read."""

import grp
import os
import pwd
import shlex
import signal
import socket
import subprocess
import sys
import unittest

from caller import program
from planted_link_test import BOARD_GROUP, INTRUDER, make_intruder
from processes import live_children
from tmux_pane import TmuxPane
from turn_test import TurnTest, home

NDSYSOP = program("ndsysop")
CTRL_RIGHT_BRACKET = "C-]"


def minutes_left(screen_row):
    """The minutes-left field, columns 70-73 of the status bar's row 25."""
    return int(screen_row[69:73])


def who(folder):
    done = subprocess.run([NDSYSOP, "--dir", folder.path, "who"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=10)
    assert done.returncode == 0, done.stderr
    return done.stdout.decode().splitlines()


class NodeTest(TurnTest):
    def in_lobby(self, folder):
        self.game_in_progress(folder, [home()])
        c = self.call(folder)
        c.wait_text("Do you wish to read the Hints file? (Y/N)", timeout=8)
        c.type("n")
        c.wait_text("You may play games:  1")
        c.settle(0.2)
        return c

    def watch(self, folder, rows=25):
        """`ndsysop watch 1` in a pane; its exit code is written after it, and
        the pane stays to be read."""
        command = "%s --dir %s watch 1; echo exit=$?; exec sleep 60" % (shlex.quote(NDSYSOP), shlex.quote(folder.path))
        pane = TmuxPane(["sh", "-c", command], rows=rows)
        self.addCleanup(pane.stop)
        return pane


class WhoTest(NodeTest):
    def test_a_node_in_the_lobby_then_in_a_turn(self):
        folder = self.folder()
        c = self.in_lobby(folder)
        lines = who(folder)
        self.assertEqual("node  caller                    game  where  minutes left", lines[0])
        self.assertRegex(lines[1], r"^   1  Ann Caller +-  lobby +(59|60)$")
        self.assertEqual(2, len(lines))
        c.type("2")
        c.wait_text("Enter game # to play:")
        c.type("1\r")
        c.wait_text("Colonization Report", timeout=10)
        # Rewritten shorter in the turn program, and longer back in the lobby:
        # each time listed as it is, the file holding that status alone.
        self.assertRegex(who(folder)[1], r"^   1  Ann Caller +1  turn +(5[89]|60)$")
        status = folder.read("node1.who")
        self.assertTrue(status.endswith(b"\nend\n") and status.count(b"end\n") == 1, status)
        c.type("\r")
        self.end_turn(c)
        c.wait_text("Selection:")
        self.assertRegex(who(folder)[1], r"^   1  Ann Caller +-  lobby +(5[789]|60)$")

    def test_a_killed_node_is_not_listed(self):
        folder = self.folder()
        c = self.in_lobby(folder)
        os.killpg(c.proc.pid, signal.SIGKILL)
        c.proc.wait()
        self.assertTrue(folder.exists("node1.who"))   # left behind, held by nobody
        self.assertTrue(folder.exists("node1.sock"))
        self.assertEqual(["no node is playing"], who(folder))
        # The node's next session takes both over: listed, and watched.
        self.in_lobby(folder)
        self.assertRegex(who(folder)[1], r"^   1  Ann Caller +-  lobby ")
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(s.close)
        s.connect(folder.file("node1.sock"))
        s.settimeout(5)
        self.assertTrue(s.recv(100).startswith(b"\x1b[?1049h"))


class WatchTest(NodeTest):

    def test_the_sysop_watches_changes_time_chats_and_detaches(self):
        folder = self.folder()
        c = self.in_lobby(folder)
        self.assertEqual(0o600, os.stat(folder.file("node1.sock")).st_mode & 0o777)
        p = self.watch(folder)
        # The caller's screen, drawn on the sysop's terminal, and the status bar.
        p.wait_text("You may play games:  1")
        p.wait_for(lambda: p.row(24).startswith("1 ") and "Ann Caller" in p.row(24), what="the status bar")
        before = minutes_left(p.row(25))
        caller_before = c.raw[:]
        p.keys("Up")
        p.wait_for(lambda: minutes_left(p.row(25)) in (before + 5, before + 4), what="five more minutes")
        # The shell is not offered over a watch.
        p.keys("F5")
        c.settle(0.5)
        self.assertEqual(caller_before, c.raw)   # the caller sees nothing of either
        p.capture()
        self.assertIsNotNone(p.find("You may play games:  1"))   # the screen as it was, no shell

        # Chat: the caller's screen shows it; Esc ends it.
        p.keys("F10")
        c.wait_text("Sysop CHAT active at")
        p.wait_text("Sysop CHAT active at")
        p.type("hello there")
        c.wait_text("hello there")
        p.keys("Escape")
        c.wait_text("Sysop CHAT ended at")
        c.wait_text("Press (ENTER) to Continue")
        c.type("\r")
        c.wait_text("You may play games:  1")

        # Detached: the watch ends and the caller plays on.
        p.keys(CTRL_RIGHT_BRACKET)
        p.wait_text("detached from node 1")
        p.wait_for(lambda: p.row(2) == "exit=0", what="the exit code")
        c.settle(0.2)
        c.type("2")
        c.wait_text("Enter game # to play:")
        # The node can be watched again.
        again = self.watch(folder)
        again.wait_text("Enter game # to play:")
        again.keys(CTRL_RIGHT_BRACKET)
        again.wait_text("detached from node 1")

    def chat_then_lose_the_watcher(self, lose):
        """The watcher opens a chat and types, then `lose(pane)` takes the
        watcher away without an Esc: the chat ends as an Esc ends it, and the
        caller, past its pause, is back at the lobby's screen as it was."""
        folder = self.folder()
        c = self.in_lobby(folder)
        p = self.watch(folder)
        p.wait_text("You may play games:  1")
        c.settle(0.2)
        screen_before = [c.row(r) for r in range(1, c.screen.lines + 1)]
        p.keys("F10")
        c.wait_text("Sysop CHAT active at")
        p.type("still there?")
        c.wait_text("still there?")
        lose(p)
        c.wait_text("Sysop CHAT ended at")
        c.wait_text("Press (ENTER) to Continue")
        c.type("\r")
        c.wait_for(lambda: [c.row(r) for r in range(1, c.screen.lines + 1)] == screen_before,
                   what="the lobby's screen as before the chat")
        # The caller's keys are the lobby's again.
        c.type("2")
        c.wait_text("Enter game # to play:")
        return p

    def test_detaching_ends_a_chat_the_watcher_opened(self):
        def detach(p):
            p.keys(CTRL_RIGHT_BRACKET)
            p.wait_text("detached from node 1")

        p = self.chat_then_lose_the_watcher(detach)
        p.wait_for(lambda: p.row(2) == "exit=0", what="the exit code")

    def test_a_killed_watch_ends_a_chat_it_opened(self):
        def kill(p):
            watchers = live_children(p.pid)
            self.assertEqual(1, len(watchers), watchers)
            os.kill(watchers[0], signal.SIGKILL)

        p = self.chat_then_lose_the_watcher(kill)
        p.wait_text("exit=137")

    def test_the_watch_follows_the_caller_into_the_turn_and_ends_with_the_session(self):
        folder = self.folder()
        c = self.in_lobby(folder)
        p = self.watch(folder)
        p.wait_text("You may play games:  1")
        c.type("2")
        c.wait_text("Enter game # to play:")
        c.type("1\r")
        # The turn program opens the node's socket anew; the watch connects again.
        c.wait_text("Colonization Report", timeout=10)
        p.wait_text("Colonization Report", timeout=10)
        self.assertTrue(os.path.exists(folder.file("node1.sock")))
        c.type("\r")
        self.end_turn(c)
        p.wait_text("Nova Drift game status:", timeout=10)
        c.wait_text("Selection:")
        c.type("q")
        c.wait_exit(timeout=10)
        p.wait_text("node 1: the session ended", timeout=10)
        p.wait_for(lambda: p.row(2) == "exit=0", what="the exit code")
        # The session took its socket and status along.
        self.assertFalse(os.path.exists(folder.file("node1.sock")))
        self.assertFalse(os.path.exists(folder.file("node1.who")))

    def test_a_terminal_of_24_rows_gets_the_status_bar_on_its_last_row(self):
        folder = self.folder()
        self.in_lobby(folder)
        p = self.watch(folder, rows=24)
        p.wait_text("You may play games:  1")
        p.wait_for(lambda: p.row(24).startswith("1 (38400E) Ann Caller"), what="the folded status row")
        self.assertRegex(p.row(24), r"HOME=Help +\d{2,3} \d\d:\d\d$")
        self.assertIsNone(p.find("Sec( 0)="))   # the bar's second row is folded away, not drawn below

    def test_one_watcher_at_a_time(self):
        folder = self.folder()
        self.in_lobby(folder)
        p = self.watch(folder)
        p.wait_text("You may play games:  1")
        second = subprocess.run([NDSYSOP, "--dir", folder.path, "watch", "1"], stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
        # No terminal: refused before it asks the door; the door is asked below.
        self.assertEqual(2, second.returncode)
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(folder.file("node1.sock"))
        s.settimeout(5)
        self.assertEqual(b"refused: someone is watching this node already\r\n", s.recv(200))
        self.assertEqual(b"", s.recv(200))
        s.close()
        p.wait_text("You may play games:  1")

    def test_another_user_may_not_connect(self):
        folder = self.folder()
        self.in_lobby(folder)
        path = folder.file("node1.sock")
        os.chmod(folder.path, 0o755)
        connect = ("import socket,sys\n"
                   "s=socket.socket(socket.AF_UNIX)\n"
                   "try:\n"
                   "  s.connect(sys.argv[1])\n"
                   "except PermissionError:\n"
                   "  print('denied'); sys.exit(0)\n"
                   "s.settimeout(5); print(s.recv(200).decode().strip()); print(repr(s.recv(200)))\n")

        def as_nobody():
            return subprocess.run([sys.executable, "-c", connect, path], user="nobody", stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=10).stdout.decode()

        # The socket's mode keeps others out ...
        self.assertEqual("denied\n", as_nobody())
        # ... and were it opened to them, the door's look at the peer does.
        os.chmod(path, 0o666)
        self.assertEqual("refused: only the door's own user or root may watch this node\nb''\n", as_nobody())


# The intruder's listener: takes the node's socket name (the folder is her
# group's to write in), shows whoever connects a screen of hers, and prints
# what it was sent until the connection ends.
LISTEN_AT_THE_NODES_NAME = """
import os, socket, sys
path = sys.argv[1]
os.unlink(path)
s = socket.socket(socket.AF_UNIX)
s.bind(path)
os.chmod(path, 0o666)
s.listen(1)
print("listening", flush=True)
c, _ = s.accept()
try:
    c.sendall(b"\\x1b[2JINTRUDER SCREEN\\r\\n")
except OSError:
    pass
c.settimeout(20)
got = b""
while True:
    try:
        more = c.recv(100)
    except OSError:
        break
    if not more:
        break
    got += more
print(repr(got), flush=True)
"""

# The intruder's status: written at a node's name and held with an flock
# until her standard input closes.
HOLD_A_STATUS = """
import fcntl, os, sys
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
os.write(fd, sys.argv[2].encode("latin-1"))
fcntl.flock(fd, fcntl.LOCK_EX)
print("held", flush=True)
sys.stdin.read()
"""


@unittest.skipUnless(os.geteuid() == 0, "needs root to make a second user (useradd) in the board's group")
class IntruderTest(NodeTest):
    """A member of the board's group, in a game folder the group may write
    in, puts her own files at a node's names."""

    @classmethod
    def setUpClass(cls):
        make_intruder()

    def folder(self):
        folder = super().folder()
        os.chown(folder.path, 0, grp.getgrnam(BOARD_GROUP).gr_gid)
        os.chmod(folder.path, 0o2775)
        return folder

    def as_intruder(self, script, *args):
        proc = subprocess.Popen([sys.executable, "-c", script, *args], user=INTRUDER, group=BOARD_GROUP,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)

        def end():
            proc.kill()
            proc.wait()
            for pipe in (proc.stdin, proc.stdout, proc.stderr):
                pipe.close()

        self.addCleanup(end)
        return proc

    def test_watch_refuses_a_listener_of_someone_elses_at_the_nodes_name(self):
        folder = self.folder()
        c = self.in_lobby(folder)
        intruder = self.as_intruder(LISTEN_AT_THE_NODES_NAME, folder.file("node1.sock"))
        self.assertEqual(b"listening\n", intruder.stdout.readline())
        self.assertEqual(pwd.getpwnam(INTRUDER).pw_uid, os.lstat(folder.file("node1.sock")).st_uid)
        p = self.watch(folder)
        p.wait_for(lambda: p.find("exit=") is not None, what="the watch's end")
        # The pane's rows are whole (80 columns): a line wrapped reads on.
        shown = "".join(p.screen.display)
        refusal = ("ndsysop: not watching node 1: the listener on %s runs as uid %d, not the door's user (uid 0)" %
                   (folder.file("node1.sock"), pwd.getpwnam(INTRUDER).pw_uid))
        self.assertTrue(shown.startswith(refusal), p.dump())
        self.assertEqual("exit=2", shown[len(refusal):].strip().split()[0], p.dump())
        self.assertIsNone(p.find("INTRUDER"))   # nothing of hers shown
        out, _ = intruder.communicate(timeout=30)
        self.assertEqual(b"b''\n", out)           # and nothing sent to her
        c.type("2")
        c.wait_text("Enter game # to play:")     # the caller plays on

    def test_who_lists_no_status_of_someone_elses(self):
        folder = self.folder()
        self.in_lobby(folder)
        # Node 1's own status, as the door wrote it, made hers: node 2, a
        # caller of her naming, and no sum (as an older door's text).
        text = folder.read("node1.who").decode("latin-1")
        body = text[text.index("\n") + 1:].replace("node=1\n", "node=2\n").replace("Ann Caller", "Eve \x1b[31m")
        intruder = self.as_intruder(HOLD_A_STATUS, folder.file("node2.who"), body)
        self.assertEqual(b"held\n", intruder.stdout.readline())
        lines = who(folder)
        self.assertRegex(lines[1], r"^   1  Ann Caller +-  lobby ")
        self.assertEqual(2, len(lines), lines)
        # Hers with the door's owner: listed (the text is a status).
        os.chown(folder.file("node2.who"), 0, 0)
        self.assertRegex(who(folder)[2], r"^   2  Eve \^\[\[31m +-  lobby ")


    def test_a_node_whose_name_another_holds_goes_unwatched_until_she_lets_go(self):
        folder = self.folder()
        intruder = self.as_intruder(HOLD_A_STATUS, folder.file("node1.who"), "node=1\ncaller=Eve\nend\n")
        self.assertEqual(b"held\n", intruder.stdout.readline())
        c = self.in_lobby(folder)   # the call goes on
        self.assertRegex(folder.read("HATCH.ERR").decode("latin-1"), r"ERROR # +70 +in Line +81 ")
        self.assertEqual(b"node=1\ncaller=Eve\nend\n", folder.read("node1.who"))   # hers, not written into
        self.assertFalse(folder.exists("node1.sock"))
        self.assertEqual(["no node is playing"], who(folder))
        c.type("q")
        c.wait_exit(timeout=10)
        # She lets go: the node's next session makes its own, and is watched.
        intruder.stdin.close()
        intruder.wait(timeout=10)
        c = self.in_lobby(folder)
        self.assertEqual(0, os.lstat(folder.file("node1.who")).st_uid)
        self.assertRegex(who(folder)[1], r"^   1  Ann Caller +-  lobby ")
        p = self.watch(folder)
        p.wait_text("You may play games:  1")
        p.keys(CTRL_RIGHT_BRACKET)
        p.wait_text("detached from node 1")


if __name__ == "__main__":
    unittest.main()
