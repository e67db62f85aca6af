// menu.jpg: the four menu buttons at rest (rows 0..127) and lit (rows 128..255), each lit
// button exactly 128 rows below its resting look, all painted over the background that lies
// behind them on the screen.
#include "tools/assetgen/art.h"
#include "tools/assetgen/menu_buttons.h"

Picture MakeMenu(const Picture& background) {
    Picture menu(256, 256, {0, 0, 0, 255});
    // The backdrop under both halves, so the rows between the buttons match the screen.
    for (int half = 0; half < 2; ++half)
        CopyRect(background, menuLeft - backScreenX, menuTop - backScreenY, 256, 128, menu, 0,
                 128 * half);
    MakeOpaque(menu, 0, 0, 256, 256);
    const int buttonScreenY[4] = {302, 336, 366, 398};
    for (int lit = 0; lit < 2; ++lit)
        for (int b = 0; b < 4; ++b) {
            const Picture button =
                b == 1 && lit
                    ? RenderDifficultyButtonLit(background, buttonScreenY[b], MenuLabel(b + 1, 1))
                    : RenderMenuButton(background, buttonScreenY[b], MenuLabel(b + 1, 1), lit != 0);
            CopyRect(button, 0, 0, 256, 32, menu, 0, buttonScreenY[b] - menuTop + 128 * lit);
        }
    return menu;
}
