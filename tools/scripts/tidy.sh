#!/usr/bin/env bash
# clang-tidy over every source of build/compile_commands.json with the repository's .clang-tidy
# files (identifier naming and function size), one process per core; any finding fails.
# The two sources that include the tracker library's header (engine/audio/audio_source.cpp and
# tracker_module.cpp) are left out: clang-tidy 14 stops at that header's string literal glued to
# a macro name, which the compilers accept, and no flag turns the error off.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/compile_commands.json ] || { echo "tidy: no build/compile_commands.json (build first)"; exit 1; }
log=build/tidy.log
started=$SECONDS
if run-clang-tidy-14 -p build -quiet -j "$(nproc)" \
    '^(?!.*/engine/audio/(audio_source|tracker_module)\.cpp$).*' >"$log" 2>&1; then
    echo "==== tidy: no finding ($((SECONDS - started)) s)"
else
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E "(error|warning): " | sort -u
    echo "==== tidy FAILED ($((SECONDS - started)) s; the whole output in $log)"
    exit 1
fi
