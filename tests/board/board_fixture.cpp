#include "tests/board/board_fixture.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/platform/platform.h"
#include "game/board.h"
#include "game/entry.h"
#include "game/game_state.h"
#include "game/screens.h"
#include "game/sound_set.h"
#include "host/script.h"
#include "tests/support/silent_wav.h"

namespace fs = std::filesystem;

namespace board_test {

namespace {

ZAudioSource** const kEffects[] = {&clickSound, &overSound, &turnSound, &clearSound,  &swirlSound,
                                   &popSound,   &setSound,  &moveSound, &levelupSound};
ZAudioSource* savedEffects[9] = {};

using test_support::PutLittleEndian;

// Three seconds of 16-bit mono silence: long enough to be seen playing.
std::vector<uint8_t> SilentWav() {
    return test_support::SilentWav(3 * 22050);
}

// The ball picture of these tests: every pixel transparent black except the ball sprites and
// the clear frames and row 0's left arrow. Ball c's pixel in sprite column u reads
// (28c, 4 + 6u, 200); clear frame k reads (250, 20 + 60k, 48); the arrow (200, 100, 50).
std::vector<uint8_t> BallPictureTga() {
    const int size = 512;
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLittleEndian(out, size, 2);
    PutLittleEndian(out, size, 2);
    out.push_back(32);
    out.push_back(0x28); // top-left origin, 8 alpha bits
    std::vector<uint8_t> pixels(size * size * 4, 0);
    auto put = [&](int x, int y, int r, int g, int b) {
        uint8_t* p = &pixels[(y * size + x) * 4];
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
        p[3] = 255;
    };
    for (int c = 1; c <= 8; ++c) {
        const int sx = c < 6 ? 385 : 425;
        const int sy = c < 6 ? 40 * c - 40 : 40 * c - 240;
        for (int v = 0; v < 40; ++v)
            for (int u = 0; u < 40; ++u)
                put(sx + u, sy + v, 28 * c, 4 + 6 * u, 200);
    }
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 40; ++v)
            for (int u = 0; u < 40; ++u)
                put(385 + u, 200 + 40 * k + v, 250, 20 + 60 * k, 48);
    // Row 0's left arrow, (320, 8)-(350, 41), one solid colour.
    for (int v = 8; v < 41; ++v)
        for (int u = 320; u < 350; ++u)
            put(u, v, 200, 100, 50);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The board tests' start: the game's start values, on an empty board of a puzzle game with no
// slide running.
void ResetBoardState() {
    ResetGameState();
    for (auto& column : grid)
        for (int16_t& cell : column)
            cell = CELL_EMPTY;
    gameMode = GameMode::Puzzle;
    slideLeftRow = slideRightRow = -1;
}

} // namespace

void SetGrid(const std::vector<std::string>& rows) {
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            const bool given =
                r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size());
            const char ch = given ? rows[r][c] : '.';
            grid[c][r] = static_cast<int16_t>(ch == '.'   ? CELL_EMPTY
                                              : ch == '*' ? CELL_CLEARING
                                              : ch == 'k' ? BALL_BLACK
                                                          : ch - 'a' + 1);
        }
    }
}

void BoardTest::SetUp() {
    ResetBoardState();
    std::string templ = (fs::temp_directory_path() / "tumbalo-board-XXXXXX").string();
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    folder_ = buffer.data();
    fs::create_directory(folder_ + "/gfx");
    fs::create_directory(folder_ + "/snd");
    WriteBytes(folder_ + "/snd/probe.wav", SilentWav());
    WriteBytes(folder_ + "/gfx/play2.tga", BallPictureTga());

    host::script::Reset();
    host::script::SetHiddenWindows(true);
    host::script::SetForeground([] { return true; });
    host::script::RecordMessageBoxes();
    host::script::SetModuleFileName((folder_ + "/tumbalo").c_str());
    host::script::SetClockMs([this] { return ticking ? ++now : now; });
    host::script::SetPointer(630, 5);
    host::script::SetLeftButton(false);
    ZPlatform::InitClock();
    ZPlatform::RememberProgramFolder();

    for (int i = 0; i < 9; ++i) {
        savedEffects[i] = *kEffects[i];
        ZAudioSource* probe = new ZAudioSource;
        probe->LoadEffect((folder_ + "/snd/probe.wav").c_str(), 100, false, 1);
        *kEffects[i] = probe;
    }
}

void BoardTest::TearDown() {
    for (int i = 0; i < 9; ++i) {
        delete *kEffects[i];
        *kEffects[i] = savedEffects[i];
    }
    if (started_)
        ShutDown();
    started_ = false;
    host::script::Reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    ResetBoardState();
}

void BoardTest::WriteText(const std::string& name, const std::string& text) {
    std::FILE* file = std::fopen((folder_ + "/" + name).c_str(), "w");
    ASSERT_NE(file, nullptr) << name;
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

void BoardTest::WriteLevel(int level, const std::string& text) {
    WriteText("gfx/" + LevelFileName(level), text);
}

void BoardTest::ArmSounds() {
    for (ZAudioSource** effect : kEffects)
        if ((*effect)->buffers[0] != nullptr)
            (*effect)->buffers[0]->Stop();
}

bool BoardTest::Played(const ZAudioSource* effect) {
    uint32_t status = 0;
    if (effect->buffers[0] == nullptr)
        return false;
    effect->buffers[0]->GetStatus(&status);
    return (status & host::kStatusPlaying) != 0;
}

bool BoardTest::StartPlayScreen() {
    // Start-up loads its own effects; the probes stand in for them again afterwards.
    ZAudioSource* probes[9];
    for (int i = 0; i < 9; ++i)
        probes[i] = *kEffects[i];
    // Start-up ends a first frame, which is paced by the clock.
    ticking = true;
    const bool up = StartUp();
    ticking = false;
    if (!up)
        return false;
    started_ = true;
    for (int i = 0; i < 9; ++i) {
        savedEffects[i] = *kEffects[i];
        *kEffects[i] = probes[i];
    }
    // The board stays as SetUp left it; boardReady keeps the play frame from setting up another.
    screenState = ScreenState::Play;
    EnterState();
    boardReady = 1;
    return true;
}

uint32_t ScreenPixel(int x, int y) {
    uint8_t rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
}

} // namespace board_test
