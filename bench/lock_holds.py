#!/usr/bin/env python3
"""Where the folder's lock goes while nodes play: the calls of bench/nodes.py,
traced with perf's system-call tracepoints (perf, as root).

No target of its own: it explains bench/nodes.py's turns per minute. Printed
for N nodes in one folder: how much of the time some node holds nd.lck, how
often a call takes it and how long each take waits; the flushes done under
it; each take of a call in order (how long it is held, how long it was
waited for); and the save's hold split into the writing and flushing of its
files and journal, and the rest (the journal's rename, the renames, the
folder's flushes).

    bench/lock_holds.py [build-dir] [nodes] [calls-per-node]
"""

import collections
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import nodes as nb  # noqa: E402

LOCK_EX, LOCK_UN = 2, 8
CALLS = ("flock", "fsync", "fdatasync", "rename")
EVENT = re.compile(r"\s*(\d+)\s+([\d.]+):\s+syscalls:sys_(enter|exit)_(\w+):\s*(.*)")


def traced_run(build, count, calls, trace, pids_file):
    """bench/nodes.py's run of `count` nodes under perf; the door processes'
    ids go to `pids_file`."""
    started = nb.Visit.__init__

    def noting(self, *args, **kwargs):
        started(self, *args, **kwargs)
        with open(pids_file, "a") as f:
            f.write("%d\n" % self.proc.pid)

    nb.Visit.__init__ = noting
    events = []
    for name in CALLS:
        events += ["-e", "syscalls:sys_enter_" + name, "-e", "syscalls:sys_exit_" + name]
    perf = subprocess.Popen(["perf", "record", "-q", "-a", "-o", trace] + events,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)  # perf is recording
    template = nb.make_template()
    group = nb.CpuGroup(build)
    try:
        return nb.run_nodes(build, template, count, calls, group)
    finally:
        perf.send_signal(signal.SIGINT)
        perf.wait()
        group.remove()
        template.cleanup()


def number(args, field):
    return int(re.search(field + r": (0x[0-9a-f]+)", args).group(1), 16)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build"))
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 8
    calls = int(sys.argv[3]) if len(sys.argv) > 3 else 24
    if subprocess.run(["perf", "list", "syscalls:sys_enter_flock"], capture_output=True, text=True).stdout.find(
            "sys_enter_flock") < 0:
        sys.exit("perf with the system-call tracepoints is needed (Debian's linux-perf, as root)")
    work = tempfile.mkdtemp(prefix="nd-locks-")
    trace, pids_file = os.path.join(work, "perf.data"), os.path.join(work, "pids")
    try:
        rate, cpu, _ = traced_run(build, count, calls, trace, pids_file)
        with open(pids_file) as f:
            pids = set(f.read().split())
        text = subprocess.run(["perf", "script", "-i", trace, "-F", "pid,time,event,trace"],
                              capture_output=True, text=True).stdout
    finally:
        subprocess.run(["rm", "-rf", work])

    entered = {}           # (pid, call) -> (time, args)
    lock_fd = {}           # pid -> the descriptor its blocking flock took
    held = {}              # pid -> (since, take number, waited)
    takes = collections.Counter()
    by_take = collections.defaultdict(list)  # take number -> [(held, waited)]
    flushes = collections.Counter()
    flush_time = 0.0
    saves = []             # (writing and flushing, the rest)
    save_state = {}        # pid -> [flushes in this hold, time of the first rename after them]
    first = last = None
    for line in text.splitlines():
        m = EVENT.match(line)
        if not m or m.group(1) not in pids:
            continue
        pid, t, kind, call, args = m.group(1), float(m.group(2)), m.group(3), m.group(4), m.group(5)
        first = t if first is None else first
        last = t
        if kind == "enter":
            entered[(pid, call)] = (t, args)
            if call == "flock" and number(args, "cmd") == LOCK_UN and lock_fd.get(pid) == number(args, "fd") \
                    and pid in held:
                since, take, waited = held.pop(pid)
                by_take[take].append((t - since, waited))
                count_flushes, renamed = save_state.pop(pid, (0, None))
                if count_flushes >= 5 and renamed is not None:
                    saves.append((renamed - since, t - renamed))
            elif pid in held and call == "rename":
                state = save_state.setdefault(pid, [0, None])
                if state[0] >= 5 and state[1] is None:
                    state[1] = t
            continue
        if (pid, call) not in entered:
            continue
        t0, args = entered.pop((pid, call))
        if call == "flock" and number(args, "cmd") == LOCK_EX:
            lock_fd[pid] = number(args, "fd")
            takes[pid] += 1
            held[pid] = (t, takes[pid], t - t0)
        elif call in ("fsync", "fdatasync") and pid in held:
            flushes[call] += 1
            flush_time += t - t0
            if call == "fdatasync":
                save_state.setdefault(pid, [0, None])[0] += 1

    visits = len(pids)
    holds = [h for take in by_take.values() for h, _ in take]
    waits = [w for take in by_take.values() for _, w in take]
    span = last - first
    print("%d node%s in one folder, %d calls: %.0f turns/min, %.1f ms CPU per turn (traced)" %
          (count, "" if count == 1 else "s", visits, rate, cpu * 1000))
    print("nd.lck held %.0f%% of the time; %.1f takes a call, each waiting %.2f ms on average (%.1f ms a call)" %
          (100 * sum(holds) / span, len(holds) / visits, statistics.mean(waits) * 1000, sum(waits) * 1000 / visits))
    print("held %.2f ms a call, of which %.2f ms flushing (%s a call)" %
          (sum(holds) * 1000 / visits, flush_time * 1000 / visits,
           ", ".join("%.1f %s" % (n / visits, c) for c, n in sorted(flushes.items()))))
    print("each take of a call, in order: held median / mean, waited mean (ms)")
    for take in sorted(by_take):
        h = [x for x, _ in by_take[take]]
        w = [x for _, x in by_take[take]]
        print("  %2d  %5.2f / %5.2f  %5.2f" % (take, statistics.median(h) * 1000, statistics.mean(h) * 1000,
                                               statistics.mean(w) * 1000))
    if saves:
        print("the save's hold (median of %d): writing and flushing its files and journal %.2f ms, "
              "the journal's rename, the renames and the folder's flushes %.2f ms" %
              (len(saves), statistics.median(s[0] for s in saves) * 1000,
               statistics.median(s[1] for s in saves) * 1000))


if __name__ == "__main__":
    main()
