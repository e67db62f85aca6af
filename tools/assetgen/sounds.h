// The nine effects and the three music tracks, synthesised.
#pragma once

#include "tools/assetgen/synth.h"

Sound MakeClick();   // a click on a button
Sound MakeOver();    // the hover blip
Sound MakeSpin();    // the whoosh of a quarter turn
Sound MakeClear();   // the sparkle of a cleared line
Sound MakeSwirl();   // the restart swirl
Sound MakeLevelUp(); // the level-up jingle
Sound MakePop();     // a new ball dropping in
Sound MakeSet();     // the soft landing of a gravity pass
Sound MakeMove();    // a row slide

enum class TrackKind { menu, select, play };
// A stereo track that loops: its last frame leads into its first without a step.
Sound MakeTrack(TrackKind kind);
