#!/usr/bin/env python3
"""The desktop game under Xvfb, measured as a whole process:
- launch to the first presented frame (median of several launches),
- resident memory with the full board shown,
- CPU used in 10 s while the board is shown and nobody plays (the clock label still ticks).

Usage: bench/desktop_perf.py [path/to/verdel-mahjong] [--renderer gpu|software] [--launches N]
Needs Xvfb (Debian package xvfb).
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time


def cpu_seconds(pid):
    """CPU time of every thread of the process, from the scheduler's nanosecond counters."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e9


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def wait_for(log, what, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            with open(log) as f:
                for line in f:
                    if line.startswith(what + " "):
                        return float(line.split()[1])
        except OSError:
            pass
        time.sleep(0.002)
    raise RuntimeError(f"no '{what}' within {timeout} s")


def launch(binary, extra, log, env):
    return subprocess.Popen([binary, "--timing-log", log, "--seed", "1"] + extra, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default="build/release/verdel-mahjong")
    parser.add_argument("--renderer", default=None)
    parser.add_argument("--launches", type=int, default=9)
    args = parser.parse_args()
    extra = ["--renderer", args.renderer] if args.renderer else []

    display = ":97"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    env = dict(os.environ, DISPLAY=display, XDG_DATA_HOME=tempfile.mkdtemp())
    try:
        with tempfile.TemporaryDirectory() as work:
            log = os.path.join(work, "timing.log")
            starts = []
            for _ in range(args.launches):
                if os.path.exists(log):
                    os.remove(log)
                started = time.monotonic()
                game = launch(args.binary, extra, log, env)
                try:
                    starts.append((wait_for(log, "first-frame", 10) - started) * 1000)
                finally:
                    game.kill()
                    game.wait()
            print(f"launch to first frame: median {statistics.median(starts):.1f} ms "
                  f"(min {min(starts):.1f}, max {max(starts):.1f}, {len(starts)} launches)")

            os.remove(log)
            game = launch(args.binary, extra + ["--fast"], log, env)
            try:
                wait_for(log, "board-shown", 20)
                time.sleep(2.0)  # the last tile, the deal and the ready sound
                print(f"resident memory, full board shown: {resident_mb(game.pid):.1f} MB")
                before = cpu_seconds(game.pid)
                time.sleep(10)
                used = (cpu_seconds(game.pid) - before) * 1000
                print(f"CPU while idle with the board shown: {used:.1f} ms in 10 s")
            finally:
                game.kill()
                game.wait()
    finally:
        xvfb.kill()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
