/*
 * Copies the background behind a button, paints the plaque and label on a separate canvas and
 * blends that over the copy. The lit difficulty button starts from the resting render and lays a
 * second canvas on top, so outside the new paint both looks share the same pixels. Callers get an
 * opaque picture.
 */
#include "tools/assetgen/menu_buttons.h"

#include "tools/assetgen/paint.h"

Picture RenderMenuButton(const Picture& background, int screenY, const char* label, bool lit) {
    Picture ground(256, 32);
    // Screen to background coordinates: a button at screenY 302 takes its ground from column 168,
    // row 312.
    CopyRect(background, menuLeft - backScreenX, screenY - backScreenY, 256, 32, ground, 0, 0);
    MakeOpaque(ground, 0, 0, 256, 32);
    Canvas canvas(256, 32);
    cairo_t* cr = canvas.cr();
    // The two top and two bottom rows stay background: they are shared with the buttons
    // above and below.
    Plaque(cr, 10.5, 2.5, 235, 27, 9, Hex(0x243a63), lit);
    LabelCentredShadowed(cr, label, 128, 16.5, 14, true, lit ? palette::gold : palette::text);
    Picture paint = canvas.ToPicture();
    BlendOver(paint, ground, 0, 0);
    return ground;
}

Picture RenderDifficultyButtonLit(const Picture& background, int screenY, const char* label) {
    Picture button = RenderMenuButton(background, screenY, label, false);
    Canvas canvas(256, 32);
    cairo_t* cr = canvas.cr();
    // The lit face stays inside rows 10..25, the rows every difficulty's highlight covers.
    RoundedRect(cr, 14.5, 10.5, 227, 15, 6);
    cairo_pattern_t* face =
        VerticalGradient(10, 26, Scale(Hex(0x243a63), 1.9), Scale(Hex(0x243a63), 1.1));
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    SetColour(cr, palette::accent);
    // Centred on y = 10.5 and 25.5, a one-pixel line fills just rows 10 and 25; a wider one would
    // spill outside the highlight.
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    LabelCentredShadowed(cr, label, 128, 16.5, 14, true, palette::gold);
    BlendOver(canvas.ToPicture(), button, 0, 0);
    return button;
}

// A difficulty other than 2 or 3 reads as easy, and a button outside 1..3 as quit.
const char* MenuLabel(int button, int difficulty) {
    switch (button) {
    case 1:
        return "NEW GAME";
    case 2:
        return difficulty == 3   ? "DIFFICULTY: HARD"
               : difficulty == 2 ? "DIFFICULTY: AVERAGE"
                                 : "DIFFICULTY: EASY";
    case 3:
        return "HIGH SCORES";
    default:
        return "QUIT";
    }
}
