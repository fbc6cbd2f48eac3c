"""A caller on a door's line, for the whole-program tests.

The door runs as a process, as a BBS would start it: with one end of a
socket pair as its inherited socket, or under a pseudo terminal as standard
input and output. What it sends is read by pyte, an independent terminal
emulator, so the tests look at the screen a caller's terminal would show.
The sysop's terminal, when a test gives the door one, is read the same way.
"""

import fcntl
import os
import select
import signal
import socket
import struct
import subprocess
import termios
import time

import pyte

BUILD = os.environ.get("ND_BUILD", os.path.join(os.path.dirname(__file__), "..", "build"))

IAC, SB, SE = 255, 250, 240


def program(name):
    return os.path.join(BUILD, name)


def ignoring_hangup(argv):
    """`argv` started with SIGHUP ignored, as some BBSes start their doors
    (an ignored signal stays ignored across exec)."""
    return ["/bin/sh", "-c", 'trap "" HUP; exec "$0" "$@"'] + list(argv)


class _AnsweringScreen(pyte.Screen):
    """A screen that answers the cursor-position question, as terminals do."""

    def __init__(self, columns, rows, answer):
        super().__init__(columns, rows)
        self._answer = answer

    def write_process_input(self, data):
        if self._answer:
            self._answer(data.encode("ascii"))


class Terminal:
    """One end of a line with a terminal emulator reading it: bytes arrive on
    `fd` and are sent on `out_fd` (the same descriptor unless given)."""

    def __init__(self, fd, encoding="cp437", telnet=False, rows=25, answer_dsr=True, close=None, out_fd=None):
        self.fd = fd
        self.out_fd = fd if out_fd is None else out_fd
        self.encoding = encoding
        self.telnet = telnet
        self.raw = bytearray()       # every byte received, telnet commands removed
        self.telnet_commands = []    # (verb, option) pairs received
        self._iac = None
        self._close = close or (lambda: os.close(fd))
        self.closed = False
        self.screen = _AnsweringScreen(80, rows, self.send if answer_dsr else None)
        self.stream = pyte.Stream(self.screen)

    # --- talking ------------------------------------------------------------

    def send(self, data):
        if isinstance(data, str):
            data = data.encode(self.encoding)
        os.write(self.out_fd, data)

    def type(self, text):
        self.send(text)

    def hang_up(self):
        if not self.closed:
            self._close()
            self.closed = True

    # --- reading ------------------------------------------------------------

    def pump(self, timeout=0.05):
        """Reads what arrived within `timeout` seconds. False at end of stream."""
        if self.closed:
            return False
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        self._take(data)
        return True

    def _take(self, data):
        text = bytearray()
        for b in data:
            if not self.telnet:
                text.append(b)
            elif self._iac is None:
                if b == IAC:
                    self._iac = "iac"
                else:
                    text.append(b)
            elif self._iac == "iac":
                if b == IAC:
                    text.append(b)
                    self._iac = None
                elif b >= 251:
                    self._iac = b
                elif b == SB:
                    self._iac = "sb"
                else:
                    self._iac = None
            elif self._iac == "sb":
                if b == IAC:
                    self._iac = "sb-iac"
            elif self._iac == "sb-iac":
                self._iac = None if b == SE else "sb"
            else:
                self.telnet_commands.append((self._iac, b))
                self._iac = None
        self.raw += text
        self.stream.feed(bytes(text).decode(self.encoding, errors="replace"))

    def wait_for(self, predicate, timeout=5.0, what="condition"):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if predicate():
                return
            if not self.pump(0.05):
                break
        if predicate():
            return
        raise AssertionError("timed out waiting for %s; screen:\n%s" % (what, self.dump()))

    def wait_text(self, text, timeout=5.0):
        self.wait_for(lambda: self.find(text) is not None, timeout, repr(text))

    def settle(self, quiet=0.3):
        """Reads until nothing has arrived for `quiet` seconds."""
        last = len(self.raw)
        deadline = time.monotonic() + quiet
        while time.monotonic() < deadline:
            if not self.pump(0.05):
                return
            if len(self.raw) != last:
                last = len(self.raw)
                deadline = time.monotonic() + quiet

    # --- the screen -----------------------------------------------------------

    def row(self, row):
        """Row `row` (from 1), trailing blanks removed."""
        return self.screen.display[row - 1].rstrip()

    def cell(self, row, column):
        return self.screen.buffer[row - 1][column - 1]

    def find(self, text):
        """(row, column) from 1 where `text` first shows, or None."""
        for r, line in enumerate(self.screen.display):
            c = line.find(text)
            if c >= 0:
                return r + 1, c + 1
        return None

    def dump(self):
        return "\n".join("%2d|%s" % (i + 1, line.rstrip()) for i, line in enumerate(self.screen.display))


