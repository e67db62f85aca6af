#!/usr/bin/env bash
# The program holds no scripted host: none of the symbols of host/scripted (the settings of
# host/script.h and the script they keep), while the host's own calls are there.
set -uo pipefail
program=$1
symbols=$(nm -C "$program") || { echo "nm cannot read $program"; exit 1; }
# The host's own clock shows that the symbols were read at all (a stripped program has none).
if ! grep -q 'host::real::QueryPerformanceCounter' <<<"$symbols"; then
    echo "no host symbols in $program"
    exit 1
fi
scripted=$(grep -E 'host::script(::|\b)' <<<"$symbols")
if [ -n "$scripted" ]; then
    echo "the program holds the scripted host:"
    echo "$scripted"
    exit 1
fi
echo "no scripted host in $program"
