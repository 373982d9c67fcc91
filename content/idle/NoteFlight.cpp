// A paying-effect note's motion: drawn from the scene's seeded random source, so a run repeats.
#include "content/idle/NoteFlight.h"

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"

namespace content {

void NoteFlight::OnObjectSpawn() {
    shown_ = true;
    Launch();
}

void NoteFlight::OnStart() {
    if (!shown_) Launch();
}

void NoteFlight::Launch() {
    eng::Random& random = GetEngine().Random();
    const float side = random.Range(-0.45f, 0.45f);
    velocity_ = eng::Normalize(eng::Vec3(side, 1.0f, random.Range(0.1f, 0.5f))) * speed;
}

void NoteFlight::OnFrame(float dt) {
    eng::SceneObject& self = Owner();
    self.SetPosition(self.Position() + velocity_ * dt);
    velocity_.y -= 9.0f * dt;
    self.SetLocalRotation(self.LocalRotation() * eng::EulerDegrees(0.0f, spin * dt, spin * 0.4f * dt));
}

}  // namespace content
