#!/usr/bin/env bash
# The suites that run after the main ctest (./test calls this with DISPLAY, SDL_AUDIODRIVER and
# LP_NUM_THREADS set): each needs a build of its own beside build/.
#
#   asan   the whole unit and scenario suite built with ASan+UBSan (build-asan)
#   tsan   the audio tests and the game-loop tests built with TSan (build-tsan)
#   fuzz   every fuzz target built by clang with libFuzzer, ASan and UBSan (build-fuzz), all
#          fuzzing side by side for a fixed time from their seeds, kept corpus and regression inputs
#   leak   the real program, built with ASan (build-asan), driven from start-up to shutdown
#          through every screen by the end-to-end driver, with LeakSanitizer on at exit
#
# Usage: tools/scripts/extra-suites.sh [stage...]       (default: all four, in that order)
#        tools/scripts/extra-suites.sh --campaign [seconds per target, default 600]
# The campaign is the longer fuzzing run; new inputs it finds stay in build-fuzz/corpus/.
# The assets come from the main build's program folder build/game (run ./test or ./run first).
# TUMBALO_EXTRA_PREFIX (default "build") names the folders: <prefix>-asan, <prefix>-tsan, ...;
# TUMBALO_EXTRA_ASSETS (default build/game) is the program folder whose assets are used.
# TUMBALO_FUZZ_SECONDS (default 120) is the length of each target's short fuzz run.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
jobs=$(nproc)
program_assets=${TUMBALO_EXTRA_ASSETS:-$root/build/game}
prefix=$root/${TUMBALO_EXTRA_PREFIX:-build}

failures=()
log_dir=$prefix-logs
mkdir -p "$log_dir"

# The short runs: each target fuzzes for this many seconds, all side by side, from its seeds,
# the merged corpus kept in tests/fuzz/corpus/<target>/ and its regression inputs (the music
# stream's target in four runs, see short_runs); the stage takes about 2.5 minutes. Against
# the stream code before its rewind was mended, a single run of this length found the damaged
# music file that crashed the decoding library in 3 to 6 trials of 10 (after 2 to 105 s, the
# fewer on a busier machine), a run forked into three jobs (-fork=3) in 3 of 8; with three or
# four independent runs every stage of 6 found it (12 runs of 20, the stage's first after 2
# to 34 s). Runs that had not found it by 50,000 executions mostly never did: a longer
# TUMBALO_FUZZ_SECONDS raises the odds less than more runs do.
fuzz_seconds=${TUMBALO_FUZZ_SECONDS:-120}

# A failed allocation returns null, as the C library does (SDL_image asks for absurd sizes
# for some damaged headers and copes with the null).
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$root/tests/e2e/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

run_stage() {
    local name=$1
    shift
    local started=$SECONDS
    echo "==== extra suite: $name"
    if "$@"; then
        echo "==== PASS $name ($((SECONDS - started)) s)"
    else
        echo "==== FAIL $name ($((SECONDS - started)) s)"
        failures+=("$name")
    fi
}

# The sanitizers' usual optimisation, and line tables only for their reports: compiles
# noticeably faster than the main build's -O2 -g.
sanitized_flags="-O1 -g1 -DNDEBUG"

configure() { # folder, extra cmake arguments...
    local folder=$1
    shift
    cmake -G Ninja -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$sanitized_flags" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="$sanitized_flags" "$@" \
        >"$log_dir/$(basename "$folder")-configure.log" 2>&1 ||
        { tail -30 "$log_dir/$(basename "$folder")-configure.log"; return 1; }
}

build() { # folder, targets...
    local folder=$1
    shift
    ninja -C "$folder" -j "$jobs" "$@" >"$log_dir/$(basename "$folder")-build.log" 2>&1 ||
        { grep -E "error|FAILED" "$log_dir/$(basename "$folder")-build.log" | head -40; return 1; }
}

# The TSan build does not run the asset generator: it takes the main build's assets.
copy_assets() { # program folder
    local folder=$1
    [ -d "$program_assets/gfx" ] || { echo "no assets in build/game: build the main tree first"; return 1; }
    mkdir -p "$folder"
    rm -rf "$folder/gfx" "$folder/snd"
    cp -r "$program_assets/gfx" "$program_assets/snd" "$folder/"
}

