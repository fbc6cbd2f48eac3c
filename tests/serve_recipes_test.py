"""The README's recipes for serving the door without a BBS, each read from
the README and started as written: the systemd socket unit and its service
(through systemd-socket-activate), the inetd line (through an accept loop
that does what inetd does), socat, and sshd with ForceCommand. Only the
programs' and the game folder's paths, the port, the listening address and
the user are put in for the test's own; the door runs as the recipes' user
`novadrift` (made for the test when it runs as root and the machine has no
such user, and removed after) and never as root.
"""

import os
import pwd
import re
import shlex
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from caller import program
from door_folder import DoorFolder
import fleet_play as fp
from processes import running_in, wait_gone
from telnet_bridge import InetdLoop, SocatBridge, TelnetCaller, log_on, stop_process

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "README.md")
USER = "novadrift"
OPT = "/opt/novadrift"
SRV = "/srv/novadrift"


def recipe(name):
    """The text of the README's fenced block marked `<!-- recipe: NAME -->`."""
    with open(README, encoding="utf-8") as f:
        text = f.read()
    found = re.search(r"<!-- recipe: %s -->\n```[a-z]*\n(.*?)```" % re.escape(name), text, re.S)
    if found is None:
        raise AssertionError("the README has no recipe %r" % name)
    return found.group(1)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def uid_of(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"^Uid:\s+(\d+)", f.read(), re.M).group(1))


