#!/usr/bin/env python3
"""CPU time of whole autoplayed headless games (--fast) as whole processes: start-up, laying, dealing and
playing to the end. Prints the median per style.

Usage: bench/autoplay_cpu.py [path/to/verdel-mahjong] [games per style]
"""
import resource
import statistics
import subprocess
import sys

binary = sys.argv[1] if len(sys.argv) > 1 else "build/release/verdel-mahjong"
games = int(sys.argv[2]) if len(sys.argv) > 2 else 15

for style in ("pyramid", "flat"):
    samples = []
    for seed in range(1, games + 1):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run([binary, "--headless", "--fast", "--autoplay", "--seed", str(seed), "--style", style],
                       check=True, stdout=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        samples.append(((after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)) * 1000)
    print(f"autoplay {style}: median {statistics.median(samples):.1f} ms CPU per game over {games} games "
          f"(min {min(samples):.1f}, max {max(samples):.1f})")
