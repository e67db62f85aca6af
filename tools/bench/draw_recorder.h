#pragma once
// Records what the engine draws, in the form the SDL_Renderer peer takes: every quad sent
// between glBegin and glEnd with its texture, blending, colour and corners on the window.
//
// The benchmark defines glBegin, glTexCoord2f, glVertex3i and glEnd itself, so the engine's
// calls come here first; each passes its call on to the GL library's own function. Outside a
// recording that is all they do (one extra call each); while recording, glBegin also reads
// the matrices, the viewport, the blending, the colour and the bound texture.

#include <cstdint>
#include <vector>

#include "host/bench_peer.h"

namespace bench {

struct Recording {
    std::vector<std::vector<uint8_t>> texels; // one per picture
    std::vector<host::bench::PeerPicture> pictures;
    std::vector<std::vector<host::bench::PeerDraw>> frames;
    int otherPrimitives = 0; // primitives that are not quads of four corners (not replayed)
    int otherBlends = 0;     // quads with a blend function the peer has no mode for
};

// Recording starts with the next glBegin; each EndRecordedFrame closes a frame.
void StartRecording();
void EndRecordedFrame();
// Ends the recording and reads the texels of every texture it drew from (the bindings are
// left as they were).
Recording StopRecording();

} // namespace bench
