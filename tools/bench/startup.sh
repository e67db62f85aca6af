#!/usr/bin/env bash
# Program start to the first picture: the game against its peer (the smallest SDL2 program that
# opens the same window and shows one picture), fullscreen and windowed, runs interleaved.
# The game's splash waits 25 ms before its first frame by design: the ratio leaves it aside.
# Usage: startup.sh <build dir> [runs]   (on a display, e.g. the test Xvfb)
set -euo pipefail
bench=$1/tools/bench/bench_startup
runs=${2:-7}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for mode in fullscreen windowed; do
    game=() peer=() window=()
    for _ in $(seq "$runs"); do
        line=$("$bench" game "$mode")
        game+=("$(echo "$line" | awk '{print $3}')")
        window+=("$(echo "$line" | sed -n 's/.*first frame \([0-9.]*\).*/\1/p')")
        peer+=("$("$bench" peer "$mode" | awk '{print $3}')")
    done
    g=$(printf '%s\n' "${game[@]}" | median)
    p=$(printf '%s\n' "${peer[@]}" | median)
    echo "$mode: game ${game[*]} ms (its window's own black frame ${window[*]}); peer ${peer[*]} ms"
    awk -v g="$g" -v p="$p" -v m="$mode" 'BEGIN {
        printf "%s: median game %.1f ms (%.1f without the splash wait), peer %.1f ms, ratio %.2f\n",
            m, g, g - 25, p, (g - 25) / p }'
done
