#!/usr/bin/env python3
"""How long a node's open of its log waits while vornix trims.

    writer_waits.py VORNIX BBS PRISTINE ROUNDS [PAUSE_MS [THREADS]]

For each round: BBS is made a fresh copy of PRISTINE (a sample BBS made by
vornixsample, with trimming on), one writer per node log starts, and one
vornix run trims the logs while the writers go on. Each writer opens its
log by name, appends one line and closes it, again and again with a pause of
0 to PAUSE_MS ms (default 2), as a node that opens its log for each call
does; it times each open. A write lease held by vornix holds an open back until vornix lets go,
so the longest open is the longest wait a node saw.

Prints, per round, the run's wall time, the opens, the longest open and how
many opens took over 1 ms; then the longest of all rounds.
Needs libfaketime (package faketime), as bench/run.sh.
"""
import os
import random
import shutil
import subprocess
import sys
import time

FAKETIME_LIB = os.environ.get(
    "VORNIX_FAKETIME_LIB", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1")
RUN_AT = "2026-12-22 08:05:00"
LINE = b"Writer line, not a call\r\n"


def writer(log, stop_file, out_file, pause):
    """Runs in a child: appends to log until stop_file exists."""
    waits = []
    while not os.path.exists(stop_file):
        start = time.monotonic()
        fd = os.open(log, os.O_WRONLY | os.O_APPEND)
        waits.append(time.monotonic() - start)
        os.write(fd, LINE)
        os.close(fd)
        time.sleep(random.uniform(0, pause))
    with open(out_file, "w") as out:
        out.write("\n".join(f"{w:.6f}" for w in waits))


def logs_of(bbs):
    return sorted(n for n in os.listdir(bbs) if n.lower().startswith("activity."))


def one_round(vornix, bbs, pristine, threads, work, pause):
    shutil.rmtree(bbs, ignore_errors=True)
    subprocess.run(["cp", "-a", pristine, bbs], check=True)
    subprocess.run(["sync"], check=True)
    logs = logs_of(bbs)
    stop_file = os.path.join(work, "stop")
    if os.path.exists(stop_file):
        os.remove(stop_file)
    children = []
    for i, name in enumerate(logs):
        pid = os.fork()
        if pid == 0:
            try:
                writer(os.path.join(bbs, name), stop_file, os.path.join(work, f"w{i}"), pause)
            finally:
                os._exit(0)
        children.append(pid)
    time.sleep(0.05)
    env = dict(os.environ, VORNIX_THREADS=str(threads), LD_PRELOAD=FAKETIME_LIB,
               FAKETIME="@" + RUN_AT)
    start = time.monotonic()
    with open(os.path.join(work, "vornix.out"), "wb") as out:
        status = subprocess.run([vornix], cwd=bbs, env=env, stdout=out, stderr=out).returncode
    wall = time.monotonic() - start
    time.sleep(0.05)
    open(stop_file, "w").close()
    for pid in children:
        os.waitpid(pid, 0)
    waits = []
    for i in range(len(logs)):
        with open(os.path.join(work, f"w{i}")) as f:
            waits += [float(x) for x in f.read().split()]
    with open(os.path.join(work, "vornix.out"), "rb") as f:
        untrimmed = f.read().count(b"not trimmed")
    return status, wall, waits, untrimmed


def main():
    if len(sys.argv) not in (5, 6, 7):
        sys.exit(__doc__)
    vornix, bbs, pristine, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    pause = float(sys.argv[5]) / 1000 if len(sys.argv) >= 6 else 0.002
    threads = int(sys.argv[6]) if len(sys.argv) == 7 else os.cpu_count()
    work = bbs.rstrip("/") + ".waits"
    os.makedirs(work, exist_ok=True)
    longest = 0.0
    for r in range(rounds):
        status, wall, waits, untrimmed = one_round(vornix, bbs, pristine, threads, work, pause)
        if status != 0:
            sys.exit(f"round {r + 1}: vornix ended with {status}")
        top = max(waits)
        longest = max(longest, top)
        slow = sum(1 for w in waits if w > 0.001)
        print(f"round {r + 1}: run {wall:.3f} s, {len(waits)} opens, longest "
              f"{top * 1000:.1f} ms, {slow} over 1 ms, {len(logs_of(bbs)) - untrimmed} "
              f"of {len(logs_of(bbs))} logs trimmed")
    print(f"longest open of all rounds: {longest * 1000:.1f} ms")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
