// A finished room's celebration, made in code: confetti over the room and the idle camera
// taking in the whole room, for as long as its object is shown (the room manager shows it at
// the last purchase); and the small burst where each bought piece appears.
#pragma once

#include "engine/frame/Engine.h"
#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class ParticleEffect;
}

namespace game {
class GManager;
}

namespace content {

class IdleCameraFollow;

class RoomCelebrationView : public eng::Cloneable<RoomCelebrationView> {
public:
    static constexpr int ConfettiColours = 3;

    eng::Ref<IdleCameraFollow> follow;          // the idle camera, turned to the room while shown
    eng::Ref<eng::SceneObject> focus;           // the room's middle
    float pullBack = 1.35f;                     // the camera's offset grows by this while it looks
    eng::Ref<eng::ParticleEffect> confetti[ConfettiColours];

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Ref<eng::SceneObject> followed_;       // what the camera followed before
    eng::Vec3 offset_{0.0f};
    bool turned_ = false;
};

// Gives each room manager of the scene its burst and its celebration.
void BuildRoomCelebrations(eng::Engine& engine, game::GManager& gm);

}  // namespace content
