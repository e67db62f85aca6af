#!/usr/bin/env bash
# Runs a test program on an Xvfb display of its own, so that no other program's window can take
# the keyboard focus or the pointer from it. TUMBALO_TEST_SCREEN names another screen
# (default 640x480x24).
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${TUMBALO_TEST_SCREEN:-640x480x24}" -noreset -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r number <"$fifo"
export DISPLAY=":$number"
# TUMBALO_TEST_WM=openbox: under a window manager, as on a player's desktop.
if [ -n "${TUMBALO_TEST_WM:-}" ]; then
    command -v "$TUMBALO_TEST_WM" >/dev/null || {
        echo "$TUMBALO_TEST_WM is not installed (tools/scripts/setup.sh installs it)" >&2
        exit 1
    }
    "$TUMBALO_TEST_WM" --sm-disable --config-file /dev/null >/dev/null 2>&1 &
    wm=$!
    trap 'kill $wm 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -f "$fifo"' EXIT
    # Running once it names its check window on the root ("... window id # 0x...").
    wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    for _ in $(seq 50); do
        wm_up && break
        sleep 0.1
    done
    wm_up || {
        echo "$TUMBALO_TEST_WM did not start" >&2
        exit 1
    }
fi
"$@"
