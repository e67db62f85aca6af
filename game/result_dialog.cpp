#include "game/result_dialog.h"

// The dialog lands in a later step; until then a finished game is simply over.
void RunResultDialog() {}
