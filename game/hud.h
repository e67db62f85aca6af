// The play screen's heads-up display and its input section.
#pragma once

// Draws the counters, options panel, hints, praise line, mode panel and tutorial pages; runs the
// timed mode's clock and the tutorial's timing. Called last by the play frame.
void DrawHud();
// The play section of HandleInput that comes first: the three option bars, the master levels on
// every frame and the tutorial button.
void HandleHudInput();
