#!/usr/bin/env bash
# The built game as a player meets it, on an Xvfb display of the test's own, fullscreen:
#  - another client's window takes the focus: the game pauses (and, under a window manager, is
#    minimised); given the focus back it runs again (fullscreen again under a window manager);
#  - quit signals: SIGTERM, SIGINT and SIGHUP, each while the game is paused, after it came
#    back, while it runs the logo splash and the menu's fade-out, and while it shows a message
#    box (a missing puzzle level), end it within 200 ms with exit code 0;
#  - under a window manager (--wm) its close box ends the game from the menu;
#  - on a screen without a 640 x 480 mode (--screen 800x600x24 and the like) the game sits
#    centred on the unchanged desktop and a click on the menu's quit button, sent with XTest at
#    the real pointer, hits the button;
#  - with --add-mode the screen gains a 640 x 480 mode at 75 Hz besides its own: the game takes
#    it, gives the desktop its mode back when it is paused and when it ends (on a signal too),
#    and takes its own again when it comes back.
# Usage: desktop_test.sh <built tumbalo> <screen_probe> [--screen WxHxD] [--wm] [--add-mode]
set -euo pipefail
game=$1
probe=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
shift 2
screen=640x480x24
window_manager=
add_mode=
while [ $# -gt 0 ]; do
    case $1 in
    --screen) screen=$2; shift ;;
    --wm) window_manager=openbox ;;
    --add-mode) add_mode=1 ;;
    esac
    shift
done
program_dir=$(cd "$(dirname "$game")" && pwd)
game=$program_dir/$(basename "$game")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The time a quit signal may take: 200 ms for the program as players get it; a sanitized build
# (the leak check at exit alone takes about 100 ms) gets three times as long.
signal_limit_ms=200
sanitized=
case "$(ldd "$game" 2>/dev/null || true)" in
*libasan* | *libtsan*) signal_limit_ms=600 sanitized=1 ;;
esac

