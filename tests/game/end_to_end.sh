#!/usr/bin/env bash
# End to end: the built game, windowed, on the test display, driven from outside with XTest.
# It passes the splash, shows the menu (seen through its own F12 screenshot), goes to mode
# select, into the play screen and out again, and quits through the menu with exit code 0.
# Usage: end_to_end.sh <built tumbalo> <screen_probe>
set -euo pipefail
game=$1
probe=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
program_dir=$(cd "$(dirname "$game")" && pwd)
game=$program_dir/$(basename "$game")

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

work=$(mktemp -d)
pid=
xvfb_pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, so the pointer and keys sent here reach nothing else and no other
# window takes the focus (the game pauses while another window is in front).
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 640x480x24 -noreset -nolisten tcp 3>"$work/displayfd" 2>/dev/null &
xvfb_pid=$!
read -r display_number <"$work/displayfd"
export DISPLAY=":$display_number"

# A program folder of our own: the executable with the build's assets and a windowed prefs.
cp "$game" "$work/tumbalo"
ln -s "$program_dir/gfx" "$work/gfx"
ln -s "$program_dir/snd" "$work/snd"
printf '\001\000\000\000\000\000\000\000\000\000' >"$work/prefs"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

window=
start_game() {
    (cd "$work" && exec ./tumbalo) &
    pid=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --name '^TUMBALO - ' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no game window"
}

move() { xdotool mousemove --window "$window" "$1" "$2"; }
# The game polls the button once a frame: hold it for several frames (but release it before
# a fade ends, or the next screen would see it still held).
click() {
    move "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}

# Holds F12 until the game's screenshot shows the region of an asset: asset, source x y w h,
# screen x y; waits up to the given seconds.
expect_screen() {
    local what=$1 seconds=$2
    shift 2
    local tries=$((seconds * 4))
    for _ in $(seq "$tries"); do
        rm -f "$work/screenshot.jpg"
        xdotool keydown F12
        sleep 0.1
        xdotool keyup F12
        sleep 0.15
        if [ -f "$work/screenshot.jpg" ] &&
            "$probe" "$work/screenshot.jpg" "$program_dir/gfx/$1" "${@:2}" >/dev/null; then
            echo "seen: $what"
            return 0
        fi
    done
    [ -n "${TUMBALO_E2E_KEEP:-}" ] && cp "$work/screenshot.jpg" "$TUMBALO_E2E_KEEP" 2>/dev/null
    [ -f "$work/screenshot.jpg" ] && "$probe" "$work/screenshot.jpg" "$program_dir/gfx/$1" "${@:2}" || true
    fail "$what not seen"
}

wait_exit() {
    local code=0
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the game did not end"
    wait "$pid" || code=$?
    pid=
    [ "$code" = 0 ] || fail "exit code $code"
}

# Run 1: splash, menu, mode select, back to the menu, the menu's quit button.
start_game
move 620 20
# The menu picture with its buttons at rest: menu.jpg (0, 0)-(256, 128) at (198, 302).
expect_screen "menu" 15 menu.jpg 0 0 256 128 198 302
click 326 318
# Mode select: the label of mode 1, select.jpg (158, 0)-(512, 41) at (220, 65).
move 620 20
expect_screen "mode select" 5 select.jpg 158 0 354 41 220 65
click 326 450
move 620 20
expect_screen "menu again" 5 menu.jpg 0 0 256 128 198 302
click 326 414
wait_exit
echo "run 1: quit through the menu with exit code 0"

# Run 2: into the play screen, then Escape.
start_game
move 620 20
expect_screen "menu" 15 menu.jpg 0 0 256 128 198 302
click 326 318
move 620 20
expect_screen "mode select" 5 select.jpg 158 0 354 41 220 65
click 326 85
move 400 460
# The play screen's lower left panel with buttons 1 to 3 at rest: play2.tga (2, 324)-(152, 495)
# at (0, 310); only its top 170 rows are on the screen.
expect_screen "play" 5 play2.tga 2 324 150 165 0 310
xdotool keydown Escape
sleep 0.3
xdotool keyup Escape
wait_exit
echo "run 2: play screen reached, Escape ends with exit code 0"
