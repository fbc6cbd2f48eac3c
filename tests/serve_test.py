"""The door served without a BBS (nd1 CONFIG --serve): callers come in
with Debian's telnet client, through telnetd or socat, and log on to the
door itself with a name and a password. What a caller may type at the
log-on (telnet negotiation, CR NUL, a lone CR, escape sequences) is the
door's own line handling's to take apart; the passwords are kept hashed.
"""

import os
import socket
import stat
import time
import unittest

from door_folder import DoorFolder
import fleet_play as fp
from processes import running_in, wait_gone
from telnet_bridge import SocatBridge, TelnetCaller, TelnetdServer, door_command, log_on

PASSWORD_FILE = "passwords.nd"

# Telnet commands a client may send before its first key: terminal type and
# window size offered, and a window size sent (IAC SB NAWS 80 25 IAC SE).
IAC, SB, SE, WILL, DO = 255, 250, 240, 251, 253
TTYPE, NAWS, NEW_ENVIRON = 24, 31, 39
NEGOTIATION = bytes([IAC, WILL, TTYPE, IAC, WILL, NAWS, IAC, DO, 1, IAC, WILL, NEW_ENVIRON,
                     IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE])


def password_file(folder):
    """The password file's names and hashes, with its mode."""
    path = folder.file(PASSWORD_FILE)
    with open(path, "rb") as f:
        text = f.read()
    entries = {}
    for line in text.decode("ascii").splitlines():
        if line and not line.startswith("#"):
            name, hash_text = line.rsplit("\t", 1)
            entries[name] = hash_text
    return entries, stat.S_IMODE(os.stat(path).st_mode), text


