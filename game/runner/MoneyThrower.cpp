// MoneyThrower: one burst of money copies whenever more than 3 s have passed since the last.
#include "game/runner/MoneyThrower.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"

namespace game {

void MoneyThrower::OnStart() {
    if (money) return;
    eng::Log::Line("MoneyThrower on %s: no money template; it throws nothing", Owner().Path().c_str());
    SetEnabled(false);
}

void MoneyThrower::OnFrame(float) {
    eng::Engine& engine = GetEngine();
    const double now = engine.Time().time;
    const eng::SceneObject* original = money.Get();
    // With lastThrowTime at its default of 0, the first burst waits until engine time passes 3 s.
    // The null test also covers a template that goes empty after OnStart.
    if (!original || now - static_cast<double>(lastThrowTime) <= BurstInterval) return;
    eng::Random& random = engine.Random();
    const eng::Vec3 from = Owner().Position();
    for (int i = 0; i < BurstCount; ++i) {
        const eng::Quat turn = random.Range(0, 2) == 1 ? eng::EulerDegrees(0.0f, 90.0f, 0.0f) : eng::IdentityQuat();
        eng::SceneObject& copy = engine.Instantiate(*original, from, turn);
        // Forward is toward smaller z: a thrower at z 20 lands its copies between z 8 and 11, at a
        // fixed world height whatever its own.
        const eng::Vec3 to(from.x + random.Range(-SpreadX, SpreadX), LandingY, from.z - random.Range(MinReach, MaxReach));
        engine.Tweens().Jump(copy, to, JumpHeight, 1, JumpSeconds);
    }
    // Counted from the actual throw, so late frames never cause catch-up bursts: one thrown at 3.2
    // s puts the next after 6.2 s.
    lastThrowTime = static_cast<float>(now);
}

}  // namespace game
