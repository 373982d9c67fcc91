// The character mover's settings; its moves are the world's (WorldImpl::Move).
#include "engine/physics/CharacterMover.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

// Settings live in the fields, and the world is told of a change only while handle_ is set. Move
// hands over to the world on the same condition; otherwise it shifts the object itself and resets
// the results that a swept move would have filled in.
void CharacterMover::OnEnable() {
    if (PhysicsWorld* world = GetEngine().Find<PhysicsWorld>()) world->Impl().AddMover(*this);
    else physics_detail::NoWorld("CharacterMover", Owner());
}

void CharacterMover::OnDisable() {
    if (handle_) handle_.world->RemoveMover(*this);
}

CollisionFlags CharacterMover::Move(Vec3 displacement) {
    if (handle_) return handle_.world->Move(*this, displacement);
    SceneObject& o = Owner();
    o.SetPosition(o.Position() + displacement);
    grounded_ = false;
    flags_ = CollisionFlags::None;
    const float dt = Engine::CurrentOrNull() ? Engine::CurrentOrNull()->Time().deltaTime : 0.0f;
    // A zero frame time would divide by zero, so velocity reads zero then.
    velocity_ = dt > 0.0f ? displacement / dt : Vec3(0.0f);
    return flags_;
}

void CharacterMover::SetRadius(float radius) {
    radius_ = std::max(radius, 1e-3f);
    if (handle_) handle_.world->MoverChanged(*this);
}

void CharacterMover::SetHeight(float height) {
    height_ = std::max(height, 0.0f);
    if (handle_) handle_.world->MoverChanged(*this);
}

void CharacterMover::SetCenter(Vec3 center) {
    center_ = center;
    if (handle_) handle_.world->MoverChanged(*this);
}

void CharacterMover::SetLayer(int layer) {
    // Clamped as an int before narrowing: -1 becomes 0 rather than wrapping to 255.
    const auto clamped = static_cast<uint8_t>(std::clamp(layer, 0, LayerCount - 1));
    if (clamped == layer_) return;
    layer_ = clamped;
    if (handle_) handle_.world->MoverChanged(*this);
}

// The world reads the skin width afresh on each Move, so this needs no MoverChanged.
void CharacterMover::SetSkinWidth(float skin) { skinWidth_ = std::max(skin, 1e-4f); }

}  // namespace eng