# Every test with what it runs: the program, the asset generator (its own tests run under ASan
# too, and the assets it writes there serve this build's tests), the level files and solver.
# Only the benchmarks are left out.
stage_asan() {
    configure "$prefix-asan" -DTUMBALO_SANITIZE=address || return 1
    build "$prefix-asan" tests/all tumbalo assets puzzle_levels level_solver || return 1
    # The end-to-end test runs in the leak stage, against this build's program.
    ctest --test-dir "$prefix-asan" --output-on-failure --no-tests=error -j "$jobs" -E '^e2e' \
        >"$log_dir/asan-ctest.log" 2>&1
    local status=$?
    tail -15 "$log_dir/asan-ctest.log"
    if grep -qE "ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer" "$log_dir/asan-ctest.log"; then
        echo "sanitizer report in $log_dir/asan-ctest.log:"
        grep -E -A12 "ERROR: AddressSanitizer|runtime error:" "$log_dir/asan-ctest.log" | head -60
        return 1
    fi
    return $status
}

# Audio: the tests labelled audio. Game loop: the shell's scenario tests (tests/game), whose
# frames run the music stream's thread beside the main loop.
stage_tsan() {
    configure "$prefix-tsan" -DTUMBALO_SANITIZE=thread || return 1
    # The desktop tests in tests/game read the screen with the end-to-end probe.
    build "$prefix-tsan" tests/audio/all tests/game/all tumbalo screen_probe || return 1
    copy_assets "$prefix-tsan/game" || return 1
    local status=0
    for dir in audio game; do
        # llvmpipe's own threads are not instrumented: one rendering thread keeps reports ours.
        # Half the cores: the streaming tests keep time with a real thread, slowed by TSan.
        LP_NUM_THREADS=0 ctest --test-dir "$prefix-tsan/tests/$dir" --output-on-failure \
            --no-tests=error -j "$(((jobs + 1) / 2))" >"$log_dir/tsan-$dir-ctest.log" 2>&1 || status=1
        tail -5 "$log_dir/tsan-$dir-ctest.log"
        if grep -q "WARNING: ThreadSanitizer" "$log_dir/tsan-$dir-ctest.log"; then
            grep -A30 "WARNING: ThreadSanitizer" "$log_dir/tsan-$dir-ctest.log" | head -80
            status=1
        fi
    done
    return $status
}

build_fuzz() {
    CC=clang-14 CXX=clang++-14 configure "$prefix-fuzz" -DTUMBALO_SANITIZE=address \
        -DTUMBALO_FUZZ=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
        -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link || return 1
    build "$prefix-fuzz" fuzz_all || return 1
    "$prefix-fuzz/tests/fuzz/fuzz_seeds" "$prefix-fuzz/tests/fuzz/seeds" \
        "$program_assets" >/dev/null
}

# One run of a target: fuzz_target <name> <run> <libFuzzer limit options...>; the run names
# the new inputs' folder, the log and the artifacts (the target's name, or <name>.<n> for a
# target's further runs side by side).
fuzz_target() {
    local fuzzed=$1 run=$2
    shift 2
    local limit=("$@")
    local dir=$prefix-fuzz/tests/fuzz
    mkdir -p "$dir/corpus/$run" "$dir/artifacts"
    local regress=$root/tests/fuzz/regress/$fuzzed kept=$root/tests/fuzz/corpus/$fuzzed
    # New inputs go to the first folder, in the build; the kept corpus stays as committed.
    local inputs=("$dir/corpus/$run" "$dir/seeds/$fuzzed")
    [ -d "$kept" ] && inputs+=("$kept")
    [ -d "$regress" ] && inputs+=("$regress")
    (cd "$dir" && SDL_AUDIODRIVER=dummy \
        LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0" ./"$fuzzed" "${limit[@]}" -timeout=20 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$dir/artifacts/$run-" "${inputs[@]}") \
        >"$log_dir/fuzz-$run.log" 2>&1
    local status=$?
    local done_line
    done_line=$(grep -E "^Done [0-9]+ runs" "$log_dir/fuzz-$run.log" | tail -1)
    if [ $status -ne 0 ]; then
        echo "  $run: FAILED ($(basename "$log_dir")/fuzz-$run.log; artifacts in build-fuzz/tests/fuzz/artifacts)"
        grep -E -A25 "ERROR: |runtime error:|deadly signal|Test unit written" "$log_dir/fuzz-$run.log" | head -50
        return 1
    fi
    echo "  $run: ${done_line:-no summary}"
}

