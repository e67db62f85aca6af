#!/usr/bin/env bash
# Runs a command as an ordinary user, the way a player runs the game: without root's rights.
# Run by root, it runs the command as the user tumbalo-player (created here, without a home
# folder, when missing); run by anyone else, as that user. Exit code 77 (a skip) with a line
# saying why when no such user can be had.
# Usage: as_player.sh <command> [arguments]  (the user's name is in TUMBALO_PLAYER afterwards
# for the command's own use)
set -uo pipefail
player=tumbalo-player
if [ "$(id -u)" -ne 0 ]; then
    export TUMBALO_PLAYER
    TUMBALO_PLAYER=$(id -un)
    exec "$@"
fi
if ! id -u "$player" >/dev/null 2>&1; then
    command -v useradd >/dev/null || { echo "SKIP: root without useradd: no ordinary user"; exit 77; }
    # Another test may create the user at the same moment: its existence is what counts.
    useradd --system --no-create-home --shell /usr/sbin/nologin "$player" 2>/dev/null ||
        id -u "$player" >/dev/null 2>&1 ||
        { echo "SKIP: useradd $player failed: no ordinary user"; exit 77; }
fi
command -v setpriv >/dev/null || { echo "SKIP: no setpriv to drop root's rights"; exit 77; }
export TUMBALO_PLAYER=$player
# The display, the sound driver and the sanitizers' settings (a sanitized build's suppressions)
# go along; the rest of root's environment does not.
kept=()
for name in DISPLAY SDL_AUDIODRIVER LP_NUM_THREADS ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS \
    TSAN_OPTIONS; do
    [ -n "${!name:-}" ] && kept+=("$name=${!name}")
done
exec setpriv --reuid="$player" --regid="$player" --init-groups --reset-env -- \
    env "${kept[@]}" TUMBALO_PLAYER="$player" "$@"
