#!/usr/bin/env bash
# The real game in a real window under Xvfb: it lays and deals the board, plays a whole game by itself
# (--fast --autoplay), starts a new game with the new-game button (closing the game's own promotion shown
# between the games), quits through the pause menu, exits 0 and
# prints nothing on stderr but, on a machine without sound, the one no-audio line.
#
# The display is one this test starts and checks itself (with `xvfb-run -a`, parallel runs can collide on a
# display number and run the game on another run's server). No session bus is used: its address is set to
# one that libdbus cannot open, so nothing is autolaunched. The leak checker runs with the program's own
# suppressions, as in a run by hand. Should the game ever hang, a backtrace of each of its threads is
# printed before it is killed.
set -euo pipefail
binary=$1
game_seconds=60  # a whole game takes a few seconds, even with sanitizers on a busy machine
for tool in Xvfb gdb; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh --tests)"; exit 1; }
done
work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [[ -n "$game" ]] && kill -9 "$game" 2>/dev/null
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x1280x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    grep -q '^[0-9]\+$' "$work/display" 2>/dev/null && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
display=$(cat "$work/display" 2>/dev/null || true)
[[ "$display" =~ ^[0-9]+$ ]] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
# The display is ours: its socket belongs to the server started here.
own_sockets=$(find "/proc/$xvfb/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
display_sockets=$(awk -v path="/tmp/.X11-unix/X$display" '$8 == path || $8 == "@" path { print $7 }' /proc/net/unix)
owned=false
for inode in $display_sockets; do grep -qxF "$inode" <<<"$own_sockets" && owned=true; done
$owned || { echo "FAIL: display :$display is not served by the Xvfb this test started"; exit 1; }

export DISPLAY=":$display" XDG_DATA_HOME="$work/data" DBUS_SESSION_BUS_ADDRESS="disabled:"
unset LSAN_OPTIONS
"$binary" --fast --autoplay --seed 3 --style pyramid >"$work/out" 2>"$work/err" &
game=$!
started=$SECONDS
# Whether the game still runs (a game that ended stays a zombie, still found by kill -0, until waited for).
running() {
    local state
    state=$(sed 's/.*) //' "/proc/$game/stat" 2>/dev/null | cut -c1) && [[ -n "$state" && "$state" != Z ]]
}
while running && ((SECONDS - started < game_seconds)); do sleep 0.1; done
if running; then
    echo "FAIL: the game did not end within $game_seconds s; where each of its threads was:"
    timeout 60 gdb -p "$game" -batch -ex 'thread apply all bt' 2>&1 || true
    kill -9 "$game" 2>/dev/null
    echo "--- stdout"; cat "$work/out"
    echo "--- stderr"; cat "$work/err"
    exit 1
fi
status=0
wait "$game" || status=$?
game=""
echo "exit status: $status (after $((SECONDS - started)) s)"
echo "--- stdout"; cat "$work/out"
echo "--- stderr"; cat "$work/err"
[[ $status -eq 0 ]] || { echo "FAIL: exit status $status"; exit 1; }
grep -Eq '^result=(Completed|Deadlocked) moves=[0-9]+ removed=[0-9]+ remaining=[0-9]+ seconds=' "$work/out" ||
    { echo "FAIL: no result line"; exit 1; }
# After the game the demo starts a new one with the new-game button, and quits through the pause menu.
grep -qx 'demo: new game' "$work/out" || { echo "FAIL: no new game through its button"; exit 1; }
grep -qx 'demo: closed the promotion between the games' "$work/out" ||
    { echo "FAIL: no full-screen promotion between the games"; exit 1; }
grep -qx 'demo: quit from the pause menu' "$work/out" || { echo "FAIL: did not quit through the pause menu"; exit 1; }
unexpected=$(grep -v -E '^no audio device: .*; the game runs silent$' "$work/err" || true)
[[ -z "$unexpected" ]] || { echo "FAIL: unexpected output on stderr"; exit 1; }
[[ $(wc -l <"$work/err") -le 1 ]] || { echo "FAIL: more than one line on stderr"; exit 1; }
echo "PASS"
