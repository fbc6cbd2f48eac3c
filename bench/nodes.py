#!/usr/bin/env python3
"""Many nodes at once in one game folder, as a busy board runs the door.

Each node is a door process of its own with its own caller on an inherited
socket, one call after another: the caller arrives (nd1 starts), plays his
turn in his game (nd1 hands over to nd2, which loads, plays and saves it, and
hands back to nd1), and leaves. Node k plays game k, of the largest shape
(900 planets, 4 players with 19 fleets each, bench/big_game.py); its four
callers call in turn, so each call finds it his turn. All the games share
one folder: its directory lock, user.nd and games.nd. The callers answer at
once (no reading time), so the figures are the door's own.

Printed, at 1, 4 and 8 nodes (medians of the rounds, the node counts taken
in turn within each round):
- turns per minute, all nodes together;
- processor time per turn: the door processes' user + system time (the
  kernel's work in their system calls included) for a whole call with its
  turn (nd1's start and end, the lobby, both hand-offs, the turn's load and
  save), read from a control group that holds only the door processes
  (bench/in_group puts each one in; cgroup v2 cpu.stat, else v1 cpuacct),
  else from each door process's own rusage; the output says which. Work the
  kernel does on threads of its own (writing back and journalling the disk)
  is in neither.
Beside them, from the same run, the floors they are read against:
- 8 nodes each in a folder of its own (nothing shared: no lock, no
  registry): what the shared folder costs is the difference;
- a do-nothing program linked as the door is (bench/exec_chain), started
  over and over by 1 and by 8 processes at once: the machine's own price of
  a program start, and how that price grows when 8 start at once;
- the cold start: from starting nd1 to its first screen complete at the
  caller (the title and the hints question, at the door's first wait for a
  key; the terminal question on the way answered at once), against
  starting the do-nothing program and waiting for its end.

Targets: turns per minute at 8 nodes at least half of min(8, cores) times
the 1-node figure (4x on 8 cores), at 4 nodes half of min(4, cores) times;
processor time per turn at 8 nodes at most 1.3x the 1-node figure; the cold
start within 3x the do-nothing start. Exit code 1 when one is missed.

    bench/nodes.py [build-dir] [calls-per-node] [rounds]

ND_BENCH_DIR: where the game folders go (default: the system's temporary
folder; a memory file system there leaves out the cost of the flushes).
"""

import multiprocessing
import os
import queue
import re
import select
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import big_game  # noqa: E402
from door_folder import DoorFolder, door_sys_lines, write_lines  # noqa: E402
import galaxy_fixture as gf  # noqa: E402

NODE_COUNTS = (1, 4, 8)
MAX_NODES = max(NODE_COUNTS)
CPU_RATIO_TARGET = 1.3
COLD_START_TARGET = 3.0
FLOOR_STARTS = 100  # do-nothing program starts per process

HINTS = "Do you wish to read the"
LOBBY_PROMPT = "Selection:"
GAME_QUESTION = "Enter game # to play:"
NO_COLONIES = "No planets ready for Colonization."
PAUSE = "to Continue"
OPS_MENU = "Nova Drift Operations Menu"
WARNING = "this turn anyway?"
LOBBY = "Nova Drift game status:"

CURSOR_FORWARD = re.compile(rb"\x1b\[(\d*)C")
POSITION_QUESTION = b"\x1b[6n"


# --- The game folder ------------------------------------------------------------------------


def caller_name(node, player):
    return "Caller %d-%d" % (node, player)


def make_template():
    """A folder with a game for every node and its four callers."""
    folder = DoorFolder(seed=True, drop_lines=False)
    callers = []
    for node in range(1, MAX_NODES + 1):
        big_game.write_game(folder.path, node)
        callers += [(caller_name(node, p), "%s %d" % (big_game.EMPIRES[p - 1], node), [(node, p)])
                    for p in range(1, big_game.PLAYERS + 1)]
    gf.write(folder.path, "games.nd", gf.games_text([(1, big_game.PLAYERS, big_game.PLAYERS)] * MAX_NODES))
    gf.write_callers(folder.path, callers)
    return folder


