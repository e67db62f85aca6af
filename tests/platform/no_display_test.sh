#!/usr/bin/env bash
# Without a display the program ends at once with exit code 0, says why on stderr, and leaves
# its folder as it was: with no DISPLAY at all, and with a DISPLAY that names a server nobody
# runs (SDL would fall back to a driver that shows nothing).
set -uo pipefail
program=$1
folder=$(dirname "$program")
err=$(mktemp)
trap 'rm -f "$err"' EXIT
status=0

# A display number far beyond any server's (no socket, and no port it could map to).
unreachable=99999

run_case() {
    local label=$1
    shift
    local before after code elapsed_ms start
    before=$(ls -A "$folder" | sort)
    start=$(date +%s%N)
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TUMBALO_MESSAGE_BOXES=stderr "$@" \
        timeout -k 2 10 "$program" 2>"$err" </dev/null
    code=$?
    elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    after=$(ls -A "$folder" | sort)
    [ "$code" -eq 0 ] || { echo "$label: exit code $code, expected 0"; status=1; }
    [ -s "$err" ] || { echo "$label: nothing on stderr"; status=1; }
    [ "$elapsed_ms" -lt 3000 ] || { echo "$label: took ${elapsed_ms} ms"; status=1; }
    [ "$before" = "$after" ] || { echo "$label: the program folder changed"; status=1; }
    echo "$label: stderr: $(cat "$err")"
}

run_case "no DISPLAY"
run_case "unreachable DISPLAY=:$unreachable" DISPLAY=":$unreachable"
exit $status
