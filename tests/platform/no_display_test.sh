#!/usr/bin/env bash
# Without a display the program ends at once with exit code 0, says why on stderr, and leaves
# its folder as it was.
set -uo pipefail
program=$1
folder=$(dirname "$program")
before=$(ls -A "$folder" | sort)
err=$(mktemp)
trap 'rm -f "$err"' EXIT
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TUMBALO_MESSAGE_BOXES=stderr \
    timeout 10 "$program" 2>"$err" </dev/null
code=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
after=$(ls -A "$folder" | sort)
status=0
[ "$code" -eq 0 ] || { echo "exit code $code, expected 0"; status=1; }
[ -s "$err" ] || { echo "nothing on stderr"; status=1; }
[ "$elapsed_ms" -lt 3000 ] || { echo "took ${elapsed_ms} ms"; status=1; }
[ "$before" = "$after" ] || { echo "the program folder changed"; status=1; }
echo "stderr: $(cat "$err")"
exit $status
