// The modal result dialog shown when a timed or score game ends with online scores enabled:
// asks the high-score service, lets the player type a name and sends it.
#pragma once

// Runs the dialog to its end; called by EvaluateBoard at the moment the game ends.
void RunResultDialog();
