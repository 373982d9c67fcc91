// SoundManager: the switch is read from the store at every play, so a switch made in any
// scene (or in an earlier launch) holds at once.
#include "game/guidance/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/frame/SettingsKeys.h"

namespace game {
namespace {

// The ring's streak: the engine and game clock of the last ring, and its step. Another engine,
// or a clock that went back, starts the streak afresh.
const eng::Engine* ringEngine = nullptr;
double lastRingTime = -1.0;
int ringStep = 0;

}  // namespace

void SoundManager::Sound(SoundType soundType, float pitch) {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    eng::AudioSystem* audio = eng::AudioSystem::Of(*engine);
    if (!audio || !IsSoundOn()) return;
    audio->Play(static_cast<int>(soundType), pitch);
}

void SoundManager::Ring() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    const double now = engine->GetTime().time;
    const bool streak = ringEngine == engine && now >= lastRingTime && now - lastRingTime <= RingStreakSeconds;
    ringEngine = engine;
    ringStep = streak ? std::min(ringStep + 1, RingMaxStep) : 0;
    lastRingTime = now;
    Sound(SoundType::Ring, RingPitch(ringStep));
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
        if (eng::AudioSystem* audio = eng::AudioSystem::Of(*engine)) audio->StopAll();
}

}  // namespace game