def folder_from(template):
    """A fresh copy of the template, with each node's configuration file
    and the folder its BBS writes its drop file in."""
    work = tempfile.mkdtemp(prefix="nd-nodes-", dir=os.environ.get("ND_BENCH_DIR"))
    shutil.copytree(template.path, work, dirs_exist_ok=True)
    for node in range(1, MAX_NODES + 1):
        os.makedirs(os.path.join(work, "node%d" % node), exist_ok=True)
        write_lines(config_path(work, node), [drop_path(work, node), "Bench BBS", "Sam", "Sysop", "9"])
    return work


def config_path(path, node):
    return os.path.join(path, "node%d.cfg" % node)


def drop_path(path, node):
    return os.path.join(path, "node%d" % node, "DOOR.SYS")


# --- The control group the door processes run in -----------------------------------------------


class CpuGroup:
    """A control group for the door processes, read for their processor
    time; without one (no cgroup file system we may write) `path` is None
    and `kind` says the rusage is used."""

    def __init__(self, build):
        self.path = None
        self.enter = os.path.join(build, "bench", "in_group")
        self.kind = "the door processes' own rusage (user + system)"
        name = "nd-bench-%d" % os.getpid()
        v2 = "cgroup v2 cpu.stat usage_usec (user + system)"
        for root, stat, kind in (("/sys/fs/cgroup", "cpu.stat", v2), ("/sys/fs/cgroup/unified", "cpu.stat", v2),
                                 ("/sys/fs/cgroup/cpuacct", "cpuacct.usage", "cgroup v1 cpuacct.usage (user + system)")):
            if not os.path.exists(os.path.join(root, "cgroup.procs")):
                continue
            path = os.path.join(root, name)
            try:
                os.mkdir(path)
            except OSError:
                continue
            if os.path.exists(os.path.join(path, stat)):
                self.path, self.stat, self.kind = path, stat, kind
                break
            os.rmdir(path)

    def argv(self, argv):
        """`argv` started inside the group: bench/in_group joins it and
        replaces itself with the program."""
        return [self.enter, os.path.join(self.path, "cgroup.procs")] + argv if self.path else argv

    def seconds(self):
        """The group's processor time so far; None without a group."""
        if not self.path:
            return None
        with open(os.path.join(self.path, self.stat)) as f:
            text = f.read()
        if self.stat == "cpuacct.usage":
            return int(text) / 1e9
        fields = dict(line.split() for line in text.splitlines())
        return int(fields["usage_usec"]) / 1e6

    def remove(self):
        if self.path:
            for _ in range(100):
                try:
                    os.rmdir(self.path)
                    return
                except OSError:  # a process that ended may still be leaving it
                    time.sleep(0.05)


# --- A caller ------------------------------------------------------------------------------------


