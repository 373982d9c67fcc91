// The two music loops, one for each half of a level, made in code like the sounds: a bright
// runner groove and a calm idle tune, each a few bars long that join end to start.
#pragma once

#include "engine/audio/SoundClip.h"

namespace content {

eng::SoundClip RunnerMusicLoop();
eng::SoundClip IdleMusicLoop();

}  // namespace content
