#!/usr/bin/env python3
"""The desktop game under Xvfb, measured as whole processes, for one build or several side by side
(launches alternate between the builds, so the machine's load falls on all of them alike):
- launch to the first presented frame (the waiting screen) and to the first tile on the screen (the first
  drawn frame of the title screen, whose logo is made of tiles): medians and the slowest launch,
- resident memory with the full board shown,
- in 10 s while the board is shown and nobody plays (the clock label ticks): CPU time and wake-ups (the
  voluntary context switches of every thread of the game, and of its main thread),
- in 10 s on the title screen (nothing can change): the same.

Usage: bench/desktop_perf.py [BINARY ...] [--renderer gpu|software] [--launches N]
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


def wake_ups(pid):
    """Voluntary context switches: of every thread of the process, and of its main thread."""
    every, main = 0, 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        count = int(line.split()[1])
                        every += count
                        if path == f"/proc/{pid}/task/{pid}/status":
                            main = count
        except (OSError, ValueError):
            pass
    return every, main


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


def first_tile(log):
    """When the first tile was on the screen: `scene-shown`; a build that does not note it (before it
    existed) gives `scene-built`, the moment before the frame that draws it (a lower bound)."""
    built = wait_for(log, "scene-built", 10)
    try:
        return wait_for(log, "scene-shown", 0.5)
    except RuntimeError:
        return built


def launch(binary, extra, log, env):
    if os.path.exists(log):
        os.remove(log)
    return subprocess.Popen([binary, "--timing-log", log, "--seed", "1"] + extra, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(game):
    game.terminate()
    try:
        game.wait(timeout=5)
    except subprocess.TimeoutExpired:
        print("  (did not end within 5 s of SIGTERM)")
        game.kill()
        game.wait()


def idle(binary, extra, log, env, shown, settle):
    """CPU ms, wake-ups (every thread, main thread) in 10 s once `shown` is noted and `settle` s passed."""
    game = launch(binary, extra, log, env)
    try:
        wait_for(log, shown, 30)
        time.sleep(settle)
        memory = resident_mb(game.pid)
        cpu, (every, main) = cpu_seconds(game.pid), wake_ups(game.pid)
        time.sleep(10)
        every_after, main_after = wake_ups(game.pid)
        return (cpu_seconds(game.pid) - cpu) * 1000, every_after - every, main_after - main, memory
    finally:
        stop(game)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binaries", nargs="*", default=["build/release/verdel-mahjong"])
    parser.add_argument("--renderer", default=None)
    parser.add_argument("--launches", type=int, default=15)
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
            frames = {b: [] for b in args.binaries}
            tiles = {b: [] for b in args.binaries}
            for _ in range(args.launches):
                for binary in args.binaries:
                    started = time.monotonic()
                    game = launch(binary, extra, log, env)
                    try:
                        frames[binary].append((wait_for(log, "first-frame", 10) - started) * 1000)
                        tiles[binary].append((first_tile(log) - started) * 1000)
                    finally:
                        game.kill()
                        game.wait()
                    # The X server tidies up after the killed game first; the next launch is not to wait for it.
                    time.sleep(0.3)
            for binary in args.binaries:
                print(f"{binary}:")
                f, t = frames[binary], tiles[binary]
                print(f"  launch to first frame: median {statistics.median(f):.1f} ms "
                      f"(min {min(f):.1f}, max {max(f):.1f}, {len(f)} launches)")
                print(f"  launch to first tile:  median {statistics.median(t):.1f} ms "
                      f"(min {min(t):.1f}, max {max(t):.1f})")
            for binary in args.binaries:
                cpu, every, main_thread, memory = idle(binary, extra + ["--level", "101", "--fast"], log, env,
                                                      "board-shown", 2.0)
                print(f"{binary}:")
                print(f"  resident memory, full board shown: {memory:.1f} MB")
                print(f"  idle 10 s, board shown, clock running: CPU {cpu:.2f} ms, "
                      f"{every / 10:.1f} wake-ups/s ({main_thread / 10:.1f} of the main thread)")
                cpu, every, main_thread, _ = idle(binary, extra, log, env, "scene-built", 1.0)
                print(f"  idle 10 s, title screen: CPU {cpu:.2f} ms, "
                      f"{every / 10:.1f} wake-ups/s ({main_thread / 10:.1f} of the main thread)")
    finally:
        xvfb.kill()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