work=$(mktemp -d)
pid= xvfb_pid= other_pid= wm_pid=
stop() { [ -n "$1" ] && kill "$1" 2>/dev/null || true; }
cleanup() {
    [ -n "$pid" ] && kill -s KILL -- "-$pid" 2>/dev/null || true
    stop "$pid"
    stop "$other_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "$screen" -noreset -nolisten tcp 3>"$work/displayfd" 2>/dev/null &
xvfb_pid=$!
read -r display_number <"$work/displayfd"
export DISPLAY=":$display_number"
if [ -n "$add_mode" ]; then
    xrandr --newmode 640x480_75 31.50 640 656 720 840 480 481 484 500 -hsync -vsync
    xrandr --addmode screen 640x480_75
fi
if [ -n "$window_manager" ]; then
    command -v openbox >/dev/null || fail "openbox is not installed (tools/scripts/setup.sh)"
    openbox --sm-disable --config-file /dev/null >/dev/null 2>&1 &
    wm_pid=$!
    # Running once it names its check window on the root ("... window id # 0x...").
    wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    for _ in $(seq 50); do
        wm_up && break
        sleep 0.1
    done
    wm_up || fail "the window manager did not start"
fi

# A program folder of our own: the executable with the build's assets, fullscreen (no prefs).
cp "$game" "$work/tumbalo"
ln -s "$program_dir/gfx" "$work/gfx"
ln -s "$program_dir/snd" "$work/snd"
# And one without the puzzle level files: entering the puzzle mode shows a message box.
no_levels=$work/no-levels
mkdir -p "$no_levels/gfx"
cp "$game" "$no_levels/tumbalo"
ln -s "$program_dir/snd" "$no_levels/snd"
for file in "$program_dir"/gfx/*; do
    case $(basename "$file") in
    level*.dat) ;;
    *) ln -s "$file" "$no_levels/gfx/" ;;
    esac
done
folder=$work # the program folder the game starts from

window=
start_game() {
    # A session of its own: a failed test can end the game with whatever it started.
    (cd "$folder" && exec setsid ./tumbalo) &
    pid=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --name '^TUMBALO - ' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no game window"
}

# CPU ticks the game used in half a second: a running game keeps a processor busy (its frame
# pacing never sleeps); a paused one waits for messages.
ticks_in_half_a_second() {
    local a b
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 0.5
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    echo $((b - a))
}

# Another client's window takes the keyboard focus.
cover_game() {
    xmessage -geometry 200x50+0+0 "another program" 2>/dev/null &
    other_pid=$!
    local other=
    for _ in $(seq 50); do
        other=$(xdotool search --classname "^xmessage$" 2>/dev/null | head -n 1 || true)
        [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] || fail "no window of the other client"
    sleep 0.2
    if [ -n "$window_manager" ]; then
        xdotool windowactivate --sync "$other"
    else
        xdotool windowfocus --sync "$other"
    fi
}

# Gives the focus back to the game.
uncover_game() {
    if [ -n "$window_manager" ]; then
        xdotool windowactivate --sync "$window"
    else
        xdotool windowfocus --sync "$window"
    fi
}

net_wm_state() {
    xprop -id "$window" _NET_WM_STATE 2>/dev/null || true
}

# Sends the signal and waits for the game to end: exit code 0 within the time given (ms). The
# game is this shell's child, so the wait returns the moment it ends; one that has not ended
# after 3 s is killed, which fails the test.
signal_and_wait() {
    local signal=$1 limit=$2 t0 t1 code=0
    (
        sleep 3
        kill -s KILL -- "-$pid"
    ) >/dev/null 2>&1 &
    local watchdog=$!
    t0=$(date +%s%N)
    kill -s "$signal" "$pid"
    wait "$pid" || code=$?
    t1=$(date +%s%N)
    kill "$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || true
    pid=
    local ms=$(((t1 - t0) / 1000000))
    [ "$code" != 137 ] || fail "$signal: the game did not end"
    [ "$code" = 0 ] || fail "$signal: exit code $code"
    [ "$ms" -le "$limit" ] || fail "$signal: the game took $ms ms to end (limit $limit ms)"
    echo "$signal: exit code 0 after $ms ms"
}

root_size() {
    xdpyinfo | awk '/dimensions:/ {print $2}'
}

# A click at a point of the game's frame.
click_at() {
    xdotool mousemove $((left + $1)) $((top + $2)) mousedown 1
    sleep 0.1
    xdotool mouseup 1
}

# Waits until the game shows the piece of a picture given as: the picture's name in gfx/, the
# piece's x, y, width and height in it, and where it lies on the screen.
wait_screen() {
    local what=$1
    shift
    # Away from the buttons, so they are drawn at rest.
    xdotool mousemove $((left + 620)) $((top + 20))
    for try in $(seq 60); do
        rm -f "$folder/screenshot.jpg"
        xdotool keydown F12
        sleep 0.1
        xdotool keyup F12
        sleep 0.15
        [ -f "$folder/screenshot.jpg" ] &&
            "$probe" match "$folder/screenshot.jpg" "$program_dir/gfx/$1" "${@:2}" >/dev/null &&
            return 0
    done
    fail "$what not seen"
}

# The menu picture with its buttons at rest: menu.jpg (0, 0)-(256, 128) at (198, 302).
wait_menu() { wait_screen menu menu.jpg 0 0 256 128 198 302; }

# Quit signals, a row per case: signal, where the game is when it comes.
signal_cases=(
    "TERM paused"
    "INT paused"
    "HUP paused"
    "TERM returned"
    "TERM splash"
    "INT splash"
    "HUP splash"
    "TERM fade"
    "TERM box"
)
desktop=$(root_size)
# The screen while the game is in front: its own mode where the display has one.
game_screen=$desktop
[ -n "$add_mode" ] && game_screen=640x480
# Where the game's frame lies on that screen: centred.
left=$(((${game_screen%x*} - 640) / 2))
top=$(((${game_screen#*x} - 480) / 2))
for row in "${signal_cases[@]}"; do
    read -r signal where <<<"$row"
    # SDL shows a message box from a child process it forks; in a child forked from a threaded
    # program the sanitizers' run-time hangs, before the box shows or at its end.
    if [ "$where" = box ] && [ -n "$sanitized" ]; then
        echo "box: not in a sanitized build"
        continue
    fi
    folder=$work
    [ "$where" = box ] && folder=$no_levels
    start_game
    if [ "$where" = paused ] || [ "$where" = returned ]; then
        sleep 0.5
        cover_game
        sleep 0.3
        ticks=$(ticks_in_half_a_second)
        [ "$ticks" -le 5 ] || fail "$signal $where: the game did not pause ($ticks ticks in 0.5 s)"
        [ "$(root_size)" = "$desktop" ] || fail "paused, the screen is $(root_size)"
        if [ -n "$window_manager" ]; then
            net_wm_state | grep -q _NET_WM_STATE_HIDDEN || fail "not minimised: $(net_wm_state)"
        fi
    fi
    if [ "$where" = returned ]; then
        uncover_game
        sleep 0.3
        ticks=$(ticks_in_half_a_second)
        [ "$ticks" -ge 20 ] || fail "$signal $where: the game did not run again ($ticks ticks)"
        [ "$(root_size)" = "$game_screen" ] || fail "back, the screen is $(root_size)"
        # A refused mode leaves a plain window centred on the desktop, not a fullscreen one.
        if [ -n "$window_manager" ] && [ "$game_screen" = 640x480 ]; then
            net_wm_state | grep -q _NET_WM_STATE_FULLSCREEN ||
                fail "not fullscreen again: $(net_wm_state)"
        fi
    elif [ "$where" = fade ]; then
        # The menu's first button fades the menu out (about a second) into mode select.
        wait_menu
        click_at 326 318
        sleep 0.3
    elif [ "$where" = box ]; then
        # Menu, mode select (after its fade-in), the puzzle mode: the missing level's box.
        wait_menu
        click_at 326 318
        # The mode buttons: select.jpg (0, 0)-(158, 111) at (20, 65).
        wait_screen "mode select" select.jpg 0 0 158 111 20 65
        click_at 397 324
        box_seen=
        for _ in $(seq 100); do
            # The box bears the game window's title.
            [ "$(xwininfo -root -tree | grep -c '"TUMBALO - ')" -ge 2 ] &&
                box_seen=1 && break
            sleep 0.05
        done
        [ -n "$box_seen" ] || fail "no message box for the missing level"
        sleep 0.2
    elif [ "$where" = splash ]; then
        sleep 0.8 # the splash fades in for about a second and a half
        [ "$(root_size)" = "$game_screen" ] || fail "in the splash, the screen is $(root_size)"
    fi
    echo -n "$where: "
    signal_and_wait "$signal" "$signal_limit_ms"
    stop "$other_pid"
    other_pid=
    [ "$(root_size)" = "$desktop" ] || fail "$signal $where: the screen is $(root_size)"
done

wait_exit() {
    local code=0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$1"
    wait "$pid" || code=$?
    pid=
    [ "$code" = 0 ] || fail "exit code $code"
    [ "$(root_size)" = "$desktop" ] || fail "the screen is $(root_size) after the game"
}

# The close box (the window manager asks the window to close: WM_DELETE_WINDOW).
if [ -n "$window_manager" ]; then
    start_game
    wait_menu
    wmctrl -c 'TUMBALO - '
    wait_exit "the close box did not end the game"
    echo "close box: exit code 0"
fi

# A click at the real pointer hits the button under it: the menu's quit button (its centre at
# (326, 414) of the game's frame) ends the game. Fullscreen on a screen that has no 640 x 480
# mode, the frame lies centred on the unchanged desktop.
start_game
wait_menu
[ "$(root_size)" = "$game_screen" ] || fail "in the menu, the screen is $(root_size)"
xdotool mousemove $((left + 326)) $((top + 414))
sleep 0.1
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
wait_exit "the click at ($((left + 326)), $((top + 414))) missed the quit button"
echo "quit button hit at the real pointer on a $desktop screen"
