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
"$@"
