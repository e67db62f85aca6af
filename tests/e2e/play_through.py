#!/usr/bin/env python3
"""End-to-end play of the real program on an X display of its own, driven from outside with
XTest (xte), seen through its own F12 screenshots and the display's framebuffer, heard through
SDL's disk audio driver.

The run: the splash, the menu, the difficulty cycled through all three, a timed game with a row
slide and a board turn, the options changed, back to the menu, the puzzle mode with levels 1
and 2 solved by replaying the level solver's solutions and level 3 played out of moves (the
game-over state), the tutorial (which holds the input), quit with Escape. Afterwards the mixed
audio must hold the menu music where the menu was entered and the click, slide, turn, clear
and level-up sounds where they were triggered (and no click where the tutorial held a click
back), and the program must have ended with exit code 0.

Other scenarios (--scenario): menus (the menu, mode select and the play screen seen through F12
screenshots with their buttons at rest; mode select's back button, the menu's quit button and
Escape on the play screen end the program with code 0), read_only (the program folder cannot
take the screenshot: F12 fails silently and nothing else changes), no_audio (no sound device:
the game runs silent) and online (online scores on, a high-score service of our own on the
loopback: a score game played to its end by asking the level solver for the next clear each
time the board rests, the result dialog seen, a name typed and sent, the game-over state after
it).

Usage: play_through.py --program build/game/tumbalo --tools <folder of screen_probe,
       sound_probe, level_moves> [--work DIR] [--scenario NAME] [--screens-out DIR]
       [--sanitized]
--screens-out writes the README's pictures: the play scenario the logo, menu, mode select and
play screens, the online scenario the result dialog.
"""
import argparse
import fcntl
import http.server
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

RATE = 44100  # the disk driver's output: 44100 Hz, 16-bit stereo


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


