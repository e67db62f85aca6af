#!/usr/bin/env bash
# The program folder after the build holds the program tumbalo, gfx/ and snd/, and at most what
# the game itself writes there (screenshot.jpg, prefs): nothing of the build. Then a copy of it,
# owned by an ordinary user, runs as that user on a display of its own: the game reaches its
# main loop (its F12 screenshot lands in the copy), Escape ends it with exit code 0, and the
# copy again holds only what a program folder may hold.
# Usage: program_folder_test.sh <built tumbalo> <tests/support/as_player.sh>
set -uo pipefail
game=$1
as_player=$2
program_dir=$(cd "$(dirname "$game")" && pwd)

# Prints the entries of a folder that a program folder may not hold.
strangers() {
    local entry
    for entry in $(ls -A "$1"); do
        case "$entry" in
            tumbalo | gfx | snd | screenshot.jpg | prefs) ;;
            *) echo "$entry" ;;
        esac
    done
}

left=$(strangers "$program_dir")
if [ -n "$left" ]; then
    echo "FAIL: the program folder holds more than the program: $(echo $left)"
    exit 1
fi
for needed in tumbalo gfx snd; do
    [ -e "$program_dir/$needed" ] || { echo "FAIL: the program folder lacks $needed"; exit 1; }
done
echo "the program folder holds: $(ls -A "$program_dir" | tr '\n' ' ')"

# The run as an ordinary user, when one can be had (as_player.sh says why not with code 77).
"$as_player" true || exit $?
if [ "$(id -u)" -eq 0 ]; then
    player=tumbalo-player
else
    player=$(id -un)
fi

work=$(mktemp -d)
xvfb_pid=
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 640x480x24 -noreset -nolisten tcp 3>"$work/displayfd" 2>/dev/null &
xvfb_pid=$!
read -r display_number <"$work/displayfd"
export DISPLAY=":$display_number" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

copy=$work/game
mkdir "$copy"
cp -r "$program_dir/tumbalo" "$program_dir/gfx" "$program_dir/snd" "$copy/"
printf '\001\000\000\000\000\000\000\000\000\000' >"$copy/prefs"
chown -R "$player:" "$work" 2>/dev/null || true

(cd "$copy" && exec "$as_player" ./tumbalo) 2>"$work/stderr" &
pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^TUMBALO - ' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || fail "no game window as $player; stderr: $(cat "$work/stderr")"
game_user=$(ps -o user= -p "$(xdotool getwindowpid "$window" 2>/dev/null || echo "$pid")" || true)
echo "the game runs as: $game_user"

# F12 is read by the main loop only: a screenshot says the game got past its start-up.
for _ in $(seq 60); do
    xdotool keydown F12
    sleep 0.1
    xdotool keyup F12
    sleep 0.15
    [ -s "$copy/screenshot.jpg" ] && break
done
[ -s "$copy/screenshot.jpg" ] || fail "no screenshot.jpg written as $player"
owner=$(stat -c %U "$copy/screenshot.jpg")
[ "$owner" = "$player" ] || fail "screenshot.jpg belongs to $owner, not $player"

# The logo splash that follows the first frame does not see Escape: press it until the game ends.
for _ in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool keydown Escape
    sleep 0.3
    xdotool keyup Escape
    sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the game"
code=0
wait "$pid" || code=$?
pid=
[ "$code" = 0 ] || fail "exit code $code; stderr: $(cat "$work/stderr")"

left=$(strangers "$copy")
[ -z "$left" ] || fail "the game wrote more than its own files: $(echo $left)"
echo "as $player: main loop reached, screenshot.jpg written, Escape ended it with exit code 0"
echo "the copy holds: $(ls -A "$copy" | tr '\n' ' ')"
[ -s "$work/stderr" ] && echo "stderr: $(cat "$work/stderr")"
exit 0
