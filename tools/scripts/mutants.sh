#!/usr/bin/env bash
# Mutation run: plants each fault of the table below, one at a time, into a scratch copy of the
# tree, rebuilds it and runs the test suite against it. A mutant is caught when a test fails;
# the run prints every survivor and the figure (caught of total).
#
# Usage: tools/scripts/mutants.sh [-j SLOTS] [-t TESTJOBS] [-m PATTERN] [-l]
#   -j SLOTS     scratch copies that build and test side by side (default: cores / 3)
#   -t TESTJOBS  ctest -j and build -j inside one slot (default 3)
#   -m PATTERN   only the rows whose file or description matches the extended regex PATTERN
#   -l           list the rows and check that each one's text is found, build nothing
# Needs Xvfb (installed by ./test). Slots live in build-mutants/slotN/{src,build}: the first
# run builds each slot from scratch, later runs copy only the files that changed, so every
# mutant costs one incremental build. The long real-time runs (label e2e, the end-to-end
# script, the fuzz replays, the asset damage batches, the level solver) are left out; each row
# may name the tests to run (a ctest -R regex), otherwise the rest of the suite runs with
# --stop-on-failure. A row whose text is not found exactly once in its file is an error,
# reported before anything is built; a mutant that does not compile is reported as such and
# is not counted as caught. Exit status: 0 when every mutant was caught, 1 otherwise.
#
# Table: one row per line, fields separated by " @@ ":
#   file @@ exact text (found exactly once) @@ replacement @@ what it breaks [@@ ctest -R regex]
# In the text and the replacement, <NL> stands for a line break.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

slots=$(($(nproc) / 3))
[ "$slots" -ge 1 ] || slots=1
jobs=3
pattern=
list_only=0
while getopts "j:t:m:l" opt; do
    case $opt in
    j) slots=$OPTARG ;;
    t) jobs=$OPTARG ;;
    m) pattern=$OPTARG ;;
    l) list_only=1 ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
    esac
done

# Tests left out of every mutant's run: real-time or long batches that other tests cover.
exclude='^e2e\.|game_end_to_end|^fuzz_replay|^Files/(BadAssetTest|TruncatedAssetTest)|^Generator\.|puzzle_levels_solvable|LevelReplayTest|^Batches/AudioStress|^Peer/'

# The engine's unit tests, which link no game code.
engine_tests='^(platform|graphics)\.|^(Levels|Effects|WavReader|MemoryFile|AudioBadInput|AudioStream|AudioDevice|AudioNoDevice|Host[A-Za-z]*)\.'

read_table() {
    sed -n "/^: <<'TABLE'\$/,/^TABLE\$/p" "$0" | sed '1d;$d' | grep -v '^[[:space:]]*\(#\|$\)'
}

work=$root/build-mutants
mkdir -p "$work"
# This run's own copies of the rows and results: a second invocation (-l) leaves them alone.
rows=$(mktemp "$work/rows.XXXXXX")
results=$(mktemp "$work/results.XXXXXX")
trap 'rm -f "$rows" "$results"' EXIT
while IFS= read -r line; do
    if [ -z "$pattern" ] || printf '%s\n' "$line" | awk -F ' @@ ' '{print $1 " " $4}' | grep -Eq -- "$pattern"; then
        printf '%s\n' "$line" >>"$rows"
    fi
done < <(read_table)
total=$(wc -l <"$rows")

# Checks every row against the current tree: the text must occur exactly once in the file.
check_rows() {
    python3 - "$rows" <<'EOF'
import sys
bad = 0
for n, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
    f = line.rstrip("\n").split(" @@ ")
    if len(f) < 4:
        print(f"ERROR row {n}: needs file @@ text @@ replacement @@ what it breaks: {line.strip()}")
        bad += 1
        continue
    try:
        count = open(f[0], encoding="utf-8").read().count(f[1].replace("<NL>", "\n"))
    except OSError as e:
        print(f"ERROR row {n}: {f[0]}: {e.strerror}")
        bad += 1
        continue
    if count != 1:
        print(f"ERROR row {n}: {f[0]}: text found {count} times, not once: {f[1]}")
        bad += 1
sys.exit(1 if bad else 0)
EOF
}

if ! check_rows; then
    echo "mutants: the rows above do not match the code; fix them first" >&2
    exit 2
fi
if [ "$list_only" = 1 ]; then
    awk -F ' @@ ' '{printf "%3d  %-34s %s\n", NR, $1, $4}' "$rows"
    echo "$total rows, all found"
    exit 0
fi

# One private display for every slot.
xvfb_fifo=$(mktemp -u)
mkfifo "$xvfb_fifo"
Xvfb -displayfd 3 -screen 0 640x480x24 -noreset -nolisten tcp 3>"$xvfb_fifo" &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -f "$xvfb_fifo" "$rows" "$results"' EXIT
read -r xvfb_display <"$xvfb_fifo"
export DISPLAY=":$xvfb_display" SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2

# Brings slot's source copy up to the tree (only changed files are copied, so that the build
# stays incremental) and builds it.
prepare_slot() {
    local slot=$1 src=$work/slot$1/src build=$work/slot$1/build
    mkdir -p "$src"
    git ls-files -co --exclude-standard -z | while IFS= read -r -d '' f; do
        [ -f "$f" ] || continue
        if ! cmp -s "$f" "$src/$f"; then
            mkdir -p "$src/$(dirname "$f")"
            # A fresh time stamp: the copy may be older than what was last built from it.
            cp "$f" "$src/$f"
        fi
    done
    # Optimised as the main build, but without debug information and linked by lld when it is
    # there: every mutant relinks most test programs.
    local flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
    if command -v ld.lld >/dev/null; then
        flags+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
    fi
    # A run stopped in the middle of a mutant: its file is back, but the build holds the mutant.
    if [ -f "$work/slot$slot.planted" ]; then
        touch "$src/$(cat "$work/slot$slot.planted")"
        rm -f "$work/slot$slot.planted"
    fi
    if [ ! -f "$build/build.ninja" ] || ! grep -q '^CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=-O2 -DNDEBUG$' "$build/CMakeCache.txt"; then
        cmake -G Ninja -S "$src" -B "$build" "${flags[@]}" >"$work/slot$slot.log" 2>&1 || return 1
    fi
    cmake --build "$build" -j "$jobs" >>"$work/slot$slot.log" 2>&1
}

