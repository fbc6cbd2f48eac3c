"""The processes a door leaves running, read from /proc: a shell the door
started, a door still running after its caller hung up. A process that has
ended but is not yet reaped counts as gone."""

import os
import time


def _stat(pid):
    """(state, parent pid) of `pid`, or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None
    return fields[0], int(fields[1])


def _pids():
    return [int(name) for name in os.listdir("/proc") if name.isdigit()]


def alive(pid):
    """True while `pid` runs (a zombie does not)."""
    stat = _stat(pid)
    return stat is not None and stat[0] != "Z"


def live_children(pid):
    """The live processes whose parent is `pid`."""
    found = []
    for child in _pids():
        stat = _stat(child)
        if stat is not None and stat[1] == pid and stat[0] != "Z":
            found.append(child)
    return found


def running_in(folder):
    """{pid: program name} of the live processes working in `folder`: the
    door's programs start in the game folder and nothing else of a test does."""
    folder = os.path.realpath(folder)
    found = {}
    for pid in _pids():
        try:
            if os.readlink("/proc/%d/cwd" % pid) != folder or not alive(pid):
                continue
            found[pid] = os.path.basename(os.readlink("/proc/%d/exe" % pid))
        except OSError:
            continue
    return found


def wait_gone(folder, timeout=10.0):
    """Waits until no process works in `folder`; returns those still there."""
    deadline = time.monotonic() + timeout
    while running_in(folder) and time.monotonic() < deadline:
        time.sleep(0.05)
    return running_in(folder)
