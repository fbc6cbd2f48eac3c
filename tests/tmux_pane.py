"""A door on the sysop's own terminal, for the whole-program tests: the
program runs in a tmux pane of 80 x 25, keys are typed with tmux's
send-keys (function keys and arrows as a terminal sends them), and the
screen is read back with capture-pane, attributes included, through pyte.

Every pane gets a tmux server of its own on a socket in a scratch
directory; stop() kills the server and removes the directory. Nothing of
the user's tmux is touched.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import time

import pyte

from processes import alive


# tmux writes bright colours as 90-97 and, in its next change, a plain colour
# as 30-37 alone. pyte takes 90-97 as bold and keeps bold through 30-37; a
# terminal does not. A plain colour is made to say "normal intensity" too.
_SGR = re.compile(r"\x1b\[([0-9;]*)m")
_PLAIN_COLOURS = {str(n) for n in range(30, 38)} | {"39"}


def _normal_intensity(match):
    params = match.group(1).split(";")
    if "1" not in params and any(p in _PLAIN_COLOURS for p in params):
        params.insert(0, "22")
    return "\x1b[" + ";".join(params) + "m"


class TmuxPane:
    """With `record`, every byte the program writes to the pane is also kept
    in the file `self.record`, as it arrives."""

    def __init__(self, argv, cwd=None, env=None, rows=25, columns=80, record=False):
        self.rows = rows
        self.columns = columns
        self._dir = tempfile.mkdtemp(prefix="nd-tmux-")
        self.socket = os.path.join(self._dir, "socket")
        self.record = os.path.join(self._dir, "output") if record else None
        self._env = dict(os.environ)
        self._env.pop("TMUX", None)
        self._env.update(env or {})
        self._env.setdefault("TERM", "xterm")
        command = " ".join(shlex.quote(a) for a in argv)
        self.pid = None
        try:
            self._start(command, cwd, rows, columns)
        except Exception:
            self.stop()
            raise
        self.screen = None

    def _start(self, command, cwd, rows, columns):
        record = [";", "pipe-pane", "-t", "door", "-o", "cat >>" + shlex.quote(self.record)] if self.record else []
        self._tmux("new-session", "-d", "-x", str(columns), "-y", str(rows), "-s", "door",
                   "-c", cwd or os.getcwd(), command,
                   # A program that ends early leaves its last screen to look at.
                   ";", "set-option", "-t", "door", "remain-on-exit", "on",
                   ";", "set-option", "-t", "door", "status", "off", *record)
        self.pid = int(self._tmux("display-message", "-p", "-t", "door", "#{pane_pid}"))

    def _tmux(self, *args):
        result = subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null"] + list(args), env=self._env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
        if result.returncode != 0:
            raise AssertionError("tmux %s failed: %s" % (args[0], result.stderr.decode(errors="replace")))
        return result.stdout.decode("utf-8", errors="replace")

    # --- typing ---------------------------------------------------------------

    def keys(self, *names):
        """Presses keys by tmux's names: "Up", "Home", "F9", "Escape", "Enter"."""
        for name in names:
            self._tmux("send-keys", "-t", "door", name)

    def type(self, text):
        """Types `text` literally (no Enter)."""
        self._tmux("send-keys", "-t", "door", "-l", text)

    # --- reading --------------------------------------------------------------

    def capture(self):
        """Reads the pane into self.screen (a pyte screen) and returns it."""
        text = _SGR.sub(_normal_intensity, self._tmux("capture-pane", "-p", "-e", "-N", "-t", "door"))
        screen = pyte.Screen(self.columns, self.rows)
        stream = pyte.Stream(screen)
        # capture-pane carries the colours from one line into the next, as a
        # terminal would: the lines are one stream.
        stream.feed(text.rstrip("\n").replace("\n", "\r\n"))
        self.screen = screen
        return screen

    def row(self, row):
        """Row `row` (from 1) as last captured, trailing blanks removed."""
        return self.screen.display[row - 1].rstrip()

    def cell(self, row, column):
        return self.screen.buffer[row - 1][column - 1]

    def find(self, text):
        for r, line in enumerate(self.screen.display):
            c = line.find(text)
            if c >= 0:
                return r + 1, c + 1
        return None

    def dump(self):
        return "\n".join("%2d|%s" % (i + 1, line.rstrip()) for i, line in enumerate(self.screen.display))

    def wait_for(self, predicate, timeout=5.0, what="condition"):
        deadline = time.monotonic() + timeout
        while True:
            self.capture()
            if predicate():
                return
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; pane:\n%s" % (what, self.dump()))
            time.sleep(0.05)

    def wait_text(self, text, timeout=5.0):
        self.wait_for(lambda: self.find(text) is not None, timeout, repr(text))

    # --- the program ----------------------------------------------------------

    def stop(self):
        """Ends the tmux server and with it the program (a hang-up), and makes
        sure the program is gone."""
        try:
            self._tmux("kill-server")
        except (AssertionError, subprocess.TimeoutExpired):
            pass
        deadline = time.monotonic() + 3
        while self.pid and time.monotonic() < deadline and alive(self.pid):
            time.sleep(0.05)
        if self.pid and alive(self.pid):
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self._dir, ignore_errors=True)
