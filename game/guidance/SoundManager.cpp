// SoundManager: the switch is read from the store at every play, so a switch made in any
// scene (or in an earlier launch) holds at once.
#include "game/guidance/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "game/frame/SettingsKeys.h"

namespace game {

void SoundManager::Sound(SoundType soundType, float pitch) {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    eng::AudioSystem* audio = engine->Find<eng::AudioSystem>();
    if (!audio || !IsSoundOn()) return;
    audio->Play(static_cast<int>(soundType), pitch);
}

void SoundManager::Ring() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    eng::AudioSystem* audio = engine ? engine->Find<eng::AudioSystem>() : nullptr;
    if (!audio) return;
    // The streak is kept by the audio layer, so every launch and test starts it afresh.
    const int step = audio->NextStreakStep(static_cast<int>(SoundType::Ring), engine->Time().time, RingStreakSeconds);
    Sound(SoundType::Ring, RingPitch(step));
}

float SoundManager::RingPitch(int step) {
    return std::pow(2.0f, static_cast<float>(std::clamp(step, 0, RingMaxStep)) / 12.0f);
}

bool SoundManager::IsSoundOn() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    return !engine || engine->Store().GetInt(SettingsKeys::SoundOn, SettingsKeys::SoundOnDefault) != 0;
}

void SoundManager::SetSoundOn(bool on) {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    engine->Store().SetInt(SettingsKeys::SoundOn, on ? 1 : 0);
    if (!on)
        if (eng::AudioSystem* audio = engine->Find<eng::AudioSystem>()) audio->StopAll();
}

}  // namespace game