class ServeRecipesTest(unittest.TestCase):
    made_user = False

    @classmethod
    def setUpClass(cls):
        cls.root = os.geteuid() == 0
        if cls.root:
            try:
                pwd.getpwnam(USER)
            except KeyError:
                # In group tty for the test's own sshd alone: an sshd that is
                # not root can give the caller's pseudo terminal to group tty
                # only as a member (an sshd run by root, as a board runs it,
                # needs nothing of the kind).
                subprocess.run(["useradd", "--system", "--user-group", "--groups", "tty", "--shell", "/bin/sh",
                                "--home-dir", "/nonexistent", "--no-create-home", USER], check=True)
                cls.made_user = True
            cls.user = pwd.getpwnam(USER)
        else:
            cls.user = pwd.getpwuid(os.geteuid())

    @classmethod
    def tearDownClass(cls):
        if cls.made_user:
            subprocess.run(["userdel", USER], check=False)

    def setUp(self):
        # The programs where the README puts them: a folder every user may
        # read, the door's user owning nothing of it.
        self.opt = tempfile.mkdtemp(prefix="nd-opt-")
        self.addCleanup(shutil.rmtree, self.opt, True)
        os.chmod(self.opt, 0o755)
        for name in ("nd1", "nd2", "ndsysop"):
            shutil.copy2(program(name), self.opt)
        self.folder = DoorFolder(seed=True, drop_lines=False)
        self.addCleanup(self.folder.cleanup)
        if self.root:
            for here, dirs, files in os.walk(self.folder.path):
                for name in [here] + [os.path.join(here, f) for f in files]:
                    os.chown(name, self.user.pw_uid, self.user.pw_gid)

    def ours(self, text):
        """A recipe's text with the test's paths and user in it."""
        text = text.replace(OPT, self.opt).replace(SRV, self.folder.path)
        return text if self.root else text.replace(USER, self.user.pw_name)

    def as_user(self, user=USER):
        """What starts a program as the recipe's `user` (nothing to do when
        the test is not root: it runs as its own user then)."""
        if not self.root:
            return []
        return ["setpriv", "--reuid=" + user, "--regid=" + user, "--init-groups", "--"]

    def start(self, argv, log=subprocess.DEVNULL):
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
        self.addCleanup(stop_process, proc)
        return proc

    def wait_listening(self, port, proc):
        deadline = time.monotonic() + 10
        while True:
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=1):
                    return
            except OSError:
                if proc.poll() is not None or time.monotonic() > deadline:
                    raise AssertionError("nothing listens on port %d" % port)
                time.sleep(0.05)

    def call_and_play(self, port, name, password):
        """A new caller by Debian's telnet client: logs on, arrives at the
        lobby with an empire, and the door is the recipe user's."""
        line = fp.Line(self.folder, self, caller=TelnetCaller(port), encoding="utf-8")
        log_on(line, name, password, new=True)
        fp.arrive(self.folder, self, "Vega Dominion", line=line)
        self.assert_door_of_the_user()
        return line

    def assert_door_of_the_user(self):
        doors = running_in(self.folder.path)
        self.assertEqual(["nd1"], list(doors.values()))
        uid = uid_of(list(doors)[0])
        self.assertEqual(self.user.pw_uid, uid)
        if self.root:
            self.assertNotEqual(0, uid)
        st = os.stat(self.folder.file("passwords.nd"))
        self.assertEqual((self.user.pw_uid, 0o600), (st.st_uid, st.st_mode & 0o777))
        # The sysop's tools, as the folder's owner, see the node.
        who = subprocess.run(self.as_user() + [os.path.join(self.opt, "ndsysop"), "--dir", self.folder.path, "who"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=10)
        self.assertIn(b"Ann Caller", who.stdout, who.stdout)

    def hang_up(self, line):
        line.stop()
        self.assertEqual({}, wait_gone(self.folder.path))

    def test_systemd_socket_unit_and_service(self):
        socket_unit = recipe("novadrift.socket")
        service = self.ours(recipe("novadrift@.service"))
        self.assertIn("Accept=yes", socket_unit.splitlines())
        self.assertRegex(socket_unit, r"(?m)^ListenStream=2323$")
        settings = dict(line.split("=", 1) for line in service.splitlines() if "=" in line)
        self.assertEqual("socket", settings["StandardInput"])
        user = settings["User"]
        self.assertEqual(user, settings["Group"])
        port = free_port()
        # Accept=yes and StandardInput=socket: one service per connection,
        # the connection its standard input and output.
        activate = self.start(["systemd-socket-activate", "--listen=127.0.0.1:%d" % port, "--accept", "--inetd"] +
                              self.as_user(user) + shlex.split(settings["ExecStart"].lstrip("-")))
        self.wait_listening(port, activate)
        self.hang_up(self.call_and_play(port, "Ann Caller", "lantern42"))

    def test_inetd_line(self):
        fields = self.ours(recipe("inetd.conf")).split()
        port, socket_type, protocol, wait, user, server = fields[:6]
        self.assertEqual(("2323", "stream", "tcp", "nowait"), (port, socket_type, protocol, wait))
        argv = fields[6:]
        self.assertEqual(os.path.basename(server), argv[0])
        loop = InetdLoop(self.as_user(user) + [server] + argv[1:])
        self.addCleanup(loop.stop)
        self.hang_up(self.call_and_play(loop.port, "Ann Caller", "lantern42"))

    def test_socat(self):
        argv = shlex.split(self.ours(recipe("socat")))
        if not self.root:
            argv = argv[argv.index("socat"):]
        listen = argv[argv.index("socat") + 1]
        self.assertIn("max-children=32", listen.split(","))
        argv[argv.index(listen)] = re.sub(r"bind=[0-9.]+", "bind=127.0.0.1", listen.replace(":2323,", ":0,"))
        server = SocatBridge(None, argv=argv)
        self.addCleanup(server.stop)
        self.hang_up(self.call_and_play(server.port, "Ann Caller", "lantern42"))

    def test_sshd_force_command(self):
        keys = tempfile.mkdtemp(prefix="nd-ssh-")
        self.addCleanup(shutil.rmtree, keys, True)
        os.chmod(keys, 0o755)
        for key in ("host", "caller"):
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(keys, key)], check=True)
        shutil.copy(os.path.join(keys, "caller.pub"), os.path.join(keys, "authorized_keys"))
        port = free_port()
        config = os.path.join(keys, "sshd_config")
        with open(config, "w") as f:
            f.write("Port %d\nListenAddress 127.0.0.1\nHostKey %s\nPidFile none\nUsePAM no\nStrictModes no\n"
                    "AuthorizedKeysFile %s\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                    % (port, os.path.join(keys, "host"), os.path.join(keys, "authorized_keys")))
            f.write(self.ours(recipe("sshd_config")))
        if self.root:
            for name in ("host", "authorized_keys", "sshd_config"):
                os.chown(os.path.join(keys, name), self.user.pw_uid, self.user.pw_gid)
        log = open(os.path.join(keys, "sshd.log"), "wb")
        self.addCleanup(log.close)
        sshd = self.start(self.as_user() + ["/usr/sbin/sshd", "-D", "-e", "-f", config], log)
        self.wait_listening(port, sshd)
        caller = TelnetCaller(None, argv=["ssh", "-t", "-p", str(port), "-i", os.path.join(keys, "caller"),
                                          "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                                          "-o", "LogLevel=ERROR", "%s@127.0.0.1" % self.user.pw_name])
        line = fp.Line(self.folder, self, caller=caller, encoding="utf-8")
        log_on(line, "Ann Caller", "lantern42", new=True)
        fp.arrive(self.folder, self, "Vega Dominion", line=line)
        self.assert_door_of_the_user()
        line.type("q")
        line.c.wait_text("Thank you for using Nova Drift", timeout=10)
        self.assertEqual({}, wait_gone(self.folder.path))


if __name__ == "__main__":
    unittest.main()
