// The game's sounds, made in code at start-up as its textures are: noise bursts, tones and
// envelopes, a few kilobytes of code instead of audio files in the page. A run that only counts
// its sounds (headless, keeping none) never makes them.
#pragma once

#include "engine/audio/AudioSystem.h"

namespace content {

// Gives every game::SoundType its clip, volume and voice cap.
void DefineSounds(eng::AudioSystem& audio);

}  // namespace content