class Display:
    """An Xvfb of our own whose framebuffer is also a file (XWD) we can read at any time."""

    def __init__(self, work):
        self.fbdir = os.path.join(work, "framebuffer")
        os.makedirs(self.fbdir, exist_ok=True)
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-noreset",
             "-nolisten", "tcp", "-fbdir", self.fbdir],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.name = ":" + number
        self.framebuffer = os.path.join(self.fbdir, "Xvfb_screen0")

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Game:
    def __init__(self, args, work, display, audio):
        self.args = args
        self.work = work
        self.display = display
        self.shots = os.path.join(work, "shots")
        os.makedirs(self.shots, exist_ok=True)
        self.folder = os.path.join(work, "program")
        self.mix = os.path.join(work, "mix.raw")
        self.triggers = []  # (what, sound file, seconds into the mix)
        self.proc = None
        self.origin = (0, 0)
        self.env = dict(os.environ, DISPLAY=display.name, TUMBALO_MESSAGE_BOXES="stderr")
        self.env.pop("SDL_AUDIODRIVER", None)
        if audio == "disk":
            self.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.mix)
        elif audio == "none":
            self.env.update(SDL_AUDIODRIVER="no_such_driver")
        else:
            self.env.update(SDL_AUDIODRIVER="dummy")

    # ---- set-up -------------------------------------------------------------------------
    def make_folder(self, online=False):
        """The executable with the build's assets beside it and a windowed prefs, offline
        unless asked for."""
        program = os.path.abspath(self.args.program)
        assets = os.path.dirname(program)
        if os.path.isdir(self.folder):
            os.chmod(self.folder, 0o755)
            shutil.rmtree(self.folder)
        os.makedirs(self.folder)
        shutil.copy2(program, os.path.join(self.folder, "tumbalo"))
        for sub in ("gfx", "snd"):
            os.symlink(os.path.join(assets, sub), os.path.join(self.folder, sub))
        with open(os.path.join(self.folder, "prefs"), "wb") as f:
            f.write(bytes([1, 0, 0, 0, 1 if online else 0, 0, 0, 0, 0, 0]))

    def asset(self, name):
        return os.path.join(self.folder, name)

    def start(self):
        """Starts the program; a later start's output goes after the earlier one's."""
        again = hasattr(self, "stderr")
        if again:
            self.stderr.close()
        self.stderr = open(os.path.join(self.work, "program-stderr.txt"), "a" if again else "w")
        self.proc = subprocess.Popen([os.path.join(self.folder, "tumbalo")], cwd=self.folder,
                                     env=self.env, stdout=self.stderr, stderr=self.stderr)
        deadline = time.time() + 20
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise Failure("the program ended at start-up with code %d" % self.proc.returncode)
            found = self.xdotool("search", "--name", "^TUMBALO", check=False)
            if found:
                self.window = found.split()[0]
                geometry = self.xdotool("getwindowgeometry", "--shell", self.window)
                values = dict(line.split("=", 1) for line in geometry.split())
                self.origin = (int(values["X"]), int(values["Y"]))
                log("window %s at %s" % (self.window, self.origin))
                return
            time.sleep(0.1)
        raise Failure("no game window")

    # ---- input --------------------------------------------------------------------------
    def xdotool(self, *words, check=True):
        result = subprocess.run(["xdotool", *words], env=self.env, capture_output=True,
                                text=True)
        if check and result.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(words), result.stderr.strip()))
        return result.stdout.strip()

    def xte(self, *commands):
        subprocess.run(["xte", *commands], env=self.env, check=True)

    def move(self, x, y):
        self.xte("mousemove %d %d" % (self.origin[0] + x, self.origin[1] + y))
        time.sleep(0.08)

    def click(self, x, y, hold=0.12, what=None, sound=None):
        self.move(x, y)
        if sound:
            self.trigger(what or sound, sound)
        self.xte("mousedown 1")
        time.sleep(hold)
        self.xte("mouseup 1")
        time.sleep(0.1)

    def press(self, key, hold=0.12):
        """A key held long enough for a frame's polling to see it."""
        self.xte("keydown " + key)
        time.sleep(hold)
        self.xte("keyup " + key)
        time.sleep(0.1)

    def trigger(self, what, sound):
        """Notes where in the mix a sound is due: the mix file's length now."""
        if os.path.exists(self.mix):
            self.triggers.append((what, sound, os.path.getsize(self.mix) / (4.0 * RATE)))

    def rest_pointer(self):
        """Over the background, where no button is and no hint shows."""
        self.move(636, 476)

    # ---- seeing -------------------------------------------------------------------------
    def screenshot(self, name):
        """Holds F12 until the game has written screenshot.jpg; returns a copy of it."""
        path = os.path.join(self.folder, "screenshot.jpg")
        if os.path.exists(path):
            os.remove(path)
        self.xte("keydown F12")
        # Only the main loop reads F12: the first picture waits for the start and the splash.
        deadline = time.time() + 10 * self.args.slowness
        while not os.path.exists(path) and time.time() < deadline:
            time.sleep(0.05)
        time.sleep(0.05)
        self.xte("keyup F12")
        time.sleep(0.3)  # the frames while the key was held have all been written
        if not os.path.exists(path):
            raise Failure("F12 wrote no screenshot (%s)" % name)
        copy = os.path.join(self.shots, name + ".jpg")
        shutil.copy(path, copy)
        return copy

    def framebuffer(self, name):
        copy = os.path.join(self.shots, name + ".xwd")
        shutil.copy(self.display.framebuffer, copy)
        return copy

    def probe(self, *words):
        result = subprocess.run([os.path.join(self.args.tools, "screen_probe"), *words],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure("screen_probe %s: %s" % (" ".join(words), result.stderr.strip()))
        return float(result.stdout.split()[0])

    def region_diff(self, shot, asset, sx, sy, w, h, dx, dy):
        """Mean difference (0..255) between the shot at (dx, dy) and the asset's piece."""
        return self.probe("region", shot, self.asset(asset), *map(str, (sx, sy, w, h, dx, dy)))

    def change(self, shot_a, shot_b, x, y, w, h):
        return self.probe("change", shot_a, shot_b, *map(str, (x, y, w, h)))

    def expect(self, what, take, test, seconds=10):
        """Takes pictures until test(picture) holds; returns the picture."""
        deadline = time.time() + seconds * self.args.slowness
        attempt = 0
        while True:
            attempt += 1
            shot = take("%s-%d" % (what, attempt))
            ok, detail = test(shot)
            if ok:
                log("seen: %s (%s)" % (what, detail))
                return shot
            if time.time() > deadline:
                raise Failure("%s not seen: %s (last picture %s)" % (what, detail, shot))
            if self.proc.poll() is not None:
                raise Failure("the program ended (code %d) while waiting for %s"
                              % (self.proc.returncode, what))
            time.sleep(0.25)

    def expect_pieces(self, what, pieces, seconds=10, take=None, limit=None):
        """Every piece (asset, sx, sy, w, h, dx, dy) shows where it belongs."""
        limit = limit or PIECE_LIMIT

        def test(shot):
            diffs = [self.region_diff(shot, *piece) for piece in pieces]
            return all(d < limit for d in diffs), "differences %s" % ", ".join(
                "%.1f" % d for d in diffs)
        return self.expect(what, take or self.screenshot, test, seconds)

    def expect_change(self, what, before, box, seconds=5, take=None):
        def test(shot):
            d = self.change(before, shot, *box)
            return d > CHANGE_LIMIT, "change %.1f" % d
        return self.expect(what, take or self.screenshot, test, seconds)

    def wait_exit(self, seconds=30):
        try:
            return self.proc.wait(seconds * self.args.slowness)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def expect_clean_exit(self):
        code = self.wait_exit()
        if code != 0:
            raise Failure("the program ended with code %d" % code)
        log("the program ended with code 0")

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


# A piece drawn unscaled differs from its asset only by the two JPEG encodings.
PIECE_LIMIT = 14.0
# Read from the framebuffer, a piece drawn unscaled and opaque differs only by rounding.
FRAMEBUFFER_LIMIT = 2.0
# A region that changed on purpose differs by far more than the encodings do.
CHANGE_LIMIT = 6.0

# Screen pieces that tell the screens apart (asset, source x, y, w, h, screen x, y).
LOGO = [("gfx/logo.jpg", 40, 40, 560, 400, 40, 40)]
MENU = [("gfx/back.jpg", 0, 80, 150, 200, 30, 70), ("gfx/menu.jpg", 0, 0, 256, 34, 198, 302)]
SELECT = [("gfx/select.jpg", 0, 0, 158, 111, 20, 65), ("gfx/select.jpg", 0, 221, 158, 109, 20, 305)]
TIMED_PANEL = [("gfx/font2.jpg", 1, 87, 150, 60, 0, 0)]
PUZZLE_PANEL = [("gfx/font2.jpg", 303, 87, 150, 60, 0, 0)]
SCORE_PANEL = [("gfx/font2.jpg", 152, 87, 150, 60, 0, 0)]
# The result dialog's panel (its left end, where it is opaque), and the name field of its
# high-score variant.
DIALOG = [("gfx/play2.tga", 358, 405, 28, 45, 212, 202)]
NAME_FIELD = [("gfx/play2.tga", 287, 478, 60, 26, 300, 252)]
# The panel lets a little of the board through.
DIALOG_LIMIT = 6.0
AVERAGE = [("gfx/font2.jpg", 256, 64, 256, 18, 198, 345)]
HARD = [("gfx/font2.jpg", 0, 64, 256, 18, 198, 345)]
EASY = [("gfx/menu.jpg", 0, 43, 256, 18, 198, 345)]
SPEED_5 = [("gfx/font2.jpg", 205, 20, 95, 18, 25, 250)]

BOARD = (200, 85, 360, 310)
COUNTER = (300, 27, 190, 22)
PANEL_NUMBER = (58, 70, 34, 24)  # the mode panel's number: the puzzle level


def row_y(row):
    return 87 + 34 * row + 16


MOVE_AT = {"clockwise": (578, 53), "counterclockwise": (213, 53)}


def move_point(move):
    words = move.split()
    if words[0] in MOVE_AT:
        return MOVE_AT[words[0]]
    return (206 if words[0] == "left" else 576), row_y(int(words[1]))


def menu_to_mode(game, button_y):
    game.click(326, 318, what="menu start click", sound="snd/click.ogg")
    game.expect_pieces("mode select", SELECT)
    game.click(397, button_y, what="mode click", sound="snd/click.ogg")


def play_moves(game, moves, what):
    """Clicks each move and lets the board settle; returns where the last click lies in the mix."""
    last = None
    for move in moves:
        x, y = move_point(move)
        sound = "snd/spin.ogg" if move in MOVE_AT else "snd/Move.wav"
        game.click(x, y, what="%s: %s" % (what, move), sound=sound)
        last = game.triggers[-1][2] if game.triggers else None
        game.rest_pointer()
        time.sleep((3.0 if move in MOVE_AT else 1.6) * game.args.slowness)
        # A loaded machine may take longer: the next move is refused while the board moves.
        wait_rest(game, "%s: %s" % (what, move), lambda: False)
    return last


def solution(game, level, most):
    result = subprocess.run([os.path.join(game.args.tools, "level_moves"),
                             game.asset("gfx/level%02d.dat" % level), str(most)],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure("no solution of level %d: %s" % (level, result.stderr.strip()))
    return result.stdout.strip().splitlines()


def full_play(game):
    shots = {}
    game.start()
    # The framebuffer holds the very pixels: the splash at full strength matches the logo but
    # for rounding, which no frame of its fades does.
    shots["logo"] = game.expect_pieces("logo splash", LOGO, 15, take=game.framebuffer,
                                       limit=FRAMEBUFFER_LIMIT)
    game.rest_pointer()
    shots["menu"] = game.expect_pieces("menu", MENU, 15)
    game.trigger("menu music", "snd/Main.ogg")

    # The difficulty, round the three values: average, hard, easy.
    for name, pieces, y in (("average", AVERAGE, 352), ("hard", HARD, 354), ("easy", EASY, 354)):
        game.click(326, y, what="difficulty click", sound="snd/click.ogg")
        game.rest_pointer()
        game.expect_pieces("difficulty " + name, pieces)

    # A timed game: a row slide and a quarter turn.
    menu_to_mode(game, 85)
    game.rest_pointer()
    shots["select"] = os.path.join(game.shots, "mode select-1.jpg")
    game.expect_pieces("timed play screen", TIMED_PANEL, 15)
    # A new board can start with lines: the slide is refused until they have cleared and fallen.
    wait_rest(game, "the new board", lambda: False)
    before = game.screenshot("before slide")
    game.click(*move_point("right 4"), what="slide", sound="snd/Move.wav")
    game.rest_pointer()
    game.expect_change("row 4 slid", before, (226, row_y(4) - 16, 330, 33))
    # A turn waits for the slide and what it set off to end.
    time.sleep(1.0 * game.args.slowness)
    wait_rest(game, "the slide", lambda: False)
    settled = game.screenshot("after slide")
    shots["play"] = settled
    game.click(*MOVE_AT["clockwise"], what="turn", sound="snd/spin.ogg")
    game.rest_pointer()
    game.expect_change("board turning", settled, BOARD)
    time.sleep(3.0 * game.args.slowness)

    # The options: effects 90 (one bar glyph more), music 20 (six fewer), speed 5.
    options_before = game.screenshot("before options")
    game.click(115, 158, hold=0.3)
    game.click(45, 208, hold=0.3)
    game.click(115, 258, hold=0.3)
    game.rest_pointer()
    game.expect_pieces("game speed 5", SPEED_5)
    after = game.screenshot("after options")
    for what, box in (("effects bar grew", (115, 150, 10, 16)),
                      ("music bar shrank", (56, 200, 60, 16))):
        d = game.change(options_before, after, *box)
        if d <= CHANGE_LIMIT:
            raise Failure("the %s: no (change %.1f)" % (what, d))
        log("seen: %s (change %.1f)" % (what, d))

    # Back to the menu, then the puzzle mode.
    game.click(72, 387, what="quit to menu click", sound="snd/click.ogg")
    game.rest_pointer()
    game.expect_pieces("menu again", MENU, 15)
    menu_to_mode(game, 324)
    game.rest_pointer()
    level_start = game.expect_pieces("puzzle level 1", PUZZLE_PANEL, 15)
    time.sleep(0.5)
    for level in (1, 2):
        level_start = game.screenshot("level %d" % level)
        moves = solution(game, level, level)
        log("level %d: %s" % (level, ", ".join(moves)))
        last = play_moves(game, moves, "level %d" % level)
        # The level-up sound comes with the clear that empties the board, after the last move.
        if last is not None:
            game.triggers.append(("level %d cleared" % level, "snd/Levelup.ogg", last))
        game.expect_change("level %d done, level %d set up" % (level, level + 1), level_start,
                           PANEL_NUMBER)

    # Level 3 played out of its three moves: the game-over state.
    time.sleep(0.5)
    counter_before = game.screenshot("level 3")
    play_moves(game, ["left 0", "right 0", "left 0"], "level 3")
    game.expect_change("game over", counter_before, COUNTER, 8)

    # The tutorial, over the finished level: while it runs the input does nothing, but
    # Escape (seen by the main loop) still ends the program.
    before = game.screenshot("before tutorial")
    game.click(72, 327, what="tutorial click", sound="snd/click.ogg")
    # The tutorial's sound plays once the button is up again, 0.12 s after the press.
    game.triggers.append(("tutorial started", "snd/Clear.ogg", game.triggers[-1][2] + 0.12))
    game.rest_pointer()
    game.expect_change("tutorial arrows", before, (155, 225, 37, 40), 8)
    game.click(72, 387)  # quit to menu: the tutorial holds the input, nothing happens
    time.sleep(1.0)
    if game.proc.poll() is not None:
        raise Failure("the program ended during the tutorial")
    game.expect_pieces("still the play screen", PUZZLE_PANEL, 3)
    game.press("Escape", 0.3)
    game.expect_clean_exit()
    return shots


def check_audio(game):
    if not os.path.exists(game.mix):
        raise Failure("no mixed audio was written")
    length = os.path.getsize(game.mix) / (4.0 * RATE)
    log("mixed audio: %.1f s" % length)
    failures = []

    def peak(sound, start, end, template=0.12, offset="loudest", compare="emphasised"):
        result = subprocess.run([os.path.join(game.args.tools, "sound_probe"), game.mix,
                                 game.asset(sound), "%.3f" % start, "%.3f" % end,
                                 str(template), str(offset), compare],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure("sound_probe: " + result.stderr.strip())
        words = result.stdout.split()
        return float(words[1]), float(words[3])

    slow = game.args.slowness
    for what, sound, at in game.triggers:
        if sound == "snd/Main.ogg":
            # The track starts when the menu is entered, a little before the menu was seen
            # (the splash before it is silent).
            r, where = peak(sound, max(0.0, at - 1.5 * slow), at + 0.3, 0.5, "0.2", "plain")
        elif sound == "snd/Levelup.ogg":
            # It comes with the clear that empties the board, after the last move settles.
            r, where = peak(sound, at, at + 4.0 * slow)
        else:
            # An effect starts within a few mixer blocks of the press.
            r, where = peak(sound, at - 0.05, at + 0.4 * slow)
        log("%s (%s) due at %.2f s: peak %.2f, starting at %.2f s" % (what, sound, at, r, where))
        if r < SOUND_LIMIT:
            failures.append("%s (%s) not heard at %.2f s (peak %.2f)" % (what, sound, at, r))
    # The probe itself, and the tutorial's hold on the input: the quit-to-menu button was
    # clicked while the tutorial ran, and no click may be heard there.
    quiet = [at for what, _, at in game.triggers if what == "tutorial click"]
    if quiet:
        r, where = peak("snd/click.ogg", quiet[0] + 0.6, length - 0.2)
        log("control: click while nothing was clicked: peak %.2f at %.2f s" % (r, where))
        if r >= SOUND_LIMIT:
            failures.append("the click is found where none was made (peak %.2f)" % r)
    if failures:
        raise Failure("; ".join(failures))


# An effect or track mixed over other sound still correlates far above what unrelated sound
# gives (about 0.2 at most for these assets, against 0.45 to 0.9 where the sound plays).
SOUND_LIMIT = 0.35


# Larger pieces, held to a closer match in F12 screenshots: the menu picture with its buttons at
# rest (and the easy difficulty), the label of mode 1 on mode select, and the play screen's lower
# left panel with buttons 1 to 3 at rest (only its top 165 rows are on the screen).
MENU_AT_REST = [("gfx/menu.jpg", 0, 0, 256, 128, 198, 302)]
MODE_1_LABEL = [("gfx/select.jpg", 158, 0, 354, 41, 220, 65)]
PLAY_BUTTONS_AT_REST = [("gfx/play2.tga", 2, 324, 150, 165, 0, 310)]
LARGE_PIECE_LIMIT = 10.0


def round_trip(game, after, menu, select, take=None, limit=None):
    """From the menu to mode select and back with its back button, then the menu's quit button:
    the program ends with code 0."""
    game.click(326, 318)
    game.rest_pointer()
    game.expect_pieces("mode select" + after, select, 15, take=take, limit=limit)
    game.click(326, 450)
    game.rest_pointer()
    game.expect_pieces("menu" + after, menu, 15, take=take, limit=limit)
    game.click(326, 414)
    game.expect_clean_exit()


def menus(game):
    """The screens seen through the game's own F12 screenshots, each with its buttons at rest.
    First run: the menu, mode select, its back button, the menu's quit button. Second run: the
    timed play screen, left with Escape. Both end with code 0."""
    game.make_folder()
    game.start()
    game.rest_pointer()
    game.expect_pieces("menu", MENU_AT_REST, 15, limit=LARGE_PIECE_LIMIT)
    round_trip(game, " (buttons at rest)", MENU_AT_REST, MODE_1_LABEL, limit=LARGE_PIECE_LIMIT)
    game.start()
    game.rest_pointer()
    game.expect_pieces("menu, second run", MENU_AT_REST, 15, limit=LARGE_PIECE_LIMIT)
    menu_to_mode(game, 85)
    game.rest_pointer()
    game.expect_pieces("timed play screen (buttons at rest)", PLAY_BUTTONS_AT_REST, 15,
                       limit=LARGE_PIECE_LIMIT)
    game.press("Escape", 0.3)
    game.expect_clean_exit()


def read_only(game):
    """No screenshot can be written: F12 does nothing visible, the game goes on as usual."""
    game.make_folder()
    if os.geteuid() == 0:
        # Permissions do not stop root: a folder in the file's place makes the write fail.
        os.mkdir(os.path.join(game.folder, "screenshot.jpg"))
    os.chmod(game.folder, 0o555)
    try:
        before = sorted(os.listdir(game.folder))
        game.start()
        game.rest_pointer()
        game.expect_pieces("menu", MENU, 15, take=game.framebuffer)
        game.xte("keydown F12")
        time.sleep(1.0)
        game.xte("keyup F12")
        if game.proc.poll() is not None:
            raise Failure("the program ended when F12 was held")
        if sorted(os.listdir(game.folder)) != before:
            raise Failure("the folder changed: %s" % sorted(os.listdir(game.folder)))
        round_trip(game, " after F12", MENU, SELECT, take=game.framebuffer)
    finally:
        os.chmod(game.folder, 0o755)


def no_audio(game):
    """No sound device: every screen still works and the program ends cleanly."""
    game.make_folder()
    game.start()
    game.rest_pointer()
    game.expect_pieces("menu", MENU, 15)
    menu_to_mode(game, 85)
    game.rest_pointer()
    game.expect_pieces("timed play screen", TIMED_PANEL, 15)
    game.click(72, 387)
    game.rest_pointer()
    game.expect_pieces("menu again", MENU, 15)
    game.click(326, 414)
    game.expect_clean_exit()


class ScoreService:
    """The high-score service on the loopback: every query is a high score; requests are kept."""

    def __init__(self):
        requests = self.requests = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                requests.append(self.path)
                body = b"yes" if "ishighscore.php" in self.path else b"ok"
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def wait_request(self, part, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            for path in self.requests:
                if part in path:
                    return path
            time.sleep(0.1)
        raise Failure("the service got no %s request (it got %s)" % (part, self.requests))

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def network_up():
    """The game's own test: some interface other than the loopback is up and running."""
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        for _, name in socket.if_nameindex():
            request = struct.pack("16sH14x", name.encode()[:15], 0)
            try:
                flags = struct.unpack("16sH14x", fcntl.ioctl(probe, SIOCGIFFLAGS, request))[1]
            except OSError:
                continue
            if flags & IFF_UP and flags & IFF_RUNNING and not flags & IFF_LOOPBACK:
                return True
        return False
    finally:
        probe.close()


SIOCGIFFLAGS = 0x8913
IFF_UP, IFF_LOOPBACK, IFF_RUNNING = 0x1, 0x8, 0x40


def read_board(game, name):
    """The board as the framebuffer shows it: 81 letters, '?' where something moves."""
    shot = game.framebuffer(name)
    result = subprocess.run([os.path.join(game.args.tools, "screen_probe"), "board", shot,
                             game.asset("gfx/play2.tga")], capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure("screen_probe board: " + result.stderr.strip())
    return result.stdout.split()[1]


def at_rest(board):
    """Every cell read, and no ball over an empty cell (it would be falling)."""
    if "?" in board:
        return False
    for row in range(8):
        for column in range(9):
            if board[9 * row + column] != "." and board[9 * (row + 1) + column] == ".":
                return False
    return True


def wait_rest(game, what, ended, seconds=20):
    """The board once it has stood still over three readings, or None once ended() holds:
    the result dialog has come up over it."""
    deadline = time.time() + seconds * game.args.slowness
    readings = []
    while time.time() < deadline:
        if game.proc.poll() is not None:
            raise Failure("the program ended (code %d) during %s" % (game.proc.returncode, what))
        if ended():
            return None
        board = read_board(game, "board")
        readings = (readings + [board])[-3:]
        if len(readings) == 3 and len(set(readings)) == 1 and at_rest(board):
            return board
        time.sleep(0.12)
    raise Failure("the board did not come to rest after %s (last %s)" % (what, readings))


def next_clear(game, board, turns):
    """The level solver's moves to the next clear: a list, ["done"], or None for none found."""
    for most, mode in ((4, "slides"), (5, "turns" if turns else "slides")):
        result = subprocess.run([os.path.join(game.args.tools, "level_moves"), "--next-clear",
                                 board, str(most), mode], capture_output=True, text=True)
        if result.returncode == 0:
            return result.stdout.split("\n")[:-1]
        if result.returncode != 1:
            raise Failure("level_moves --next-clear: " + result.stderr.strip())
    return None


def play_to_end(game, ended, most_moves=400):
    """Moves until the result dialog comes up. A turn costs score and is refused below ten
    points: when one does nothing, slides alone are planned until a line has cleared."""
    turns = True
    moves = 0
    board = wait_rest(game, "the start", ended)
    while board is not None:
        plan = next_clear(game, board, turns)
        if plan == ["done"]:
            log("no colour has three balls left after %d moves: %s" % (moves, board))
            return
        if plan is None:
            # Nothing clears within reach: a slide of any filled row changes the board.
            row = next(r for r in range(9) if board[9 * r:9 * r + 9] != "." * 9)
            plan = ["left %d" % row]
        for move in plan:
            moves += 1
            if moves > most_moves:
                raise Failure("the game did not end within %d moves" % most_moves)
            game.click(*move_point(move), hold=0.08)
            game.rest_pointer()  # off the board, where the dialog's picture of it is taken
            before, board = board, wait_rest(game, move, ended)
            if board is None:
                break
            if move in MOVE_AT and board == before:
                log("a turn was refused (too few points): slides only until a line clears")
                turns = False
                break
        else:
            turns = True
    log("the result dialog came up after %d moves" % moves)


def type_name(game, name):
    for ch in name:
        game.press("space" if ch == " " else ch.lower())


def offline_dialog(game, service):
    """Without a network the game's connection test fails: it asks nothing and shows the
    variant without a name field, which a click ends. Returns the dialog's picture."""
    game.expect_pieces("result dialog", DIALOG, 10, take=game.framebuffer, limit=DIALOG_LIMIT)
    shot = game.framebuffer("result dialog")
    if service.requests:
        raise Failure("the service was asked while offline: %s" % service.requests)
    game.click(320, 300)
    return shot


def high_score_dialog(game, service):
    """The query is a high score: a name typed and sent with Return, with the score that was
    asked about. Returns the dialog's picture with the name in it."""
    query = service.wait_request("ishighscore.php", 10 * game.args.slowness)
    log("query: %s" % query)
    game.expect_pieces("result dialog", DIALOG + NAME_FIELD, 10, take=game.framebuffer,
                       limit=DIALOG_LIMIT)
    empty = game.framebuffer("name field empty")
    type_name(game, "TUMBALO FAN")
    # The dialog's loop takes no F12: its pictures come from the framebuffer.
    shot = game.expect_change("name typed", empty, (240, 252, 300, 26), take=game.framebuffer)
    game.press("Return")
    submit = service.wait_request("scoresubmitter.php", 10 * game.args.slowness)
    log("submission: %s" % submit)
    fields = urllib.parse.parse_qs(urllib.parse.urlsplit(submit).query)
    asked = urllib.parse.parse_qs(urllib.parse.urlsplit(query).query)
    expected = {"name": ["TUMBALO FAN"], "score": asked["submtdscore"], "computer": ["M"],
                "gamename": ["tseasy"]}
    if fields != expected or asked["gamename"] != ["tseasy"]:
        raise Failure("the submission %s does not match the query %s" % (fields, asked))
    return shot


def online(game):
    """A score game played to its end with online scores on: the result dialog asks the
    service, takes a name and sends it; then the game is over."""
    service = ScoreService()
    game.env.update(TUMBALO_HIGHSCORE_BASE=service.base, NO_PROXY="127.0.0.1",
                    no_proxy="127.0.0.1")
    try:
        game.make_folder(online=True)
        game.start()
        game.rest_pointer()
        game.expect_pieces("menu", MENU, 15, take=game.framebuffer, limit=FRAMEBUFFER_LIMIT)
        menu_to_mode(game, 205)
        game.rest_pointer()
        game.expect_pieces("score play screen", SCORE_PANEL, 15, take=game.framebuffer,
                           limit=FRAMEBUFFER_LIMIT)
        game.click(115, 258, hold=0.3)  # game speed 5: the shortest animations
        game.rest_pointer()
        started = time.time()
        if network_up():
            play_to_end(game, lambda: any("ishighscore" in p for p in service.requests))
            shot = high_score_dialog(game, service)
        else:
            play_to_end(game, lambda: game.region_diff(game.framebuffer("dialog?"), *DIALOG[0])
                        < DIALOG_LIMIT)
            shot = offline_dialog(game, service)
        log("played in %.0f s" % (time.time() - started))
        game.expect_change("game over", shot, COUNTER, 8, take=game.framebuffer)
        game.press("Escape", 0.3)
        game.expect_clean_exit()
    finally:
        service.close()
    return {"result": shot}


def save_screens(game, shots, out):
    os.makedirs(out, exist_ok=True)
    for name, shot in shots.items():
        target = os.path.join(out, name + ".png")
        game.probe("thumb", shot, target, "320", "240")
        log("wrote %s" % target)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--tools", required=True)
    parser.add_argument("--work")
    parser.add_argument("--scenario", default="play",
                        choices=["play", "menus", "read_only", "no_audio", "online"])
    parser.add_argument("--screens-out")
    parser.add_argument("--sanitized", action="store_true",
                        help="a sanitizer build: allow more time")
    args = parser.parse_args()
    args.slowness = 1.5 if args.sanitized else 1.0
    work = args.work or tempfile.mkdtemp(prefix="e2e-")
    if os.path.isdir(work):
        for entry in ("shots", "mix.raw"):
            path = os.path.join(work, entry)
            if os.path.isdir(path):
                shutil.rmtree(path)
            elif os.path.exists(path):
                os.remove(path)
    os.makedirs(work, exist_ok=True)
    display = Display(work)
    audio = {"play": "disk", "menus": "dummy", "read_only": "dummy", "no_audio": "none",
             "online": "dummy"}[args.scenario]
    game = Game(args, work, display, audio)
    try:
        if args.scenario == "play":
            game.make_folder()
            shots = full_play(game)
            check_audio(game)
            if args.screens_out:
                save_screens(game, shots, args.screens_out)
        elif args.scenario == "menus":
            menus(game)
        elif args.scenario == "read_only":
            read_only(game)
        elif args.scenario == "online":
            shots = online(game)
            if args.screens_out:
                save_screens(game, shots, args.screens_out)
        else:
            no_audio(game)
    except Failure as failure:
        log("FAIL: %s" % failure)
        log("pictures and output in %s" % work)
        game.kill()
        return 1
    finally:
        game.kill()
        display.close()
        if hasattr(game, "stderr"):
            game.stderr.close()
            with open(game.stderr.name) as f:
                text = f.read()
            if text:
                sys.stdout.write("---- program output\n" + text[-6000:])
    log("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
