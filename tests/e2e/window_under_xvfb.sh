#!/usr/bin/env bash
# The real game in a real window under Xvfb: it lays and deals the board, plays a whole game by itself
# (--fast --autoplay), starts a new game with the new-game button (closing the game's own promotion shown
# between the games), quits through the pause menu, exits 0 and
# prints nothing on stderr but, on a machine without sound, the one no-audio line. Then the same game with a
# sound card whose probe never ends (SDL's disk driver writing into a pipe nobody reads) still shows the
# board, plays and ends; a window left idle on its title screen ends at once on SIGTERM; and a traced start
# forks nothing while another thread of the game runs.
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
status=0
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
game=""
# Whether the game still runs (a game that ended stays a zombie, still found by kill -0, until waited for).
running() {
    local state
    state=$(sed 's/.*) //' "/proc/$game/stat" 2>/dev/null | cut -c1) && [[ -n "$state" && "$state" != Z ]]
}
# Waits up to $1 seconds for the game to end; if it does not, says where each of its threads was and fails.
# Sets `status` to the game's exit status.
wait_for_end() {
    local seconds=$1 what=$2 started=$SECONDS
    while running && ((SECONDS - started < seconds)); do sleep 0.05; done
    if running; then
        echo "FAIL: $what: the game did not end within $seconds s; where each of its threads was:"
        timeout 60 gdb -p "$game" -batch -ex 'thread apply all bt' 2>&1 || true
        kill -9 "$game" 2>/dev/null
        echo "--- stdout"; cat "$work/out"
        echo "--- stderr"; cat "$work/err"
        exit 1
    fi
    status=0
    wait "$game" || status=$?
    game=""
    echo "$what: exit status $status (after $((SECONDS - started)) s)"
}
# The whole demo game: a result line, a new game, the promotion between the games, the quit.
check_demo() {
    local what=$1
    echo "--- stdout"; cat "$work/out"
    echo "--- stderr"; cat "$work/err"
    [[ $status -eq 0 ]] || { echo "FAIL: $what: exit status $status"; exit 1; }
    grep -Eq '^result=(Completed|Deadlocked) moves=[0-9]+ removed=[0-9]+ remaining=[0-9]+ seconds=' "$work/out" ||
        { echo "FAIL: $what: no result line"; exit 1; }
    # After the game the demo starts a new one with the new-game button, and quits through the pause menu.
    grep -qx 'demo: new game' "$work/out" || { echo "FAIL: $what: no new game through its button"; exit 1; }
    grep -qx 'demo: closed the promotion between the games' "$work/out" ||
        { echo "FAIL: $what: no full-screen promotion between the games"; exit 1; }
    grep -qx 'demo: quit from the pause menu' "$work/out" ||
        { echo "FAIL: $what: did not quit through the pause menu"; exit 1; }
}

"$binary" --fast --autoplay --seed 3 --style pyramid >"$work/out" 2>"$work/err" &
game=$!
wait_for_end "$game_seconds" "the demo"
check_demo "the demo"
unexpected=$(grep -v -E '^no audio device: .*; the game runs silent$' "$work/err" || true)
[[ -z "$unexpected" ]] || { echo "FAIL: unexpected output on stderr"; exit 1; }
[[ $(wc -l <"$work/err") -le 1 ]] || { echo "FAIL: more than one line on stderr"; exit 1; }

# A sound card whose probe never ends: opening the pipe for writing waits for a reader that never comes.
mkfifo "$work/never-read"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/never-read" \
    "$binary" --fast --autoplay --seed 3 --style pyramid --timing-log "$work/hung.log" >"$work/out" 2>"$work/err" &
game=$!
wait_for_end "$game_seconds" "the probe that never ends"
check_demo "the probe that never ends"
grep -q '^board-shown ' "$work/hung.log" || { echo "FAIL: the board was never on the screen"; exit 1; }
[[ ! -s "$work/err" ]] || { echo "FAIL: the probe that never ends: output on stderr"; exit 1; }

# Waits up to 30 s for the timing log $1 to note the first scene on the screen, or for the game to end.
wait_for_scene_shown() {
    for _ in $(seq 600); do
        grep -q '^scene-shown ' "$1" 2>/dev/null && break
        running || break
        sleep 0.05
    done
}

# An idle window, nothing due on its title screen, ends at once on SIGTERM.
"$binary" --timing-log "$work/idle.log" >"$work/out" 2>"$work/err" &
game=$!
wait_for_scene_shown "$work/idle.log"
grep -q '^scene-shown ' "$work/idle.log" || { echo "FAIL: the title screen never showed"; cat "$work/err"; exit 1; }
sleep 2  # asleep until its next event
kill -TERM "$game"
wait_for_end 5 "SIGTERM to an idle window"
[[ $status -eq 0 ]] || { echo "FAIL: SIGTERM to an idle window: exit status $status"; cat "$work/err"; exit 1; }

# The order of the window's start, as the kernel sees it: libdbus is made to fork at the video's start, and
# no fork may come while another thread of the game runs (a child forked then can inherit a held lock and
# never run its helper); the sound card's opener and the game's other threads start after it.
command -v strace >/dev/null || { echo "FAIL: strace is missing (scripts/install-deps.sh --tests)"; exit 1; }
rm -f "$work/idle.log"
DBUS_SESSION_BUS_ADDRESS=unixexec:path=/bin/true ASAN_OPTIONS=detect_leaks=0 \
    strace -f -qq -e trace=clone,clone3,fork,vfork,exit -o "$work/trace" \
    "$binary" --timing-log "$work/idle.log" >"$work/out" 2>"$work/err" &
game=$!
wait_for_scene_shown "$work/idle.log"
# The game is strace's child: the signal goes to it.
kill -TERM $(cat "/proc/$game/task/$game/children" 2>/dev/null) 2>/dev/null || true
wait_for_end 30 "the traced start"
order=$(awk '/resumed>/ { next }
    / clone3?\(/ && /CLONE_THREAD/ { threads++; made++; next }
    / exit\(/ { threads--; next }
    / clone3?\(/ || /fork\(/ { forks++; if (threads > 0) print "forked while another thread ran: " $0 }
    END { print "forks=" forks+0 " threads=" made+0 }' "$work/trace")
echo "$order"
! grep -q '^forked while' <<<"$order" || { echo "FAIL: a fork while another thread of the game ran"; exit 1; }
grep -Eq '^forks=[1-9]' <<<"$order" || { echo "FAIL: the bus address was to make libdbus fork"; exit 1; }
grep -Eq 'threads=([2-9]|[1-9][0-9])' <<<"$order" ||
    { echo "FAIL: no sound card opener or asset thread was traced"; exit 1; }
echo "PASS"
