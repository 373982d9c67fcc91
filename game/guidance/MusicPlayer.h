// The level's music: a quiet loop for each half, the runner's until the offer is taken and the
// idle world's after it. It starts with the player's first touch (a page may sound only after
// one) and carries on from scene to scene; the speaker switch stops it and starts it again.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "game/guidance/SoundType.h"

namespace game {

class GManager;

class MusicPlayer : public eng::Cloneable<MusicPlayer> {
public:
    eng::Ref<GManager> gManager;   // tells the halves apart; found when the player starts

    // The loop of the half the level is in.
    SoundType Wanted() const;

protected:
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    bool touched_ = false;   // a touch (here or in an earlier scene) allows the music
};

}  // namespace game
