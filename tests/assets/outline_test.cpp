// Each button's lit look and its resting look share their outline: the game draws the lit
// look over the resting one at the same place, so row by row the button's shape must begin
// and end in the same columns. The shape is whatever differs from what lies behind it on the
// screen.
#include "tests/assets/asset_reader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The colour behind pixel (x, y) of a piece, as the screen would show it without the piece.
using Ground = std::function<Pixel(int x, int y)>;

struct Look {
    const LoadedPicture* picture;
    int left, top; // the look's top-left pixel in its picture
};

// First and last column of row y (relative) whose colour differs from the ground by more
// than `threshold`; {-1, -1} for a row without any.
std::pair<int, int> Extent(const Look& look, int y, int width, const Ground& ground,
                           int threshold) {
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
        if (ColourDistance(look.picture->At(look.left + x, look.top + y), ground(x, y)) >
            threshold) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

// Compares the outlines over `rows` rows of `width` columns; at least `minRows` rows must
// hold part of the button.
void ExpectSameOutline(const char* name, const Look& rest, const Look& lit, int width, int rows,
                       const Ground& ground, int minRows = 10, int threshold = 60) {
    SCOPED_TRACE(name);
    int shaped = 0;
    for (int y = 0; y < rows; ++y) {
        const auto a = Extent(rest, y, width, ground, threshold);
        const auto b = Extent(lit, y, width, ground, threshold);
        EXPECT_EQ(a.first < 0, b.first < 0) << "row " << y;
        if (a.first < 0 || b.first < 0)
            continue;
        ++shaped;
        EXPECT_LE(std::abs(a.first - b.first), 1) << "row " << y;
        EXPECT_LE(std::abs(a.second - b.second), 1) << "row " << y;
    }
    EXPECT_GE(shaped, minRows);
}

class Outlines : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        back_ = new LoadedPicture(LoadGfx("back.jpg"));
        menu_ = new LoadedPicture(LoadGfx("menu.jpg"));
        select_ = new LoadedPicture(LoadGfx("select.jpg"));
        font_ = new LoadedPicture(LoadGfx("font2.jpg"));
        play_ = new LoadedPicture(LoadGfx("play2.tga"));
    }
    static void TearDownTestSuite() {
        delete back_, delete menu_, delete select_, delete font_, delete play_;
    }
    void SetUp() override {
        ASSERT_TRUE(back_->width && menu_->width && select_->width && font_->width && play_->width);
    }
    // The menu background behind screen (198 + x, screenY + y).
    static Ground MenuGround(int screenY) {
        return [screenY](int x, int y) { return back_->At(198 + x - 30, screenY + y + 10); };
    }
    static LoadedPicture *back_, *menu_, *select_, *font_, *play_;
};

LoadedPicture *Outlines::back_, *Outlines::menu_, *Outlines::select_, *Outlines::font_,
    *Outlines::play_;

TEST_F(Outlines, MenuButtonsLightUpWithinTheirOutline) {
    // Lit looks lie exactly 128 rows below the resting looks inside the menu picture.
    const int restTop[4] = {0, 34, 64, 96};
    for (int b = 0; b < 4; ++b)
        ExpectSameOutline(("menu button " + std::to_string(b + 1)).c_str(), {menu_, 0, restTop[b]},
                          {menu_, 0, restTop[b] + 128}, 256, 32, MenuGround(302 + restTop[b]));
}

TEST_F(Outlines, DifficultyButtonLightsTheSameRowsAtEveryDifficulty) {
    // At average and hard the highlight covers only screen rows 346..361 of the 32-row button
    // (336..367), so the rest keeps its resting look. At easy the highlight is the whole
    // button; it must leave those same rows as they are at rest, or hovering looks different
    // from one difficulty to the next. Easy lit row r is menu picture row 162 + r, its
    // resting row 34 + r.
    for (int r = 0; r < 32; ++r) {
        if (r >= 10 && r < 26)
            continue;
        int differing = 0;
        for (int x = 0; x < 256; ++x)
            differing += ColourDistance(menu_->At(x, 162 + r), menu_->At(x, 34 + r)) > 24;
        EXPECT_LE(differing, 2) << "button row " << r;
    }
}

TEST_F(Outlines, DifficultyPiecesLineUpWithTheMenuButton) {
    // At average (right half) and hard (left half) the indicator is drawn at (198, 345) and
    // the lit look at (198, 346): lit row r lines up with indicator row r + 1.
    for (int half : {256, 0}) {
        ExpectSameOutline(half ? "average" : "hard", {font_, half, 65}, {font_, half, 48}, 256, 16,
                          MenuGround(346));
        // The indicator covers rows 43..60 of the easy button in the menu picture; the
        // rows it replaces continue the same plaque.
        ExpectSameOutline(half ? "average over easy" : "hard over easy", {menu_, 0, 43},
                          {font_, half, 64}, 256, 18, MenuGround(345));
    }
}

TEST_F(Outlines, ModeSelectLabelsLightUpWithinTheirOutline) {
    const Ground black = [](int, int) { return Pixel{0, 0, 0, 255}; };
    // Label row r lines up with highlight row r + 70, + 70, + 71; back button row + 29.
    ExpectSameOutline("mode 1", {select_, 158, 0}, {select_, 158, 70}, 354, 41, black);
    ExpectSameOutline("mode 2", {select_, 158, 111}, {select_, 158, 181}, 354, 40, black);
    ExpectSameOutline("mode 3", {select_, 158, 221}, {select_, 158, 292}, 354, 38, black);
    ExpectSameOutline("back", {select_, 0, 442}, {select_, 0, 471}, 512, 28, black);
}

TEST_F(Outlines, PlayPanelButtonsLightUpWithinTheirOutline) {
    // Resting looks inside L at (14, 329 + 30k); highlight pixel (x, y) lines up with resting
    // pixel (x - 141, y + 7). The ground is the panel around the button: its own first column.
    for (int k = 0; k < 3; ++k) {
        const int restTop = 329 + 30 * k;
        const Ground panel = [restTop](int, int y) { return play_->At(14, restTop + y); };
        ExpectSameOutline(("play button " + std::to_string(k + 1)).c_str(), {play_, 14, restTop},
                          {play_, 155, restTop - 7}, 120, 25, panel);
    }
}

} // namespace