class Visit:
    """One call: the door on an inherited socket. The caller looks for texts
    in what arrives, a cursor step forward read as the blanks it passes (no
    terminal emulator: the caller's side is kept light, so that the machine's
    processors go to the doors), and answers the position question at once."""

    def __init__(self, argv, cwd):
        ours, theirs = socket.socketpair()
        self.sock = ours
        self.started = time.monotonic()
        self.proc = subprocess.Popen(argv + ["--socket=%d" % theirs.fileno()], pass_fds=[theirs.fileno()],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, cwd=cwd, start_new_session=True)
        theirs.close()
        self.raw = bytearray()
        self.mark = 0
        self.answered = 0

    def type(self, keys):
        self.mark = len(self.raw)
        self.sock.sendall(keys.encode("ascii"))

    def _read(self, deadline):
        """False at the end of the line."""
        ready, _, _ = select.select([self.sock], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            return True
        data = self.sock.recv(65536)
        if not data:
            return False
        self.raw += data
        asked = self.raw.count(POSITION_QUESTION)
        if asked > self.answered:
            self.sock.sendall(b"\x1b[1;1R" * (asked - self.answered))
            self.answered = asked
        return True

    def wait(self, *texts, timeout=60):
        """The first of `texts` to arrive after the last key."""
        deadline = time.monotonic() + timeout
        while True:
            drawn = CURSOR_FORWARD.sub(lambda m: b" " * int(m.group(1) or 1), bytes(self.raw[self.mark:]))
            for text in texts:
                if text.encode("ascii") in drawn:
                    return text
            if time.monotonic() > deadline or not self._read(deadline):
                tail = bytes(self.raw[-600:]).decode("cp437", errors="replace")
                raise RuntimeError("waited for %r; the line's last bytes: %r" % (texts, tail))

    def end(self):
        """Waits for the door to end: its rusage's user + system seconds."""
        deadline = time.monotonic() + 60
        while True:
            pid, status, usage = os.wait4(self.proc.pid, os.WNOHANG)
            if pid:
                self.proc.returncode = status
                break
            if time.monotonic() > deadline:
                self.proc.kill()
                raise RuntimeError("the door did not end")
            self._read(time.monotonic() + 0.01)
        self.sock.close()
        return usage.ru_utime + usage.ru_stime


def one_call(build, path, node, player, group):
    """Caller `player` of node `node` calls and plays his turn in game
    `node`, doing nothing in it. The door's processor seconds by its rusage."""
    write_lines(drop_path(path, node), door_sys_lines(name=caller_name(node, player), node=node))
    v = Visit(group.argv([os.path.join(build, "nd1"), config_path(path, node)]), path)
    v.wait(HINTS)
    v.type("n")
    v.wait(LOBBY_PROMPT)
    v.type("2")
    v.wait(GAME_QUESTION)
    v.type("%d\r" % node)
    v.wait(NO_COLONIES)
    v.wait(PAUSE)
    v.type("\r")
    v.wait(OPS_MENU)
    v.type("q")
    while True:
        seen = v.wait(LOBBY, WARNING, OPS_MENU)
        if seen == LOBBY:
            break
        v.type("y" if seen == WARNING else "q")
    v.wait(LOBBY_PROMPT)
    v.type("q")
    return v.end()


def node_worker(build, path, node, calls, group, start, results):
    start.wait()
    began = time.monotonic()
    cpu = sum(one_call(build, path, node, k % big_game.PLAYERS + 1, group) for k in range(calls))
    results.put((began, time.monotonic(), cpu))


def in_parallel(count, target, args_of, group):
    """target(*args_of(k), start, results) in `count` processes that start
    together; (wall seconds from the first start to the last end, the
    group's processor seconds meanwhile, what the processes sent back)."""
    ctx = multiprocessing.get_context("fork")
    start = ctx.Barrier(count + 1)
    results = ctx.Queue()
    workers = [ctx.Process(target=target, args=args_of(k) + (start, results)) for k in range(1, count + 1)]
    for w in workers:
        w.start()
    before = group.seconds()
    start.wait()
    done = []
    while len(done) < count:
        try:
            done.append(results.get(timeout=1))
        except queue.Empty:
            if any(w.exitcode not in (None, 0) for w in workers):
                for w in workers:
                    w.kill()
                raise RuntimeError("a node failed")
    for w in workers:
        w.join()
    after = group.seconds()
    wall = max(d[1] for d in done) - min(d[0] for d in done)
    return wall, (after - before if before is not None else None), done


def run_nodes(build, template, nodes, calls, group, shared=True):
    """`nodes` nodes make `calls` calls each, in one copy of the template
    (`shared`) or each in a copy of its own: (turns per minute, processor
    seconds per turn by the group, by the doors' rusage)."""
    folders = [folder_from(template) for _ in range(1 if shared else nodes)]
    try:
        wall, cpu, done = in_parallel(
            nodes, node_worker, lambda n: (build, folders[0 if shared else n - 1], n, calls, group), group)
    finally:
        for f in folders:
            shutil.rmtree(f, ignore_errors=True)
    played = nodes * calls
    by_rusage = sum(d[2] for d in done) / played
    return played / wall * 60, (cpu if cpu is not None else by_rusage * played) / played, by_rusage


# --- The floors ----------------------------------------------------------------------------------


def starts_worker(build, group, start, results):
    start.wait()
    began = time.monotonic()
    subprocess.run(group.argv([os.path.join(build, "bench", "exec_chain"), str(FLOOR_STARTS)]), check=True)
    results.put((began, time.monotonic(), None))


def start_floor_ms(build, group, count):
    """Processor time of one start of the do-nothing program while `count`
    processes start it over and over at once (None without a group)."""
    wall, cpu, _ = in_parallel(count, starts_worker, lambda k: (build, group), group)
    return None if cpu is None else cpu / (count * (FLOOR_STARTS + 1)) * 1000


def cold_start_ms(build, template, samples):
    """nd1 started to its first screen complete, and the do-nothing program
    started to its end; medians, taken in turn."""
    work = folder_from(template)
    chain = os.path.join(build, "bench", "exec_chain")
    door, floor = [], []
    try:
        write_lines(drop_path(work, 1), door_sys_lines(name=caller_name(1, 1), node=1))
        for _ in range(samples):
            v = Visit([os.path.join(build, "nd1"), config_path(work, 1)], work)
            v.wait(HINTS)
            door.append(time.monotonic() - v.started)
            v.type("n")
            v.wait(LOBBY_PROMPT)
            v.type("q")
            v.end()
            began = time.monotonic()
            subprocess.run([chain, "0"], check=True)
            floor.append(time.monotonic() - began)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return statistics.median(door) * 1000, statistics.median(floor) * 1000


# --- The report --------------------------------------------------------------------------------


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build"))
    calls = int(sys.argv[2]) if len(sys.argv) > 2 else 24
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    cores = os.cpu_count() or 1
    template = make_template()
    group = CpuGroup(build)
    runs = {n: [] for n in NODE_COUNTS}
    apart, starts1, starts8 = [], [], []
    try:
        for _ in range(rounds):
            for n in NODE_COUNTS:
                runs[n].append(run_nodes(build, template, n, calls, group))
            apart.append(run_nodes(build, template, MAX_NODES, calls, group, shared=False))
            starts1.append(start_floor_ms(build, group, 1))
            starts8.append(start_floor_ms(build, group, MAX_NODES))
        door_ms, floor_ms = cold_start_ms(build, template, 30)
    finally:
        group.remove()
        template.cleanup()

    def med(values):
        return statistics.median(values)

    rate = {n: med(r[0] for r in runs[n]) for n in NODE_COUNTS}
    cpu = {n: med(r[1] for r in runs[n]) for n in NODE_COUNTS}
    by_rusage = {n: med(r[2] for r in runs[n]) for n in NODE_COUNTS}
    ok = True

    def verdict(good):
        nonlocal ok
        ok = ok and good
        return "met" if good else "NOT MET"

    print("nodes playing at once: %d calls of one turn per node, medians of %d rounds; %d cores" %
          (calls, rounds, cores))
    print("processor time from %s" % group.kind)
    for n in NODE_COUNTS:
        print("  %d node%s in one folder: %6.0f turns/min (%.2fx 1 node), %5.1f ms CPU per turn "
              "(%.2fx; by rusage %.1f ms)" % (n, " " if n == 1 else "s", rate[n], rate[n] / rate[1],
                                              cpu[n] * 1000, cpu[n] / cpu[1], by_rusage[n] * 1000))
    top = NODE_COUNTS[-1]
    own_rate, own_cpu = med(r[0] for r in apart), med(r[1] for r in apart)
    print("  %d nodes, each in a folder of its own: %6.0f turns/min (%.2fx 1 node), %5.1f ms CPU per turn (%.2fx)" %
          (top, own_rate, own_rate / rate[1], own_cpu * 1000, own_cpu / cpu[1]))
    if starts1[0] is not None:
        s1, s8 = med(starts1), med(starts8)
        print("  a do-nothing program's start: %.2f ms CPU alone, %.2f ms when %d processes start it at once (%.2fx)" %
              (s1, s8, top, s8 / s1))
    for n in NODE_COUNTS[1:]:
        want = 0.5 * min(n, cores)
        print("turns per minute at %d nodes: %.2fx 1 node (target at least %.1fx) %s" %
              (n, rate[n] / rate[1], want, verdict(rate[n] / rate[1] >= want)))
    print("CPU per turn at %d nodes: %.2fx 1 node (target at most %.1fx) %s" %
          (top, cpu[top] / cpu[1], CPU_RATIO_TARGET, verdict(cpu[top] / cpu[1] <= CPU_RATIO_TARGET)))
    print("cold start of nd1 to its first screen: %.1f ms, a do-nothing program %.1f ms: %.1fx (target at most %.0fx) %s" %
          (door_ms, floor_ms, door_ms / floor_ms, COLD_START_TARGET, verdict(door_ms / floor_ms <= COLD_START_TARGET)))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
