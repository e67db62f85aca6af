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

// The black ball's own shading. A plain dark sphere would look like an empty socket of the
// board background (a dark disc inside a grey ring), so it gets what makes black glass read as
// a ball: a slate body that darkens towards the rim, a broad sheen on the upper half and a
// crescent of reflected light along the lower edge, and no ring round the outline.
void BlackBall(cairo_t* cr, double c, double r) {
    cairo_pattern_t* body =
        cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, r * 0.05, c, c, r);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.50, 0.53, 0.60);
    cairo_pattern_add_color_stop_rgb(body, 0.45, 0.20, 0.215, 0.26);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.03, 0.035, 0.05);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Crescent of reflected light: the disc less a disc shifted up and to the left.
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, c, c, r - 0.5, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c - r * 0.07, c - r * 0.13, r * 0.95, 0, 2 * M_PI);
    cairo_pattern_t* bounce =
        cairo_pattern_create_linear(c - r * 0.4, c - r * 0.3, c + r * 0.35, c + r);
    cairo_pattern_add_color_stop_rgba(bounce, 0, 0.6, 0.75, 1, 0);
    cairo_pattern_add_color_stop_rgba(bounce, 1, 0.6, 0.75, 1, 0.5);
    cairo_set_source(cr, bounce);
    cairo_fill(cr);
    cairo_pattern_destroy(bounce);
    cairo_restore(cr);
    // Broad sheen over the upper half.
    cairo_save(cr);
    cairo_translate(cr, c - r * 0.1, c - r * 0.42);
    cairo_scale(cr, r * 0.72, r * 0.45);
    cairo_pattern_t* sheen = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.32);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
    // Specular highlight and glint.
    cairo_save(cr);
    cairo_translate(cr, c - r * 0.32, c - r * 0.45);
    cairo_scale(cr, r * 0.42, r * 0.27);
    cairo_pattern_t* specular = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(specular, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(specular, 0.5, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(specular, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, specular);
    cairo_fill(cr);
    cairo_pattern_destroy(specular);
    cairo_restore(cr);
    cairo_arc(cr, c - r * 0.42, c - r * 0.5, r * 0.12, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

Picture Ball(int k) {
    Canvas canvas(40, 40);
    cairo_t* cr = canvas.cr();
    if (k == 7)
        BlackBall(cr, ballCentre, ballRadius);
    else
        GlossySphere(cr, ballCentre, ballCentre, ballRadius, BallColour(k));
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
