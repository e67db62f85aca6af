// play2.tga, board pieces: the eight ball sprites, the clear flash frames, the board frame and
// the tutorial marker.
#include "tools/assetgen/art.h"
#include "tools/assetgen/ball_colours.h"
#include "tools/assetgen/play_pieces.h"
#include "tools/assetgen/rng.h"

#include <cmath>

namespace {

// Ball ink stays within sprite columns and rows 2..33: the slide cuts at sprite columns 2 and
// 34, and the corners stay transparent.
constexpr double ballCentre = 18.0, ballRadius = 15.5;

Picture Ball(int k) {
    Canvas canvas(40, 40);
    cairo_t* cr = canvas.cr();
    GlossySphere(cr, ballCentre, ballCentre, ballRadius, BallColour(k));
    if (k == 7) {
        // The black ball: a cool rim light so it still reads as a ball on the dark board.
        cairo_arc(cr, ballCentre, ballCentre, ballRadius - 0.8, 0, 2 * M_PI);
        cairo_pattern_t* rim = cairo_pattern_create_linear(0, 4, 0, 34);
        cairo_pattern_add_color_stop_rgba(rim, 0, 0.75, 0.85, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(rim, 0.5, 0.75, 0.85, 1, 0.12);
        cairo_pattern_add_color_stop_rgba(rim, 1, 0.75, 0.85, 1, 0.45);
        cairo_set_source(cr, rim);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_pattern_destroy(rim);
    }
    return canvas.ToPicture();
}

void Sparkle(cairo_t* cr, double x, double y, double size, double alpha) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, size);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(glow, 0.3, 1, 0.95, 0.7, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.5, 0);
    cairo_move_to(cr, x - size, y);
    cairo_line_to(cr, x - size * 0.18, y - size * 0.18);
    cairo_line_to(cr, x, y - size);
    cairo_line_to(cr, x + size * 0.18, y - size * 0.18);
    cairo_line_to(cr, x + size, y);
    cairo_line_to(cr, x + size * 0.18, y + size * 0.18);
    cairo_line_to(cr, x, y + size);
    cairo_line_to(cr, x - size * 0.18, y + size * 0.18);
    cairo_close_path(cr);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// Clear flash frame 0..2: a bright burst that widens into a ring of sparkles and fades.
Picture ClearFrame(int frame) {
    Canvas canvas(40, 40);
    cairo_t* cr = canvas.cr();
    const double c = ballCentre;
    const double ring[3] = {9, 13.5, 16.5};
    const double strength[3] = {1.0, 0.8, 0.5};
    cairo_pattern_t* core = cairo_pattern_create_radial(c, c, 0, c, c, ring[frame] + 2);
    cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 1, 0.95 * strength[frame] * (frame < 2));
    cairo_pattern_add_color_stop_rgba(core, 0.6, 1, 0.92, 0.6, 0.55 * strength[frame]);
    cairo_pattern_add_color_stop_rgba(core, 0.85, 0.55, 0.85, 1, 0.8 * strength[frame]);
    cairo_pattern_add_color_stop_rgba(core, 1, 0.4, 0.7, 1, 0);
    cairo_arc(cr, c, c, ring[frame] + 2, 0, 2 * M_PI);
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    Rng rng(0xc1ea0 + uint64_t(frame));
    const int count = 5 + 2 * frame;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * (i + rng.Range(0, 0.5)) / count;
        const double r = ring[frame] * rng.Range(0.7, 1.05);
        Sparkle(cr, c + r * std::cos(a), c + r * std::sin(a), 3.5 + 1.5 * (2 - frame),
                strength[frame]);
    }
    Sparkle(cr, c, c, 10 - 2.5 * frame, strength[frame]);
    return canvas.ToPicture();
}

// The board frame: a steel rim around board (166, 87)-(474, 395), its inside transparent.
Picture BoardFrame() {
    Canvas canvas(308, 308);
    cairo_t* cr = canvas.cr();
    RoundedRect(cr, 1.25, 1.25, 305.5, 305.5, 7);
    cairo_pattern_t* steel = cairo_pattern_create_linear(0, 0, 308, 308);
    cairo_pattern_add_color_stop_rgb(steel, 0, 0.78, 0.86, 1.0);
    cairo_pattern_add_color_stop_rgb(steel, 0.5, 0.32, 0.42, 0.62);
    cairo_pattern_add_color_stop_rgb(steel, 1, 0.62, 0.72, 0.92);
    cairo_set_source(cr, steel);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(steel);
    // Corner studs.
    const double at[2] = {4, 304};
    for (double x : at)
        for (double y : at) {
            cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
            SetColour(cr, Hex(0xc8d8ff));
            cairo_fill(cr);
        }
    return canvas.ToPicture();
}

// The tutorial marker: a glowing ring that points nowhere in particular, so it reads right
// beside both arrow columns and over the rotation buttons.
Picture TutorialMarker() {
    Canvas canvas(37, 40);
    cairo_t* cr = canvas.cr();
    const double cx = 18.5, cy = 20;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 8, cx, cy, 18);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.8, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(glow, 0.5, 1, 0.8, 0.2, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.2, 0);
    cairo_arc(cr, cx, cy, 18, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, cx, cy, 12.5, 0, 2 * M_PI);
    SetColour(cr, Hex(0xffd36a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 4.5, 0, 2 * M_PI);
    SetColour(cr, Hex(0xfff3c0));
    cairo_fill(cr);
    return canvas.ToPicture();
}

} // namespace

void PaintBoardPieces(Picture& play) {
    for (int k = 0; k < 8; ++k)
        CopyRect(Ball(k), 0, 0, 40, 40, play, 385 + 40 * (k / 5), 40 * (k % 5));
    for (int frame = 0; frame < 3; ++frame)
        CopyRect(ClearFrame(frame), 0, 0, 40, 40, play, 385, 200 + 40 * frame);
    BlendOver(BoardFrame(), play, 7, 7);
    CopyRect(TutorialMarker(), 0, 0, 37, 40, play, 425, 122);
}