class Caller(Terminal):
    """A door process with a caller on its line.

    mode "socket": the caller is on an inherited socket (telnet on by default);
    mode "ctty": the caller is on the door's standard input and output, a
    pseudo terminal in cooked mode that is the door's controlling terminal,
    as forkpty leaves it (Synchronet, WWIV, ENiGMA½, telnetd, socat);
    mode "pty": the same pseudo terminal but no controlling terminal at all,
    as a daemon starts the door; mode "pipes": standard input and output are
    pipes; mode "serial": the door opens a pseudo terminal by its path as its
    serial port. In socket mode the socket's number is added to
    the command line (unless `socket_switch` is false) and handed to
    `prepare` before the door starts. With `sysop` (socket mode) the door also gets a
    controlling terminal of its own, read as `self.sysop` (UTF-8).
    """

    def __init__(self, argv, mode="socket", telnet=None, cwd=None, env=None, rows=25, answer_dsr=True,
                 sysop=False, socket_switch=True, prepare=None):
        full_env = dict(os.environ)
        full_env.update(env or {})
        self.mode = mode
        self.sysop = None
        self.slave = None
        if mode == "socket":
            ours, theirs = socket.socketpair()
            self._sock = ours
            if socket_switch:
                argv = list(argv) + ["--socket=%d" % theirs.fileno()]
            if prepare:
                prepare(theirs.fileno())
            super().__init__(ours.fileno(), telnet=True if telnet is None else telnet, rows=rows,
                             answer_dsr=answer_dsr, close=ours.close)
            if sysop:
                master, slave = os.openpty()
                self.sysop = Terminal(master, encoding="utf-8", answer_dsr=False)
                self.proc = subprocess.Popen(argv, pass_fds=[theirs.fileno()], stdin=slave, stdout=slave,
                                             stderr=subprocess.PIPE, cwd=cwd, env=full_env,
                                             preexec_fn=lambda: os.login_tty(slave))
                os.close(slave)
            else:
                self.proc = subprocess.Popen(argv, pass_fds=[theirs.fileno()], stdin=subprocess.DEVNULL,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=cwd,
                                             env=full_env, start_new_session=True)
            theirs.close()
        elif mode in ("pty", "ctty"):
            master, slave = os.openpty()
            # The BBS sizes the pseudo terminal to the caller's screen.
            fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
            self.slave = slave
            self.modes_before = termios.tcgetattr(slave)
            super().__init__(master, telnet=bool(telnet), rows=rows, answer_dsr=answer_dsr)
            if mode == "ctty":
                # As forkpty leaves it: a session of its own whose controlling
                # terminal is the pty, on standard input, output and error.
                self.proc = subprocess.Popen(argv, cwd=cwd, env=full_env, preexec_fn=lambda: os.login_tty(slave))
            else:
                self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=subprocess.PIPE, cwd=cwd,
                                             env=full_env, start_new_session=True)
        elif mode == "pipes":
            # Standard input and output redirected to the BBS's own pipes;
            # no terminal anywhere, as Mystic runs a door.
            self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                         cwd=cwd, env=full_env, start_new_session=True)
            super().__init__(self.proc.stdout.fileno(), telnet=bool(telnet), rows=rows, answer_dsr=answer_dsr,
                             close=self._close_pipes, out_fd=self.proc.stdin.fileno())
        elif mode in ("serial", "serial-ctty"):
            # A pseudo terminal stands in for the modem's serial device: the
            # door opens it by its path as COM port 1. In "serial-ctty" the
            # device is also the door's controlling terminal and standard
            # input and output, as a board started on the modem's line by
            # getty leaves it.
            master, slave = os.openpty()
            self.slave = slave
            self.modes_before = termios.tcgetattr(slave)
            argv = list(argv) + ["--serial", "--com1=" + os.ttyname(slave)]
            super().__init__(master, telnet=bool(telnet), rows=rows, answer_dsr=answer_dsr)
            if mode == "serial-ctty":
                self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, cwd=cwd,
                                             env=full_env, preexec_fn=lambda: os.login_tty(slave))
            else:
                self.proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.PIPE, cwd=cwd, env=full_env,
                                             start_new_session=True)
        else:
            raise ValueError(mode)

    def _close_pipes(self):
        self.proc.stdin.close()
        self.proc.stdout.close()

    def pump(self, timeout=0.05):
        """Reads the caller's line, and the sysop's terminal along with it, so
        the door never waits on a mirror nobody reads."""
        alive = super().pump(timeout)
        if self.sysop:
            self.sysop.pump(0)
        return alive

    def wait_exit(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            code = self.proc.poll()
            if code is not None:
                # What the door wrote last may still be on its way.
                self.settle(0.1)
                return code
            self.pump(0.05)
        raise AssertionError("the door did not end within %.1f s; screen:\n%s" % (timeout, self.dump()))

    def stop(self):
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.proc.wait()
        if self.proc.stderr:
            self.proc.stderr.close()
        self.hang_up()
        if self.sysop:
            self.sysop.hang_up()
        if self.slave is not None:
            os.close(self.slave)
            self.slave = None


class LocalSession(Terminal):
    """A door started with the sysop at its terminal (LOCAL): its standard
    input and output are a pseudo terminal read as UTF-8."""

    def __init__(self, argv, cwd=None, env=None):
        full_env = dict(os.environ)
        full_env.update(env or {})
        master, slave = os.openpty()
        self.slave = slave
        self.sysop = None
        self.modes_before = termios.tcgetattr(slave)
        super().__init__(master, encoding="utf-8", answer_dsr=False)
        self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=subprocess.PIPE, cwd=cwd,
                                     env=full_env, start_new_session=True)

    wait_exit = Caller.wait_exit
    stop = Caller.stop
