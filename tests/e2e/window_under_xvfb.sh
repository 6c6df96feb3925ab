#!/usr/bin/env bash
# The real game in a real window under Xvfb: it lays and deals the board, plays a whole game by itself
# (--fast --autoplay), exits 0 and prints nothing on stderr but, on a machine without sound, the one
# no-audio line.
set -euo pipefail
binary=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
status=0
timeout 120 xvfb-run -a -s "-screen 0 1024x1280x24" "$binary" --fast --autoplay --seed 3 --style pyramid \
    >"$work/out" 2>"$work/err" || status=$?
echo "exit status: $status"
echo "--- stdout"; cat "$work/out"
echo "--- stderr"; cat "$work/err"
[[ $status -eq 0 ]] || { echo "FAIL: exit status $status"; exit 1; }
grep -Eq '^result=(Completed|Deadlocked) moves=[0-9]+ removed=[0-9]+ remaining=[0-9]+ seconds=' "$work/out" ||
    { echo "FAIL: no result line"; exit 1; }
unexpected=$(grep -v -E '^no audio device: .*; the game runs silent$' "$work/err" || true)
[[ -z "$unexpected" ]] || { echo "FAIL: unexpected output on stderr"; exit 1; }
[[ $(wc -l <"$work/err") -le 1 ]] || { echo "FAIL: more than one line on stderr"; exit 1; }
echo "PASS"
