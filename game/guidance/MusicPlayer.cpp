// MusicPlayer: one look a frame at the switch, the half and the loop playing; it asks the audio
// layer for a loop only when that changes, so a frame costs nothing.
#include "game/guidance/MusicPlayer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "game/frame/GManager.h"
#include "game/guidance/SoundManager.h"

namespace game {

void MusicPlayer::OnStart() {
    if (!gManager) gManager = GetEngine().FindFirstObjectOfType<GManager>();
}

SoundType MusicPlayer::Wanted() const {
    const GManager* run = gManager.Get();
    return run && run->isFinished ? SoundType::IdleMusic : SoundType::RunnerMusic;
}

void MusicPlayer::OnFrame(float) {
    eng::Engine& engine = GetEngine();
    eng::AudioSystem* audio = engine.Find<eng::AudioSystem>();
    if (!audio) return;
    // Music playing from the scene before means the player has touched the game already.
    if (!touched_) touched_ = audio->MusicId() >= 0 || engine.Input().pointerDown;
    if (!touched_) return;
    if (!SoundManager::IsSoundOn()) {
        if (audio->MusicId() >= 0) audio->StopMusic();
        return;
    }
    const int wanted = static_cast<int>(Wanted());
    if (audio->MusicId() != wanted) audio->PlayMusic(wanted);
}

}  // namespace game
