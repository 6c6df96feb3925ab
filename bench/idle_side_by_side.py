#!/usr/bin/env python3
"""The CPU of idle windows with the board shown and the clock running, for several builds at once: each
build on an Xvfb of its own, all of them idle in the same minute, their clocks' ticks a fraction of a
second apart (so that no two wake together). Whatever else the machine does falls on all of them alike,
which runs one after another do not give: there the same build's figure moves by a quarter from one run to
the next.

Each round launches every build, waits for its board to show, then measures the CPU time of every thread of
each (the scheduler's counters) over the same `--seconds`; the rounds rotate the order of the launches.
Printed: ms of CPU in 10 s, each round and the median.

Usage: bench/idle_side_by_side.py BINARY [BINARY ...] [--rounds N] [--seconds S]
Needs Xvfb (Debian package xvfb).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_perf as perf  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    count = len(args.binaries)
    servers, envs = [], []
    work = tempfile.mkdtemp()
    for i in range(count):
        display = f":{80 + i}"
        servers.append(subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        envs.append(dict(os.environ, DISPLAY=display, XDG_DATA_HOME=os.path.join(work, f"data{i}")))
    time.sleep(0.5)
    figures = {b: [] for b in args.binaries}
    try:
        extra = ["--level", "101", "--fast"]
        # A first launch each, so that the help panel of a fresh profile has been seen.
        for i, binary in enumerate(args.binaries):
            log = os.path.join(work, f"first{i}.log")
            game = perf.launch(binary, extra, log, envs[i])
            try:
                perf.wait_for(log, "board-shown", 30)
                time.sleep(1)
            finally:
                perf.stop(game)
        for round_ in range(args.rounds):
            games = {}
            try:
                for k in range(count):
                    i = (k + round_) % count
                    log = os.path.join(work, f"game{i}.log")
                    games[i] = perf.launch(args.binaries[i], extra, log, envs[i])
                    perf.wait_for(log, "board-shown", 30)
                    time.sleep(1.0 / count + 0.05)  # the next one's clock ticks that much later
                time.sleep(2)
                before = {i: perf.cpu_seconds(g.pid) for i, g in games.items()}
                time.sleep(args.seconds)
                after = {i: perf.cpu_seconds(g.pid) for i, g in games.items()}
            finally:
                for game in games.values():
                    perf.stop(game)
            for i, binary in enumerate(args.binaries):
                figures[binary].append((after[i] - before[i]) * 1000 * 10 / args.seconds)
            print(f"round {round_ + 1}: " + ", ".join(
                f"{os.path.basename(b)} {figures[b][-1]:.2f} ms" for b in args.binaries), flush=True)
    finally:
        for server in servers:
            server.kill()
    for binary in args.binaries:
        v = figures[binary]
        print(f"{binary}: CPU in 10 s idle, clock running: median {statistics.median(v):.2f} ms "
              f"({', '.join(f'{x:.2f}' for x in v)})")


if __name__ == "__main__":
    main()
