// Shared by the audio fuzz targets: one source that lives for the whole run, so the sound
// device opens once (on SDL's dummy driver unless the caller chose another), and message
// boxes that are recorded instead of shown.
#pragma once

#include "engine/audio/audio_source.h"

namespace fuzz {

void KeepSoundDeviceOpen();
// Forgets the message boxes recorded so far (they would pile up over a long run).
void ForgetMessageBoxes();

} // namespace fuzz