# How many runs of a target fuzz side by side in the short runs, each in its own process from
# the same inputs, each keeping its new inputs apart. The music stream's deepest faults lie in
# the decoding library, which is not instrumented: coverage cannot lead the fuzzer into it.
# A run finds the damage that drove the library's page reader into a fault within its first
# minute or so, from a lucky crossover of two files, or not at all (its corpus then fills
# with short, cut-off files); independent runs are independent tries.
short_runs() {
    case $1 in
    fuzz_ogg_stream) echo 4 ;;
    *) echo 1 ;;
    esac
}

# The targets run side by side, all at once (each libFuzzer run is one process on one core;
# twelve of them on eight cores still end together); their results are printed in the list's
# order.
stage_fuzz() {
    build_fuzz || return 1
    local status=0 target
    local -a targets=()
    local results=$prefix-fuzz/tests/fuzz/results
    rm -rf "$results"
    mkdir -p "$results"
    local run n
    while read -r target; do
        [ -n "$target" ] || continue
        for ((n = 1; n <= $(short_runs "$target"); ++n)); do
            run=$target
            [ "$n" -gt 1 ] && run=$target.$n
            (
                fuzz_target "$target" "$run" -max_total_time="$fuzz_seconds" >"$results/$run.txt" 2>&1
                echo $? >"$results/$run.status"
            ) &
            targets+=("$run")
        done
    done <"$prefix-fuzz/tests/fuzz/targets.txt"
    wait
    for run in "${targets[@]}"; do
        cat "$results/$run.txt"
        [ "$(cat "$results/$run.status" 2>/dev/null)" = 0 ] || status=1
    done
    return $status
}

campaign() {
    local seconds=${1:-600}
    build_fuzz || return 1
    local status=0
    local target
    while read -r target; do
        [ -n "$target" ] || continue
        echo "  $target: $seconds s"
        fuzz_target "$target" "$target" "-max_total_time=$seconds" || status=1
    done <"$prefix-fuzz/tests/fuzz/targets.txt"
    return $status
}

# The program built with ASan, through every screen, then shut down: LeakSanitizer reports
# what is still allocated at exit (the system libraries' own allocations are suppressed). The
# play scenario passes the splash, menu, mode select, play and tutorial screens; the menus
# scenario the ends through mode select's back button and the menu's quit button; the online
# scenario a score game's end, the result dialog and the high-score requests. Each has its own
# display, so they run side by side.
leak_run() {
    local scenario=$1
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=23:allocator_may_return_null=1" \
        python3 "$root/tests/e2e/play_through.py" --program "$prefix-asan/game/tumbalo" \
        --tools "$prefix-asan/tests/e2e" --sanitized --scenario "$scenario" \
        --work "$prefix-asan/e2e-$scenario" >"$log_dir/leak-$scenario.log" 2>&1
}

stage_leak() {
    [ -x "$prefix-asan/game/tumbalo" ] || { echo "the asan stage builds the program first"; return 1; }
    [ -f "$root/tests/e2e/play_through.py" ] || { echo "no end-to-end driver"; return 1; }
    local status=0 scenario run runs=()
    for scenario in play menus online; do
        leak_run $scenario &
        runs+=($!)
    done
    for run in "${runs[@]}"; do
        wait "$run" || status=1
    done
    for scenario in play menus online; do
        local log="$log_dir/leak-$scenario.log"
        echo "  $scenario:"
        tail -8 "$log"
        if grep -q "ERROR: LeakSanitizer\|ERROR: AddressSanitizer" "$log"; then
            grep -A40 "ERROR: LeakSanitizer\|ERROR: AddressSanitizer" "$log" | head -80
            status=1
        fi
    done
    return $status
}

if [ "${1:-}" = "--campaign" ]; then
    run_stage "fuzz campaign" campaign "${2:-600}"
else
    stages=("$@")
    [ ${#stages[@]} -eq 0 ] && stages=(asan tsan fuzz leak)
    for s in "${stages[@]}"; do
        case $s in
        asan) run_stage "ASan+UBSan unit and scenario suite" stage_asan ;;
        tsan) run_stage "TSan audio and game-loop tests" stage_tsan ;;
        fuzz) run_stage "short fuzz runs" stage_fuzz ;;
        leak) run_stage "leak check over a scripted run" stage_leak ;;
        *) echo "unknown stage: $s"; failures+=("$s") ;;
        esac
    done
fi

if [ ${#failures[@]} -ne 0 ]; then
    echo "==== extra suites FAILED: ${failures[*]}"
    exit 1
fi
echo "==== extra suites passed"