# Runs rows slot, slot + slots, ... of the table in this slot; one result line per row.
run_slot() {
    local slot=$1 src=$work/slot$1/src build=$work/slot$1/build n=0
    while IFS= read -r line; do
        n=$((n + 1))
        [ $(((n - 1) % slots)) -eq "$slot" ] || continue
        local file text tests log=$work/slot$slot.mutant.log result
        file=$(awk -F ' @@ ' '{print $1}' <<<"$line")
        tests=$(awk -F ' @@ ' '{print $5}' <<<"$line")
        echo "$file" >"$work/slot$slot.planted"
        # The slot's own copy comes back afterwards: the tree may change while the run goes on.
        cp "$src/$file" "$work/slot$slot.original"
        python3 - "$src/$file" "$line" <<'EOF' || { echo "$n ERROR apply" >>"$results"; continue; }
import sys
path, line = sys.argv[1], sys.argv[2]
f = [field.replace("<NL>", "\n") for field in line.split(" @@ ")]
text = open(path, encoding="utf-8").read()
if text.count(f[1]) != 1:
    sys.exit(1)
open(path, "w", encoding="utf-8").write(text.replace(f[1], f[2], 1))
EOF
        if ! cmake --build "$build" -j "$jobs" >"$log" 2>&1; then
            result=NOBUILD
        else
            local skip=$exclude
            # The engine's own unit tests do not see the game: game rows skip them.
            [[ $file == game/* ]] && skip="$skip|$engine_tests"
            # A real-time test that fails once under load gets a second try before it counts.
            local args=(--test-dir "$build" -j "$jobs" --timeout 90 --stop-on-failure
                --repeat until-pass:2 -E "$skip")
            [ -n "$tests" ] && args+=(-R "$tests")
            if ctest "${args[@]}" >"$log" 2>&1; then
                result=SURVIVED
                grep -q "No tests were found" "$log" && result=NOTESTS
            else
                result=CAUGHT
            fi
        fi
        cp "$work/slot$slot.original" "$src/$file"
        touch "$src/$file"
        rm -f "$work/slot$slot.planted"
        echo "$n $result" >>"$results"
        printf '%-8s %3d  %s: %s\n' "$result" "$n" "$file" "$(awk -F ' @@ ' '{print $4}' <<<"$line")"
    done <"$rows"
    # Leaves the slot built from the unchanged tree.
    cmake --build "$build" -j "$jobs" >/dev/null 2>&1
}

start=$(date +%s)
echo "mutants: $total rows, $slots slots; preparing the slots"
pids=()
for ((s = 0; s < slots; s++)); do
    prepare_slot "$s" &
    pids+=($!)
done
for ((s = 0; s < slots; s++)); do
    if ! wait "${pids[$s]}"; then
        echo "mutants: slot $s does not build from the unchanged tree; see build-mutants/slot$s.log" >&2
        exit 2
    fi
done
echo "mutants: slots ready after $(($(date +%s) - start)) s"

# The unchanged tree must pass, or every mutant would look caught.
base=(--test-dir "$work/slot0/build" -j "$((jobs * slots))" --timeout 90 --repeat until-pass:3
    --output-on-failure -E "$exclude")
if ! ctest "${base[@]}" >"$work/baseline.log" 2>&1; then
    echo "mutants: the suite fails on the unchanged tree; see build-mutants/baseline.log" >&2
    exit 2
fi

pids=()
for ((s = 0; s < slots; s++)); do
    run_slot "$s" &
    pids+=($!)
done
wait "${pids[@]}"

caught=$(grep -c ' CAUGHT$' "$results")
echo
echo "Survivors:"
while read -r n result; do
    [ "$result" = CAUGHT ] && continue
    line=$(sed -n "${n}p" "$rows")
    printf '  %-8s %3d  %s: %s\n' "$result" "$n" "$(awk -F ' @@ ' '{print $1}' <<<"$line")" \
        "$(awk -F ' @@ ' '{print $4}' <<<"$line")"
done < <(sort -n "$results")
nobuild=$(grep -c ' NOBUILD$' "$results")
echo "mutants: caught $caught of $total ($nobuild did not build and are not counted as caught)," \
    "$(($(date +%s) - start)) s"
[ "$caught" -eq "$total" ]
exit

# The table: read by read_table above, never run.
: <<'TABLE'
# file @@ exact text @@ replacement @@ what it breaks [@@ ctest -R regex]
# Left out as equivalent or beyond a normal build's reach:
# - polled_input.cpp, the identifier bound made "index > kKeyCount": identifier 93 then reads the
#   word after the table, undefined behaviour that the ASan suite reports; here it reads 0.
# - web_request.cpp without the connection attempt: the connected-state test right after it
#   asks the host the same question and fails the request the same way.
# - audio_source.cpp, the mix rate of an emulated driver: the host never reports one.
# - graphic_load.cpp, "a picture without alpha keeps the file's alpha byte": the image file
#   already gives 255 for every pixel of a picture without alpha.

# Platform services: clock, busy wait, asset paths
engine/platform/clock.cpp @@ const int64_t ms = whole * 1000 + rest * 1000 / gCounterFrequency; @@ const int64_t ms = whole * 1000; @@ the clock drops the milliseconds within a second @@ ^platform
engine/platform/clock.cpp @@ if (elapsed >= milliseconds || host::QuitSignalled()) @@ if (elapsed > milliseconds || host::QuitSignalled()) @@ a busy wait lasts one millisecond longer @@ ^platform
engine/platform/clock.cpp @@ ZGameWindow::PumpOneMessage(); @@ (void)0; @@ a busy wait handles no window message @@ ^platform
engine/platform/platform.cpp @@ if (name[0] == '\\' || name[0] == ':' || name[0] == '/') @@ if (name[0] == ':' || name[0] == '/') @@ a leading backslash of an asset name is kept @@ ^platform
engine/platform/platform.cpp @@ *c = kSeparator; @@ *c = *c; @@ backslashes of an asset name are not turned into slashes
engine/platform/platform.cpp @@ while (*text && length < kMaxPathChars - 1) @@ while (*text && length < kMaxPathChars - 2) @@ a long path is cut one character early @@ ^platform

# Game window, OpenGL context, frame pacing, activation
engine/platform/frame_end.cpp @@ gSwapIntervalProc(1); @@ gSwapIntervalProc(0); @@ the frame end does not ask for swap interval 1 @@ ^platform
engine/platform/frame_end.cpp @@ while (ZPlatform::NowMilliseconds() - gLastFrameMs < gMinFrameMs) { @@ while (ZPlatform::NowMilliseconds() - gLastFrameMs < gMinFrameMs - 1) { @@ frames paced at 13 ms instead of 14 @@ ^platform
engine/platform/frame_end.cpp @@ if (waitWhileInactive && host::ForegroundWindow() != gWindowHandle) @@ if (false && waitWhileInactive) @@ the game no longer pauses while another window is in front
engine/platform/frame_end.cpp @@ PumpOneMessage();<NL>    if (t0 @@ if (t0 @@ the frame end handles no window message
engine/platform/window_proc.cpp @@ host::ShowWindow(gWindowHandle, host::kShowMinimize); @@ (void)0; @@ a fullscreen window is not minimised when deactivated @@ ^platform
engine/platform/window_proc.cpp @@ SwitchDisplayMode(gWindowWidth, gWindowHeight, gWindowDepth); @@ (void)0; @@ reactivation does not switch the display mode back @@ ^platform
engine/platform/window_proc.cpp @@ case host::kMsgClose:<NL>        // The window stays: the game leaves its loop and deletes the window object.<NL>        gWindowClosing = 1; @@ case host::kMsgClose: @@ closing the window does not set the closing flag
engine/platform/display_mode.cpp @@ request.displayFrequency = 75; @@ request.displayFrequency = 60; @@ fullscreen asks for 60 Hz, not 75 @@ ^platform
engine/platform/display_mode.cpp @@ request.fields &= ~host::kDmDisplayFrequency; @@ request.fields &= ~0u; @@ the second try keeps the refresh rate @@ ^platform
engine/platform/game_window.cpp @@ (screenWidth - outerWidth) / 2, @@ 0, @@ the window is not centred across @@ ^platform
engine/platform/game_window.cpp @@ if (std::strstr(extensions, "GL_EXT_swap_control")) @@ if (std::strstr(extensions, "GL_EXT_swap_controlX")) @@ swap control is never found @@ ^platform
engine/platform/game_window.cpp @@ ZPolledInput::ShowSystemPointer(); @@ (void)0; @@ deleting the window leaves the system pointer hidden @@ ^platform
engine/platform/game_window.cpp @@ RestoreDisplayMode();<NL>    gWindowClosing = 1; @@ gWindowClosing = 1; @@ deleting the window does not restore the desktop mode @@ ^platform
engine/platform/gl_setup.cpp @@ ZPlatform::ShowMessageBox("Could not create openGL Context", "OpenGl error"); @@ ZPlatform::ShowMessageBox("OpenGl error", "Could not create openGL Context"); @@ the context failure box has title and text swapped @@ ^platform
engine/platform/gl_setup.cpp @@ FillDescriptor(descriptor, host::kPfdDoubleBuffer, depth); @@ return 0; @@ no second pixel-format try without acceleration @@ ^platform

# Picture loading and textures
engine/graphics/graphic_load.cpp @@ {".jpg", kImageFormatJpeg} @@ {".jpeg", kImageFormatJpeg} @@ .jpg names are not recognised @@ ^graphics\.
engine/graphics/graphic_load.cpp @@ uint32_t p = 2; @@ uint32_t p = 1; @@ a 2 x 2 picture gets a 2 x 2 texture, not 4 x 4 @@ ^graphics\.
engine/graphics/graphic_load.cpp @@ if (ZGameWindow::HasRectangleTextures() && !(fullW == p && fullH == p)) { @@ if (ZGameWindow::HasRectangleTextures()) { @@ a square power-of-two picture takes a rectangle texture @@ ^graphics\.
engine/graphics/graphic_load.cpp @@ ImagePixel pixel = image.GetPixelColor(x, h - 1 - j, is32Bit); @@ ImagePixel pixel = image.GetPixelColor(x, j, is32Bit); @@ pictures upload upside down
engine/graphics/graphic_load.cpp @@ return sizedFormat ? GL_RGBA8 : GL_RGBA; @@ return sizedFormat ? GL_RGB8 : GL_RGB; @@ pictures that keep their alpha upload without it
engine/graphics/graphic_load.cpp @@ *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c))); @@ (void)*c; @@ upper-case extensions are not recognised, the name is not lower-cased @@ ^graphics\.
engine/graphics/graphic_picture.cpp @@ if (gScreenWidth == 0) @@ if (gScreenWidth < 0) @@ no warning box for a picture made before the screen size @@ ^graphics\.

# Camera and drawing
engine/graphics/graphic_camera.cpp @@ glTranslatef(x, y, 0.0f); @@ glTranslatef(-x, y, 0.0f); @@ the camera moves the wrong way across
engine/graphics/graphic_camera.cpp @@ glRotatef(angleDegrees, 0.0f, 0.0f, 1.0f); @@ glRotatef(-angleDegrees, 0.0f, 0.0f, 1.0f); @@ the camera turns the wrong way
engine/graphics/graphic_camera.cpp @@ if (clear)<NL> @@ if (!clear)<NL> @@ the camera clears when not asked and not when asked
engine/graphics/graphic_draw.cpp @@ float left = flipH ? tex.right : tex.left; @@ float left = tex.left; @@ a horizontal flip draws one column stretched @@ ^graphics\.
engine/graphics/graphic_draw.cpp @@ blendDest = normal ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA; @@ blendDest = GL_ONE_MINUS_SRC_ALPHA; @@ the second blend factor pair is never chosen @@ ^graphics\.
engine/graphics/graphic_draw.cpp @@ glDisable(GL_BLEND);<NL>    int16_t yGl @@ glEnable(GL_BLEND);<NL>    int16_t yGl @@ opaque drawing blends
engine/graphics/graphic_draw.cpp @@ if (zoom == 0.0f || alpha <= 0.0f) @@ if (zoom == 0.0f) @@ a transformed draw at alpha 0 still draws @@ ^graphics\.
engine/graphics/graphic_draw.cpp @@ glScalef(zoom, zoom, 0.0f); @@ glScalef(1.0f, 1.0f, 0.0f); @@ transformed draws ignore the zoom
engine/graphics/graphic_draw.cpp @@ glColor4f(1.0f, 1.0f, 1.0f, alpha); @@ glColor4f(1.0f, 1.0f, 1.0f, 1.0f); @@ transformed draws ignore the alpha
engine/graphics/graphic_draw.cpp @@ float y2 = static_cast<float>(gScreenHeight) - dstY2; @@ float y2 = static_cast<float>(gScreenHeight) - dstY2 + 1; @@ a stretched draw is one row short @@ ^graphics\.
engine/graphics/graphic_fill.cpp @@ if (alpha == 1.0f) { @@ if (alpha > 0.0f) { @@ a translucent colour rectangle is drawn opaque
engine/graphics/graphic_state.cpp @@ GLint filter = gSmoothFiltering == 1 ? GL_LINEAR : GL_NEAREST; @@ GLint filter = gSmoothFiltering == 1 ? GL_NEAREST : GL_LINEAR; @@ filtering choice reversed

# Screen captures and screenshot files
engine/graphics/graphic_capture.cpp @@ uint8_t* dest = staging + static_cast<size_t>(h - 1 - r) * texW * 4; @@ uint8_t* dest = staging + static_cast<size_t>(r) * texW * 4; @@ captures are upside down
engine/graphics/graphic_capture.cpp @@ host::ReadFrontBuffer(0, 0, static_cast<int>(w), static_cast<int>(h), readBuffer); @@ ReadBackBuffer(0, 0, static_cast<int>(w), static_cast<int>(h), readBuffer); @@ the front-buffer capture reads the back buffer
engine/graphics/graphic_capture.cpp @@ uint8_t red = pixels[i]; @@ uint8_t red = pixels[i + 2]; @@ screenshot colours lose their red @@ ^graphics\.
engine/graphics/graphic_capture.cpp @@ case ZCaptureFormat::Jpeg:<NL>        return kImageFormatJpeg; @@ case ZCaptureFormat::Jpeg:<NL>        return kImageFormatPng; @@ a JPEG screenshot is written as PNG
engine/graphics/graphic_capture.cpp @@ width = screenW;<NL> @@ width = screenW / 2;<NL> @@ a screenshot without a size is half as wide @@ ^graphics\.
engine/graphics/graphic_capture.cpp @@ screen->DrawOpaque(0.0f, 0.0f, @@ if (false) screen->DrawOpaque(0.0f, 0.0f, @@ the back buffer is not put back after a scaled screenshot @@ ^graphics\.

# Polled input
engine/platform/key_table.cpp @@ {static_cast<int32_t>(ZKey::Escape), 0x1B}, @@ {static_cast<int32_t>(ZKey::Escape), 0x1C}, @@ Escape tests the wrong key
engine/platform/key_table.cpp @@ {static_cast<int32_t>(ZKey::F12), 0x7B}, @@ {static_cast<int32_t>(ZKey::F12), 0x7A}, @@ F12 tests F11
engine/platform/key_table.cpp @@ {static_cast<int32_t>(ZKey::Return), 0x0D}, @@ {static_cast<int32_t>(ZKey::Return), 0x0A}, @@ Return tests no key
engine/platform/key_table.cpp @@ {static_cast<int32_t>(ZKey::Backspace), 0x08}, @@ {static_cast<int32_t>(ZKey::Backspace), 0x2E}, @@ Backspace tests Delete
host/key_map.cpp @@ {0x1B, SDL_SCANCODE_ESCAPE}, @@ {0x1B, SDL_SCANCODE_F1}, @@ the Escape code is the F1 key on the keyboard
host/key_map.cpp @@ {0x0D, SDL_SCANCODE_RETURN}, @@ {0x0D, SDL_SCANCODE_KP_ENTER}, @@ the Return code is the keypad's Enter
engine/platform/polled_input.cpp @@ const uint32_t layoutKey = host::MapVirtualKeyEx(scan, host::kMapScanToVk, gKeyboardLayout); @@ const uint32_t layoutKey = tableKey; @@ left and right Shift and Control tell their sides apart @@ ^platform
engine/platform/polled_input.cpp @@ if (key == 5 || key == 6) @@ if (key == 5) @@ the old family keeps the right Shift code @@ ^platform
engine/platform/polled_input.cpp @@ while (host::ShowCursor(true) < 0) { @@ while (host::ShowCursor(true) < -1) { @@ showing stops one count short of visible @@ ^platform
engine/platform/polled_input.cpp @@ return static_cast<int16_t>(point.x); @@ return static_cast<int16_t>(point.x < 0 ? 0 : point.x); @@ pointer x clamped at the left edge @@ ^platform

# Bitmap fonts and the glyph tables
engine/graphics/font.cpp @@ int x = xLeft + (xRight - width - xLeft) / 2; @@ int x = xLeft + (xRight - width - xLeft + 1) / 2; @@ centring puts the odd pixel left of the text
engine/graphics/font.cpp @@ width += glyphs[index].advance + spacing; @@ width += glyphs[index].advance; @@ measuring leaves the spacing out @@ ^graphics\.
engine/graphics/font.cpp @@ picture->DrawBlended(glyph.left, glyph.top, glyph.right + 1, glyph.bottom + 1, @@ picture->DrawBlended(glyph.left, glyph.top, glyph.right, glyph.bottom, @@ glyphs drawn one column and one row short
engine/graphics/font.cpp @@ if ((glyphs[i].character & 0xFF) == wanted) @@ if (glyphs[i].character == wanted) @@ look-up reads the high byte too @@ ^graphics\.
engine/graphics/font.cpp @@ glColor4f(1.0f, 1.0f, 1.0f, 1.0f); @@ (void)0; @@ faded text leaves the vertex colour faded @@ ^graphics\.
engine/graphics/font.cpp @@ std::snprintf(buffer, sizeof buffer, "%d", value); @@ std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(value)); @@ negative numbers lose their sign
game/glyph_tables.cpp @@ {'m', 87, 24, 98, 34, 12, 11} @@ {'m', 87, 24, 97, 34, 11, 11} @@ small m one pixel narrower, cell and advance alike
game/glyph_tables.cpp @@ {'5', 441, 1, 452, 16, 12, 16} @@ {'5', 441, 1, 451, 16, 11, 16} @@ big 5 one pixel narrower, cell and advance alike

# Web request
engine/platform/web_request.cpp @@ const char kAgent[] = "Pelmora - http://pelmora.tumbalo.net"; @@ const char kAgent[] = "Pelmora"; @@ the agent string loses its address @@ ^web\.
engine/platform/web_request.cpp @@ uint32_t options = direct ? host::kInetFlagDirect : host::kInetFlagPreconfigNoAutoProxy; @@ uint32_t options = direct ? host::kInetFlagPreconfigNoAutoProxy : host::kInetFlagDirect; @@ direct and proxied requests swapped @@ ^web\.
engine/platform/web_request.cpp @@ if (received + static_cast<int32_t>(kReadBytes) >= capacity) { @@ if (received >= capacity) { @@ the body buffer grows too late and overflows @@ ^web\.
engine/platform/web_request.cpp @@ constexpr int32_t kFirstCapacity = 16384; @@ constexpr int32_t kFirstCapacity = 8192; @@ the first body buffer is half the size @@ ^web\.

# Sound device, sources and levels
engine/audio/audio_source.cpp @@ effective = 99; @@ effective = 98; @@ the loudest level plays at -4 dB
engine/audio/audio_source.cpp @@ int64_t effective = static_cast<int64_t>(percent) * master / 100; @@ int64_t effective = (static_cast<int64_t>(percent) * master + 99) / 100; @@ the effective level rounds up
engine/audio/audio_source.cpp @@ int64_t master = isStream ? gMusicMasterLevel.load() : gEffectsMasterLevel.load(); @@ int64_t master = isStream ? gEffectsMasterLevel.load() : gMusicMasterLevel.load(); @@ music and effects masters swapped
engine/audio/audio_source.cpp @@ if (music >= 0) @@ if (music > 0) @@ a music master of 0 is not stored
engine/audio/audio_source.cpp @@ if (gAudioSourceCount == 0) { @@ if (gAudioSourceCount < 0) { @@ the last source does not release the device
engine/audio/audio_source.cpp @@ for (int16_t i = 0; i < voiceCount && i < kMaxVoices; ++i) { @@ for (int16_t i = 0; i < 1 && i < kMaxVoices; ++i) { @@ only the first voice takes a new level
engine/audio/audio_source.cpp @@ std::memcpy(first, pcm, pcmBytes < firstBytes ? pcmBytes : firstBytes); @@ (void)0; @@ a restored buffer loses its sample
engine/audio/audio_globals.cpp @@ 1040,  1038, 1032, 1030, 1028, 1000, 800,  600,  400,  200,  @@ 1040,  1038, 1032, 1030, 1028, 1000, 800,  600,  400,  0,    @@ the loudest entry is 0 dB
engine/audio/audio_globals.cpp @@ 1175,  1148, 1122, 1096, 1072, 1070, @@ 1175,  1148, 1122, 1096, 1071, 1070, @@ entry 74 off by one

# Sound effects
engine/audio/sound_effect.cpp @@ voiceCount = voices < 1 ? 1 : (voices > kMaxVoices ? kMaxVoices : voices); @@ voiceCount = voices < 1 ? 1 : (voices > kMaxVoices ? kMaxVoices - 1 : voices); @@ at most eight voices
engine/audio/sound_effect.cpp @@ if (std::strstr(path, ".ogg") != nullptr) @@ if (strcasestr(path, ".ogg") != nullptr) @@ the OGG test ignores case
engine/audio/sound_effect.cpp @@ if (std::memcmp(data + i, "fmt ", 4) == 0 && format == nullptr) { @@ if (std::memcmp(data + i, "fmt ", 4) == 0) { @@ a later format tag replaces the first
engine/audio/sound_effect.cpp @@ currentVoice = currentVoice + 1; @@ currentVoice = currentVoice + 0; @@ every play takes the same voice
engine/audio/sound_effect.cpp @@ SetLevel(level); @@ (void)0; @@ a play does not apply the current level and master
engine/audio/sound_effect.cpp @@ if (voice->Play(0, 0, loop ? host::kPlayLooping : 0) == host::kSoundErrBufferLost) @@ if (voice->Play(0, 0, 0) == host::kSoundErrBufferLost) @@ looping effects play once
engine/audio/sound_effect.cpp @@ voice->SetCurrentPosition(0); @@ (void)0; @@ a voice replays from where it stopped

# Music streaming
engine/audio/music_stream.cpp @@ {kStreamHalfBytes, source->halfEvents[1]}}; @@ {kStreamHalfBytes / 2, source->halfEvents[1]}}; @@ the second notification sits at 8 KB
engine/audio/music_stream.cpp @@ source->RefillHalfFromOgg(1); @@ source->RefillHalfFromOgg(0); @@ the thread refills the half that is playing
engine/audio/music_stream.cpp @@ if (loop && ReopenDecoder()) { @@ if (false && ReopenDecoder()) { @@ looping tracks stop at their end
engine/audio/music_stream.cpp @@ if (master != lastMaster) { @@ if (false) { @@ a playing stream ignores a new music master
engine/audio/music_stream.cpp @@ SilenceBuffer(0, kStreamBufferBytes); @@ (void)0; @@ an ended track's buffer keeps its old sound
engine/audio/music_stream.cpp @@ host::ShowMessageBox("error", "error could not detect ogg file"); @@ (void)0; @@ no box for a music file without a Vorbis stream
engine/audio/music_stream.cpp @@ if (decoderOpen)<NL>        ReopenDecoder();<NL>    buffers[0]->Stop();<NL>    buffers[0]->SetCurrentPosition(0); @@ buffers[0]->Stop();<NL>    buffers[0]->SetCurrentPosition(0); @@ starting again does not rewind the track

# Entry routine, main loop, settings file, shutdown
game/entry.cpp @@ if (ZPolledInput::IsKeyHeld(ZKey::Escape))<NL>        return false; @@ if (false)<NL>        return false; @@ Escape does not end the loop
game/entry.cpp @@ if (quitRequested == 1) @@ if (quitRequested == 2) @@ the quit flag does not end the loop
game/entry.cpp @@ ZGraphic::SetFiltering(false); @@ ZGraphic::SetFiltering(true); @@ start-up chooses smooth filtering
game/entry.cpp @@ ZGraphic::SetClearColour(1, 1, 1, 1); @@ ZGraphic::SetClearColour(0, 0, 0, 1); @@ the clear colour after start-up is black
game/entry.cpp @@ pointerShadowPicture->DrawTransformed(0, 0, 32, 32, static_cast<int16_t>(x + 2), @@ pointerShadowPicture->DrawTransformed(0, 0, 32, 32, static_cast<int16_t>(x + 3), @@ the pointer shadow is three pixels right
game/entry.cpp @@ ZGraphic* pointer = hoveredButton > 0 ? hoverPointerPicture : pointerPicture; @@ ZGraphic* pointer = hoveredButton > 0 ? pointerPicture : hoverPointerPicture; @@ the hover pointer shows off the buttons
game/entry.cpp @@ return !gameWindow->IsClosing() && !ZPlatform::QuitSignalled(); @@ return !ZPlatform::QuitSignalled(); @@ a window close does not end the loop
game/entry.cpp @@ ZPolledInput::HideSystemPointer(); @@ (void)0; @@ the system pointer stays visible
game/entry.cpp @@ if (openScoresPageOnExit == 1) { @@ if (openScoresPageOnExit == 2) { @@ the high-score page is not opened after leaving through it
game/entry.cpp @@ ZCaptureFormat::Jpeg, 0, 0); @@ ZCaptureFormat::Bmp, 0, 0); @@ F12 saves a BMP under the JPEG name
game/settings.cpp @@ prefWindowed = LittleEndian32(bytes); @@ prefWindowed = bytes[0]; @@ the windowed flag reads one byte
game/settings.cpp @@ prefOnlineScores = LittleEndian32(bytes + 4); @@ prefOnlineScores = LittleEndian32(bytes + 6); @@ the online flag is read from the wrong offset
game/settings.cpp @@ if (std::strncmp(value, "http://", 7) != 0 && std::strncmp(value, "https://", 8) != 0) @@ if (false) @@ any text is taken as the high-score base

# Screen states, buttons, image slots
game/screens.cpp @@ mouseY <= button.dstY + button.height @@ mouseY < button.dstY + button.height @@ a button's bottom edge is outside it
game/screens.cpp @@ return button.dstX <= mouseX @@ return button.dstX < mouseX @@ a button's left edge is outside it
game/screens.cpp @@ for (int16_t i = 1; i < buttonCount; ++i) { @@ for (int16_t i = 1; i < buttonCount - 1; ++i) { @@ the last button of a screen cannot be hovered
game/screens.cpp @@ if (i != prevHoveredButton)<NL>            overSound->Play(); @@ overSound->Play(); @@ the hover sound plays on every frame
game/screens.cpp @@ {kRestartButton, 155, 352, 120, 25, 12, 345, 6} @@ {kRestartButton, 155, 352, 120, 25, 12, 346, 6} @@ the restart button one pixel lower
game/screens.cpp @@ {1, 0, 128, 256, 32, 198, 302, 3}, @@ {1, 0, 128, 256, 32, 198, 303, 3}, @@ the new-game button one pixel lower
game/screens.cpp @@ 32, 33, 560, @@ 32, 33, 561, @@ the right arrows one pixel right
game/screens.cpp @@ boardReady = 0;<NL>    StartScreenMusic @@ StartScreenMusic @@ entering the play screen keeps the old board
game/screens.cpp @@ if (i == kFontImageSlot || imageSlots[i].picture == nullptr) @@ if (imageSlots[i].picture == nullptr) @@ a change of screen deletes the font's picture
game/screens.cpp @@ music->StartStream(true);<NL>    ZAudioSource::SetMasterLevels(musicVolume, sfxVolume); @@ music->StartStream(true); @@ entering a screen does not set the master levels
game/screens.cpp @@ music->StartStream(true); @@ music->StartStream(false); @@ screen music does not loop
game/screens.cpp @@ if (tutorialActive == 1)<NL>        return; @@ if (tutorialActive == 2)<NL>        return; @@ input is taken while the tutorial runs
game/screens.cpp @@ } while (ZPolledInput::IsLeftButtonHeld() && !ZPlatform::QuitSignalled()); @@ } while (false); @@ a click does not wait for the release

# Board model, new boards, level files, closing screen
game/board.cpp @@ ballsLeft = static_cast<int16_t>(50 * difficulty); @@ ballsLeft = static_cast<int16_t>(40 * difficulty); @@ 40 balls a difficulty step
game/board.cpp @@ timeLeft = 600; @@ timeLeft = 599; @@ the timed game starts one second short
game/board_rules.cpp @@ return "level0" + std::to_string(level) + ".dat"; @@ return (level < 10 ? "level0" : "level") + std::to_string(level) + ".dat"; @@ level files 10 to 15 are looked for under other names
game/board.cpp @@ movesLeft = puzzleLevel; @@ movesLeft = static_cast<int16_t>(puzzleLevel + 1); @@ one move more than the level number
game/board.cpp @@ if (puzzleLevel > kLastPuzzleLevel) { @@ if (puzzleLevel >= kLastPuzzleLevel) { @@ level 15 shows the closing screen instead
game/board_rules.cpp @@ if (value >= 0 && value <= 14 && value % 2 == 0) @@ if (value >= 0 && value <= 12 && value % 2 == 0) @@ level value 14 is not black
game/board_rules.cpp @@ cells[count % kBoardColumns][count / kBoardColumns] = MapLevelValue(value); @@ cells[count / kBoardColumns][count % kBoardColumns] = MapLevelValue(value); @@ level files read column by column
game/board_rules.cpp @@ if (std::rand() % 50 < 3) @@ if (std::rand() % 50 < 0) @@ new boards hold no black ball
game/board_rules.cpp @@ if (colour != cells[c - 1][r] && colour != cells[c][r - 1]) @@ if (colour != cells[c - 1][r]) @@ a new board may have vertical pairs
game/board_closing.cpp @@ while (!ZPolledInput::IsKeyHeld(ZKey::Space) && !ZPolledInput::IsLeftButtonHeld() && @@ while (!ZPolledInput::IsKeyHeld(ZKey::Space) && @@ a click does not leave the closing screen
game/board_closing.cpp @@ gameOver = 1;<NL>    ZGraphic* capture @@ ZGraphic* capture @@ the closing screen comes back on later frames
game/board_closing.cpp @@ smallFont->DrawTextCentred("WELL DONE", 275, 510, 198, 0); @@ smallFont->DrawTextCentred("WELL DONE", 275, 510, 199, 0); @@ the closing title one pixel lower

# Row slides and board rotation
game/board_rules.cpp @@ cells[kLastColumn][row] = taken; @@ cells[kLastColumn - 1][row] = taken; @@ a left slide does not wrap the first ball to the end
game/moves.cpp @@ boardAngle += turnState == TurnState::Clockwise ? -1.0f : 1.0f; @@ boardAngle += turnState == TurnState::Clockwise ? -2.0f : 2.0f; @@ the board turns two degrees a frame
game/moves.cpp @@ if (travelled < 15.0f) @@ if (travelled < 16.0f) @@ the zoom falls over 16 degrees
game/moves.cpp @@ constexpr float kSmallestZoom = 0.6f; @@ constexpr float kSmallestZoom = 0.5f; @@ the turn zooms out further
game/moves.cpp @@ TimerDue(now, slideTimer, (6 - gameSpeed) * 25); @@ TimerDue(now, slideTimer, (6 - gameSpeed) * 20); @@ the turn's cost ticks faster
game/moves.cpp @@ if (score < scoreFloor)<NL>            score = scoreFloor; @@ if (false)<NL>            score = scoreFloor; @@ a turn costs more than 10 points
game/moves.cpp @@ return timeLeft > 25; @@ return timeLeft >= 25; @@ a turn with 25 seconds left is allowed
game/moves.cpp @@ return score > 9; @@ return score > 10; @@ a turn with 10 units is refused
game/moves.cpp @@ if (gameMode == GameMode::Score)<NL>        --score;<NL>    if (score < 0) @@ if (gameMode == GameMode::Timed)<NL>        --score;<NL>    if (score < 0) @@ a slide costs nothing in score mode
game/moves.cpp @@ if (dropOffset == 0 && TurnAffordable()) { @@ if (TurnAffordable()) { @@ a turn starts during a fall
game/moves.cpp @@ dropOffset == 0 && gameOver == 0; @@ dropOffset == 0; @@ slides go on after the game is over
game/moves.cpp @@ if (mouseClicked == 0 || hoveredButton <= 0 || turnState != TurnState::Rest) @@ if (mouseClicked == 0 || hoveredButton <= 0) @@ clicks are taken while the board turns
game/moves.cpp @@ ClickSlide(static_cast<int16_t>(button - kFirstRightArrow), false); @@ ClickSlide(static_cast<int16_t>(button - kFirstRightArrow), true); @@ right arrows slide left
game/moves.cpp @@ blinkTimer = ZPlatform::NowMilliseconds();<NL>    swirlSound->Play(); @@ swirlSound->Play(); @@ a restart does not reset the blink timer
game/moves.cpp @@ swirlSound->Play(); @@ (void)0; @@ a restart is silent

# Evaluation and scoring
game/board_rules.cpp @@ timeLeft = Add16(timeLeft, 2 * k); @@ timeLeft = Add16(timeLeft, 3 * k); @@ black balls earn three extra seconds per k
game/board_rules.cpp @@ score = Add16(score, 6 * k); @@ score = Add16(score, 5 * k); @@ black balls earn five extra units per k
game/board_rules.cpp @@ score = Add16(score, 2 * k); @@ score = Add16(score, 2 * k + 1); @@ every cleared ball earns a unit more
game/board_rules.cpp @@ while (last < lastIndex && at(last + 1) == code) @@ while (last < lastIndex - 1 && at(last + 1) == code) @@ a run stops short of the board's last cell
game/evaluate.cpp @@ if (gameMode == GameMode::Timed && timeLeft <= 0) @@ if (gameMode == GameMode::Timed && timeLeft < 0) @@ the timed game goes on at 0 seconds
game/evaluate.cpp @@ ballsLeft == 0 && gameOver == 0 && IsTimedOrScore() && @@ ballsLeft <= 1 && gameOver == 0 && IsTimedOrScore() && @@ well done comes with one ball left
game/evaluate.cpp @@ wellDone = 1;<NL>        levelupSound->Play(); @@ wellDone = 1; @@ well done is silent
game/evaluate.cpp @@ if (prefOnlineScores != 0) @@ if (prefOnlineScores == 0) @@ the result dialog runs offline only
game/evaluate.cpp @@ if (gameMode == GameMode::Puzzle && EveryCountBelow(counts, 1) && @@ if (gameMode == GameMode::Puzzle && EveryCountBelow(counts, 2) && @@ a level with one ball of each colour left counts as done
game/evaluate.cpp @@ slideLeftRow < 0 && slideRightRow < 0 && clearing == 0 && !AnyBallOverEmpty(grid)) @@ slideLeftRow < 0 && slideRightRow < 0 && clearing == 0) @@ out of moves before the last fall
game/evaluate.cpp @@ clearSound->Play(); @@ (void)0; @@ a clear is silent

# Play frame, falls, clears, drawing
game/play_frame.cpp @@ dropOffset = static_cast<int16_t>(dropOffset + 2); @@ dropOffset = static_cast<int16_t>(dropOffset + 1); @@ falls move one pixel a step
game/play_frame.cpp @@ !TimerDue(now, menuTimer, (5 - gameSpeed) * 5)) @@ !TimerDue(now, menuTimer, (5 - gameSpeed) * 6)) @@ fall steps come slower
game/play_frame.cpp @@ if (GravityPass(grid))<NL>            setSound->Play(); @@ if (GravityPass(grid))<NL>            (void)0; @@ a landing is silent
game/play_frame.cpp @@ if (TimerDue(now, slideTimer, (6 - gameSpeed) * 20)) { @@ if (TimerDue(now, slideTimer, (6 - gameSpeed) * 25)) { @@ clear frames last longer
game/play_frame.cpp @@ constexpr int16_t kClearFrames = 3; @@ constexpr int16_t kClearFrames = 4; @@ four clear frames
game/play_frame.cpp @@ if (gameMode != GameMode::Puzzle)<NL>        DropNewBalls @@ if (true)<NL>        DropNewBalls @@ puzzle levels get new balls
game/play_frame.cpp @@ popSound->Play(); @@ (void)0; @@ a new ball is silent
game/play_frame.cpp @@ clearing == 0 && dropOffset == 0) { @@ clearing == 0) { @@ the board is evaluated during a fall
game/board_rules.cpp @@ if (CountOpenColumns(cells) <= 3 || ballsLeft <= 0) @@ if (CountOpenColumns(cells) <= 2 || ballsLeft <= 0) @@ new balls drop with three open columns
game/board_rules.cpp @@ cells[c][0] = static_cast<int16_t>(std::rand() % 8 + 1); @@ cells[c][0] = static_cast<int16_t>(std::rand() % 7 + 1); @@ new balls are never black
game/board_rules.cpp @@ cells[c][r + 2] = CELL_BLOCKED; @@ (void)0; @@ a ball falls two rows in one pass
game/board_rules.cpp @@ if (r >= 1 && cells[c][r] > 0) @@ if (r >= 2 && cells[c][r] > 0) @@ a ball in row 1 does not count as landed
game/board_drawing.cpp @@ if (TimerDue(now, slideTimer, (5 - gameSpeed) * 6)) { @@ if (TimerDue(now, slideTimer, (5 - gameSpeed) * 7)) { @@ slide steps come slower
game/board_drawing.cpp @@ const float top = static_cast<float>(40 * (animStep + 6) - 40); @@ const float top = static_cast<float>(40 * (animStep + 5) - 40); @@ clear frames drawn from the wrong sprite row
game/board_drawing.cpp @@ 0.7f, false, false); @@ 0.8f, false, false); @@ buttons at rest drawn at 0.8 alpha
game/board_drawing.cpp @@ glRotatef(boardAngle, 0, 0, 1); @@ glRotatef(-boardAngle, 0, 0, 1); @@ the board is drawn turning the wrong way

# Menu, mode select, logo, fade
game/menu.cpp @@ constexpr uint32_t kCreditIntervalMs = 5000; @@ constexpr uint32_t kCreditIntervalMs = 4000; @@ credits change every 4 s
game/menu.cpp @@ if (creditStep > 4) @@ if (creditStep > 3) @@ the credit cycle skips its blank step
game/menu.cpp @@ if (hoveredButton != 2)<NL>        FadeOutScreen(); @@ if (hoveredButton != 0)<NL>        FadeOutScreen(); @@ the difficulty button fades the screen
game/menu.cpp @@ openScoresPageOnExit = 1; @@ (void)0; @@ the scores button does not open the page
game/menu.cpp @@ clickSound->Play();<NL>        gameWindow->RequestClose(); @@ gameWindow->RequestClose(); @@ the scores button clicks once
game/menu.cpp @@ if (difficulty > 3) @@ if (difficulty > 4) @@ difficulty cycles through a fourth value
game/menu.cpp @@ picture->DrawOpaque(256, 64, 512, 82, 198, 345, false, false); @@ picture->DrawOpaque(256, 64, 512, 82, 198, 346, false, false); @@ the average band one pixel lower
game/logo.cpp @@ constexpr float kAlphaStep = 0.025f; @@ constexpr float kAlphaStep = 0.05f; @@ the splash fades in half the frames
game/logo.cpp @@ logo->DrawTransformed(0, 0, 640, 480, 0, 0, 0, 1.0f, alpha, false, false); @@ logo->DrawTransformed(0, 0, 640, 480, 0, 0, 0, 1.0f, 1.0f, false, false); @@ the splash does not fade
game/logo.cpp @@ ZPlatform::BusyWait(1000, true); @@ ZPlatform::BusyWait(500, true); @@ the splash rests half a second
game/logo.cpp @@ ZPlatform::BusyWait(25, true); @@ ZPlatform::BusyWait(10, true); @@ splash frames 10 ms apart
game/mode_select.cpp @@ constexpr uint32_t kToggleIntervalMs = 5000; @@ constexpr uint32_t kToggleIntervalMs = 6000; @@ the titles alternate every 6 s
game/mode_select.cpp @@ pulseInterval = 10; @@ pulseInterval = 20; @@ the title grows at half speed
game/mode_select.cpp @@ float f = animStep < 100 ? animStep / 100.0f : (200 - animStep) / 100.0f; @@ float f = animStep < 100 ? animStep / 50.0f : (200 - animStep) / 100.0f; @@ the growing title has the wrong size and alpha midway
game/mode_select.cpp @@ puzzleLevel = 1; @@ (void)0; @@ a new puzzle game does not start at level 1
game/mode_select.cpp @@ {0, 442, 512, 470, 70, 435}; @@ {0, 442, 512, 470, 70, 436}; @@ button 4 one pixel lower
game/fade.cpp @@ alpha -= 0.025f @@ alpha -= 0.05f @@ the fade takes half the frames
game/fade.cpp @@ ZGraphic::SetCamera(0, 0, 0, alpha, true); @@ ZGraphic::SetCamera(0, 0, 0, 1.0f, true); @@ the fade does not shrink the screen
game/fade.cpp @@ capture->CaptureFrontBuffer(); @@ capture->CaptureBackBuffer(); @@ the fade starts from the unfinished frame

# Heads-up display, options, hints, tutorial
game/hud.cpp @@ constexpr uint32_t kTutorialMs = 30000; @@ constexpr uint32_t kTutorialMs = 29000; @@ the tutorial lasts 29 s
game/hud.cpp @@ blinkTimer = ZPlatform::NowMilliseconds() + 5000; @@ blinkTimer = ZPlatform::NowMilliseconds() + 4000; @@ the blink after a tutorial comes a second early
game/hud.cpp @@ for (int i = 0; i < volume / 9.9; ++i) @@ for (int i = 0; i < volume / 10.0; ++i) @@ volume bars count tenths, not started 9.9ths
game/hud.cpp @@ static_cast<float>(210 + 18 * gameSpeed) @@ static_cast<float>(210 + 19 * gameSpeed) @@ the speed bar is wider
game/hud.cpp @@ 110 < mouseY && mouseY < 300) @@ 110 <= mouseY && mouseY <= 300) @@ the options area's y edges inclusive
game/hud.cpp @@ if (tutorialActive != 1) {<NL>        mouseX @@ if (true) {<NL>        mouseX @@ the pointer is sampled during the tutorial
game/hud.cpp @@ clockTimer, kClockTickMs) && gameOver == 0) { @@ clockTimer, kClockTickMs) && gameOver == 0 && tutorialActive == 0) { @@ the clock stops during the tutorial
game/hud.cpp @@ "%02d : %02d" @@ "%d : %02d" @@ minutes without a leading zero
game/hud.cpp @@ bigFont->DrawNumberCentred(score * 10, 0, 150, 74, 0); @@ bigFont->DrawNumberCentred(score, 0, 150, 74, 0); @@ the score shown in units
game/hud.cpp @@ mouseY < top + 17; @@ mouseY < top + 18; @@ the bars react one row lower
game/hud.cpp @@ gameSpeed = static_cast<int16_t>((mouseX - 25) / 21 + 1); @@ gameSpeed = static_cast<int16_t>((mouseX - 25) / 20 + 1); @@ speed steps 20 pixels wide
game/hud.cpp @@ ZAudioSource::SetMasterLevels(musicVolume, sfxVolume);<NL>    if (mouseClicked @@ ZAudioSource::SetMasterLevels(sfxVolume, musicVolume);<NL>    if (mouseClicked @@ play frames swap the master levels
game/hud.cpp @@ WaitMouseRelease();<NL>    clearSound->Play(); @@ WaitMouseRelease(); @@ starting the tutorial plays one sound
game/hud.cpp @@ if (tutorialActive == 1)<NL>        hoveredButton = 0; @@ if (false)<NL>        hoveredButton = 0; @@ the tutorial keeps the hovered button
game/hud.cpp @@ constexpr int kHintLineY[4] = {415, 430, 445, 460}; @@ constexpr int kHintLineY[4] = {416, 430, 445, 460}; @@ the first hint line one pixel lower

# Result dialog and name entry
game/result_dialog.cpp @@ constexpr int16_t kLongestName = 31; @@ constexpr int16_t kLongestName = 30; @@ names hold 30 characters
game/result_dialog.cpp @@ dialog.name[kLongestName - 1] = c; @@ dialog.name[kLongestName - 2] = c; @@ a full name has its 30th character replaced
game/result_dialog.cpp @@ if (!dialog.highScore && ZPolledInput::IsLeftButtonHeld()) @@ if (ZPolledInput::IsLeftButtonHeld()) @@ a click ends the name entry
game/result_dialog.cpp @@ DrawLine("CONGRATULATIONS!!!", 198); @@ DrawLine("CONGRATULATIONS!!!", 199); @@ the first dialog line one pixel lower
game/result_dialog.cpp @@ smallFont->DrawTextCentred(dialog.name, 145, 640, 260, 0); @@ smallFont->DrawTextCentred(dialog.name, 150, 640, 260, 0); @@ the name centred over another span
game/result_dialog.cpp @@ ZPolledInput::WaitKeyUp(ZKey::Backspace); @@ (void)0; @@ a held Backspace deletes on every pass
game/result_dialog.cpp @@ for (ZKey k : {ZKey::Space, ZKey::Return, ZKey::Backspace}) { @@ for (ZKey k : {ZKey::Return, ZKey::Space, ZKey::Backspace}) { @@ Space wins over Return
game/result_dialog.cpp @@ DrawLine("CLICK MOUSE BUTTON TO CONTINUE", 275); @@ DrawLine("CLICK MOUSE BUTTON TO CONTINUE", 270); @@ the last line of the other variant five pixels higher

# Online high-score client
game/highscore.cpp @@ {"taeasy", "taaverage", "tahard"}, @@ {"taeasy", "tamedium", "tahard"}, @@ the timed average game name
game/highscore.cpp @@ : static_cast<int>(score) * 10; @@ : static_cast<int>(score); @@ the score is sent in units
game/highscore.cpp @@ bool high = answer && std::strstr(answer, "yes") != nullptr; @@ bool high = answer && std::strstr(answer, "ye") != nullptr; @@ an answer with "ye" counts as yes
game/highscore.cpp @@ c == '-' || c == '.' || c == '_' || c == '~'; @@ c == '-' || c == '.' || c == '_' || c == '~' || c == ' '; @@ a blank goes into the address as it is
game/highscore.cpp @@ "%s/highscores/tumbalo/ishighscore.php?gamename=%s&submtdscore=%d" @@ "%s/highscores/tumbalo/ishighscore.php?gamename=%s&score=%d" @@ the query names its score field wrongly
game/highscore.cpp @@ EncodeName(!name || name[0] == 0 ? "chicken" : name, encoded); @@ EncodeName(!name || name[0] == 0 ? "nobody" : name, encoded); @@ an empty name is sent as another word
game/highscore.cpp @@ for (int i = 0; name[i] && i < kNameChars; ++i) { @@ for (int i = 0; name[i] && i < kNameChars - 1; ++i) { @@ names are cut after 30 characters

# Sound set
game/sound_set.cpp @@ {&turnSound, "snd\\spin.ogg"}, @@ {&turnSound, "snd\\Swirl.ogg"}, @@ the turn plays the swirl
game/sound_set.cpp @@ ResolveAssetPath(entry.file), 100, false, 1); @@ ResolveAssetPath(entry.file), 90, false, 1); @@ effects loaded at level 90
game/sound_set.cpp @@ ResolveAssetPath(entry.file), 100, false, 1); @@ ResolveAssetPath(entry.file), 100, true, 1); @@ effects loop
game/sound_set.cpp @@ ResolveAssetPath(entry.file), 100, false, 1); @@ ResolveAssetPath(entry.file), 100, false, 2); @@ effects get two voices
game/sound_set.cpp @@ ZAudioSource::SetMasterLevels(musicVolume, sfxVolume); @@ (void)0; @@ the master levels are not set after loading the effects
game/menu.cpp @@ clickSound->Play();<NL>    if (hoveredButton != 2) @@ if (hoveredButton != 2) @@ menu clicks are silent
TABLE
