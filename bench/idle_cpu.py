#!/usr/bin/env python3
"""How much processor time a door uses while it waits for a key.

Starts the kit's test driver on a socket, lets it wait 10 seconds in its
input routine with no key (its answer times out after 10 s), and reports the
user + system CPU seconds it used. A door that polls in a loop burns the
whole 10 s; the target is below 0.05 s.

    bench/idle_cpu.py [build-dir]
"""

import os
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from door_folder import DoorFolder  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
driver = os.path.abspath(os.path.join(build, "door_driver"))
folder = DoorFolder()  # a configuration file and a DOOR.SYS, as a BBS leaves them

ours, theirs = socket.socketpair()
started = time.monotonic()
proc = subprocess.Popen([driver, folder.config, "--timeout=10", "--socket=%d" % theirs.fileno()],
                        pass_fds=[theirs.fileno()], cwd=folder.path,
                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, start_new_session=True)
theirs.close()
# Keep reading so the door never blocks on output.
ours.settimeout(0.5)
while True:
    pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
    if pid:
        break
    try:
        ours.recv(65536)
    except socket.timeout:
        pass
wall = time.monotonic() - started
cpu = usage.ru_utime + usage.ru_stime
folder.cleanup()
print("idle wait: %.1f s wall, %.4f s CPU (user %.4f, system %.4f); target below 0.05 s"
      % (wall, cpu, usage.ru_utime, usage.ru_stime))
sys.exit(0 if cpu < 0.05 else 1)
