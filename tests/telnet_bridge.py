"""A caller who comes in by telnet, for the whole-program tests: Debian's
telnetd started per connection by a small accept loop (what inetd does), or
socat bridging TCP to a pseudo terminal; the caller is Debian's telnet
client in a tmux pane. Both servers start the door in its serving mode
(nd1 CONFIG --serve), which asks the caller's name and password itself, as
the README tells sysops to do.

Every server listens on a free port of 127.0.0.1 and is stopped by stop().
"""

import os
import re
import select
import signal
import socket
import subprocess
import tempfile
import threading
import time

from caller import program
from tmux_pane import TmuxPane

TELNETD = "/usr/sbin/telnetd"


def door_command(config, *switches):
    """The serving door's command line for a configuration file (paths
    without blanks)."""
    return " ".join([os.path.abspath(program("nd1")), config, "--serve"] + list(switches))


def log_on(line, name, password, new=False, encoding="2"):
    """Answers the serving door's questions on `line` (a fleet_play.Line):
    the terminal's encoding (2: UTF-8), the name, and the password, twice
    for a `new` name. Returns when the last answer is typed."""
    if encoding is not None:
        line.wait("1 or 2:", timeout=10)
        line.type(encoding + "\r")
    line.wait("Your name:", timeout=10)
    line.type(name + "\r")
    if new:
        line.wait("Choose a password:", timeout=10)
        line.type(password + "\r")
        line.wait("The same again:")
    else:
        line.wait("Password:", timeout=10)
    line.type(password + "\r")


def stop_process(proc):
    """Ends `proc` and its process group: SIGTERM, then SIGKILL."""
    if proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


class InetdLoop:
    """What inetd does with a `nowait` line: accepts connections on a free
    port of 127.0.0.1 and starts `argv` for each one, the connection as its
    standard input, output and error."""

    def __init__(self, argv):
        self.argv = argv
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.port = self._listener.getsockname()[1]
        self.servers = []
        self._stopping = False
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while not self._stopping:
            ready, _, _ = select.select([self._listener], [], [], 0.1)
            if not ready:
                continue
            connection, _ = self._listener.accept()
            with connection:
                self.servers.append(subprocess.Popen(self.argv, stdin=connection, stdout=connection,
                                                     stderr=connection, start_new_session=True))

    def stop(self):
        self._stopping = True
        self._thread.join()
        self._listener.close()
        for server in self.servers:
            stop_process(server)


class TelnetdServer(InetdLoop):
    """`telnetd -h -E COMMAND` for each connection."""

    def __init__(self, command):
        super().__init__([TELNETD, "-h", "-E", command])


class SocatBridge:
    """socat TCP-LISTEN:PORT,bind=127.0.0.1,reuseaddr,fork
    EXEC:COMMAND,pty,setsid,ctty,raw,echo=0 on a port of its choosing."""

    def __init__(self, command, argv=None):
        """`argv`, when given, is socat's whole command line, listening on
        port 0 of 127.0.0.1 (a recipe's)."""
        self._log = tempfile.NamedTemporaryFile(prefix="nd-socat-")
        argv = argv or ["socat", "TCP-LISTEN:0,bind=127.0.0.1,reuseaddr,fork",
                        "EXEC:%s,pty,setsid,ctty,raw,echo=0" % command]
        at = argv.index("socat") + 1
        self.proc = subprocess.Popen(argv[:at] + ["-d", "-d"] + argv[at:],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self._log,
                                     start_new_session=True)
        deadline = time.monotonic() + 10
        self.port = None
        while self.port is None:
            with open(self._log.name, "rb") as log:
                found = re.search(rb"listening on AF=2 127\.0\.0\.1:(\d+)", log.read())
            if found:
                self.port = int(found.group(1))
            elif self.proc.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise AssertionError("socat did not start listening")
            else:
                time.sleep(0.05)

    def stop(self):
        stop_process(self.proc)
        self._log.close()


class TelnetCaller(TmuxPane):
    """`telnet 127.0.0.1 PORT` in a tmux pane of 80 x 25 under a UTF-8
    locale. It serves fleet_play.Line as its caller: `raw` is what the client
    wrote to its terminal (the door's bytes, telnet commands taken out by the
    client), the screen is tmux's own, read back through pyte. stop() is the
    caller hanging up: the client is killed with its terminal."""

    def __init__(self, port, options=(), argv=None):
        """`argv`, when given, is another client's command line (ssh)."""
        argv = argv or ["telnet"] + list(options) + ["127.0.0.1", str(port)]
        super().__init__(argv, env={"LANG": "C.UTF-8"}, record=True)
        self.raw = bytearray()
        self._output = None

    def _pump(self):
        if self._output is None and os.path.exists(self.record):
            self._output = open(self.record, "rb")
        if self._output is not None:
            self.raw += self._output.read()

    def type(self, text):
        """Types `text`; a CR in it is the Enter key."""
        for n, part in enumerate(text.split("\r")):
            if n:
                self.keys("Enter")
            if part:
                super().type(part)

    def capture(self):
        """Reads what arrived, then the pane (each wait_for does)."""
        self._pump()
        return super().capture()

    def settle(self, quiet=0.3):
        """Reads until nothing has arrived for `quiet` seconds."""
        self._pump()
        last, deadline = len(self.raw), time.monotonic() + quiet
        while time.monotonic() < deadline:
            time.sleep(0.05)
            self._pump()
            if len(self.raw) != last:
                last, deadline = len(self.raw), time.monotonic() + quiet
        self.capture()

    def stop(self):
        super().stop()
        if self._output is not None:
            self._output.close()
            self._output = None
