// The game's way to its sound: plays one of its sounds through the engine's audio layer,
// honours the player's sound switch (kept in the settings store), and raises the cash ring
// note by note through a combo. Not a scene component: every scene sounds the same, with or
// without the boot scene's kept objects.
#pragma once

#include "game/guidance/SoundType.h"

namespace game {

class SoundManager {
public:
    // A ring within this many seconds of the last one is one step higher (the blade's combo window).
    static constexpr float RingStreakSeconds = 0.6f;
    // Each step is a semitone, up to an octave.
    static constexpr int RingMaxStep = 12;

    // Plays soundType at pitch (1 = as made). Does nothing while the switch is off, or when no
    // audio layer runs (a bare test engine).
    static void Sound(SoundType soundType, float pitch = 1.0f);
    // The cash ring, one step above the last when it follows within RingStreakSeconds.
    static void Ring();
    // The pitch the ring of combo step (0 = the first note) plays at.
    static float RingPitch(int step);

    // The player's switch; on unless the store says otherwise. Turning it off stops what plays.
    static bool IsSoundOn();
    static void SetSoundOn(bool on);
};

}  // namespace game