def read_until(raw, text, timeout=10):
    """What the door sent up to and including `text`."""
    seen = b""
    deadline = time.monotonic() + timeout
    while text not in seen:
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for %r; got %r" % (text, seen[-300:]))
        try:
            chunk = raw.recv(4096)
        except socket.timeout:
            chunk = None
        if chunk is None:
            raise AssertionError("nothing more before %r; got %r" % (text, seen[-600:]))
        if not chunk:
            raise AssertionError("the door hung up before %r; got %r" % (text, seen[-300:]))
        seen += chunk
    return seen


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.folder = DoorFolder(seed=True, drop_lines=False)
        self.addCleanup(self.folder.cleanup)

    def serve(self, server_class, *switches):
        server = server_class(door_command(self.folder.config, *switches))
        self.addCleanup(server.stop)
        return server

    def caller(self, server, options=()):
        pane = TelnetCaller(server.port, options)
        return fp.Line(self.folder, self, caller=pane, encoding="utf-8")

    def assert_passwords_hashed(self, names, passwords):
        entries, mode, text = password_file(self.folder)
        self.assertEqual(sorted(names), sorted(entries))
        self.assertEqual(0o600, mode)
        for password in passwords:
            self.assertNotIn(password.encode(), text)
        for hash_text in entries.values():
            self.assertTrue(hash_text.startswith("$argon2id$"), hash_text)

    def hang_up_in_a_turn(self, line):
        fp.into_turn(line)
        self.assertEqual(["nd2"], list(running_in(self.folder.path).values()))
        line.stop()
        self.assertEqual({}, wait_gone(self.folder.path))
        fp.game_check(self.folder.path, 1)

    def test_through_telnetd_a_new_caller_a_turn_and_a_known_caller(self):
        server = self.serve(TelnetdServer)
        ann = self.caller(server)
        log_on(ann, "Ann Caller", "lantern42", new=True)
        fp.arrive(self.folder, self, "Vega Dominion", line=ann)
        self.assertEqual("Nova Drift game status:", ann.row(1), ann.dump())
        fp.create_galaxy(ann)
        fp.into_turn(ann)
        fp.report_to_menu(ann)
        fp.end_turn(ann)
        ann.type("q")
        ann.wait("Connection closed by foreign host.", timeout=10)
        self.assertEqual({}, wait_gone(self.folder.path))
        self.assertEqual(1, fp.read_header(self.folder.path, 1)["turns"][1])
        self.assert_passwords_hashed(["Ann Caller"], ["lantern42"])

        # Ann again: her password, her record (no empire asked for).
        ann = self.caller(server)
        log_on(ann, "Ann Caller", "lantern42")
        fp.arrive(self.folder, self, line=ann)
        self.assertEqual("Games you are involved in: 1", ann.row(5), ann.dump())
        ann.stop()
        self.assertEqual({}, wait_gone(self.folder.path))

    def test_through_socat_cr_nul_and_a_lone_cr_with_negotiation(self):
        server = self.serve(SocatBridge, "--telnet")
        # Debian's telnet client ends a line with CR NUL.
        ann = self.caller(server)
        log_on(ann, "Ann Caller", "lantern42", new=True)
        fp.arrive(self.folder, self, "Vega Dominion", line=ann)
        fp.create_galaxy(ann)
        self.hang_up_in_a_turn(ann)

        # Told to send in binary ("toggle outbinary" at its telnet> prompt),
        # it offers binary transmission, the door agrees, and its Enter is a
        # lone CR from then on.
        bob = self.caller(server)
        bob.wait("1 or 2:", timeout=10)
        bob.c.keys("C-]")
        bob.c.wait_text("telnet>")
        bob.c.type("toggle outbinary")
        bob.c.keys("Enter")
        log_on(bob, "Bob Second", "orion-77", new=True)
        fp.arrive(self.folder, self, "Orion League", line=bob)
        bob.stop()
        self.assertEqual({}, wait_gone(self.folder.path))

        # A client of our own: options offered and a window size sent before
        # the first key, then answers ended by a lone CR, CR NUL and CR LF.
        with socket.create_connection(("127.0.0.1", server.port), timeout=10) as raw:
            raw.sendall(NEGOTIATION)
            read_until(raw, b"1 or 2:")
            raw.sendall(b"2\r")
            read_until(raw, b"Your name:")
            raw.sendall(NEGOTIATION[:6] + b"Cy " + NEGOTIATION[6:] + b"Third\r\0")
            read_until(raw, b"Choose a password:")
            raw.sendall(b"sextant9\r\n")
            read_until(raw, b"The same again:")
            raw.sendall(b"sextant9\r")
            # No terminal answers the door's question for its cursor.
            read_until(raw, b"Do you wish to turn it on (Y/N)")
            raw.sendall(b"y")
            read_until(raw, b"Do you wish to read the ")
        self.assertEqual({}, wait_gone(self.folder.path))
        self.assert_passwords_hashed(["Ann Caller", "Bob Second", "Cy Third"],
                                     ["lantern42", "orion-77", "sextant9"])

    def test_an_escape_sequence_in_a_name_is_refused(self):
        server = self.serve(SocatBridge, "--telnet")
        eve = self.caller(server)
        eve.wait("1 or 2:", timeout=10)
        eve.type("2\r")
        eve.wait("Your name:")
        eve.type("Ev\x1b[2Jil\r")
        eve.wait("That name cannot be taken.")
        eve.wait("Your name:")
        self.assertFalse(self.folder.exists(PASSWORD_FILE))
        eve.stop()

    def test_a_second_caller_cannot_play_as_the_first(self):
        server = self.serve(SocatBridge, "--telnet")
        ann = self.caller(server)
        log_on(ann, "Ann Caller", "lantern42", new=True)
        fp.arrive(self.folder, self, "Vega Dominion", line=ann)
        ann.stop()
        self.assertEqual({}, wait_gone(self.folder.path))
        before = password_file(self.folder)[0]

        mallory = self.caller(server)
        log_on(mallory, "Ann Caller", "guess-one")
        mallory.wait("That is not the password for Ann Caller.")
        for guess in ("guess-two", "guess-three"):
            mallory.type("Ann Caller\r")
            mallory.wait("Password:")
            mallory.type(guess + "\r")
        mallory.wait("Three tries are all a call gets. Goodbye.")
        mallory.wait("Connection closed by foreign host.", timeout=10)
        self.assertFalse(mallory.shows("Do you wish to read the "))
        self.assertEqual({}, wait_gone(self.folder.path))
        self.assertEqual(before, password_file(self.folder)[0])
        # Nothing of the guesses reached the folder.
        for name in os.listdir(self.folder.path):
            path = self.folder.file(name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    self.assertNotIn(b"guess-", f.read(), name)


class ServeIdleTest(unittest.TestCase):
    """A caller who connects and types nothing does not hold a node's door
    for ever: each log-on question waits the idle limit (--idle), then the
    door hangs up."""

    def test_an_unanswered_log_on_ends_the_call(self):
        folder = DoorFolder(seed=True, drop_lines=False)
        self.addCleanup(folder.cleanup)
        server = SocatBridge(door_command(folder.config, "--telnet", "--idle=30"))
        self.addCleanup(server.stop)
        with socket.create_connection(("127.0.0.1", server.port), timeout=10) as raw:
            read_until(raw, b"1 or 2:")
            raw.sendall(b"2\r")
            read_until(raw, b"Your name:")
            raw.settimeout(90)
            rest = b""
            while True:
                chunk = raw.recv(4096)
                if not chunk:
                    break
                rest += chunk
        self.assertEqual(b"", rest.strip(b"\r\n"))
        self.assertEqual({}, wait_gone(folder.path))
        self.assertFalse(os.path.exists(os.path.join(folder.path, PASSWORD_FILE)))


if __name__ == "__main__":
    unittest.main()
