// Collider settings; the world builds the shapes from Describe().
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

// Setters store a value and, while the collider has a handle, report the change by one of two
// routes: Changed for geometry, FlagsChanged for trigger and layer. Each concrete shape answers
// Describe by filling in its kind and only the fields that kind uses. Without a handle the
// notifications do nothing and the stored values simply wait.
void Collider::OnEnable() {
    if (PhysicsWorld* world = GetEngine().Find<PhysicsWorld>()) world->Impl().AddCollider(*this);
    else physics_detail::NoWorld("Collider", Owner());
}

void Collider::OnDisable() {
    if (handle_) handle_.world->RemoveCollider(*this);
}

void Collider::Changed() {
    if (handle_) handle_.world->ColliderChanged(*this);
}

void Collider::FlagsChanged() {
    if (handle_) handle_.world->ColliderFlagsChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    FlagsChanged();
}

void Collider::SetLayer(int layer) {
    const auto clamped = static_cast<uint8_t>(std::clamp(layer, 0, LayerCount - 1));
    // Compared after clamping, so asking twice for the same layer beyond the range reports at most
    // one change.
    if (clamped == layer_) return;
    layer_ = clamped;
    FlagsChanged();
}

void Collider::SetCenter(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    Changed();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (handle_)
        if (Rigidbody* rb = handle_.world->BodyOf(*this)) return rb;
    // The walk starts at the collider's own object and passes over inactive or disabled bodies, so
    // a disabled one here yields to an active one on a parent. It also runs when the world names
    // no body.
    for (SceneObject* o = &Owner(); o; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

void BoxCollider::SetSize(Vec3 size) {
    if (size == size_) return;
    size_ = size;
    Changed();
}

void BoxCollider::Describe(physics_detail::ShapeDesc& d) const {
    d.kind = physics_detail::ShapeDesc::Box;
    d.size = size_;
}

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    Changed();
}

void SphereCollider::Describe(physics_detail::ShapeDesc& d) const {
    d.kind = physics_detail::ShapeDesc::Sphere;
    d.radius = radius_;
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    Changed();
}

void CapsuleCollider::Describe(physics_detail::ShapeDesc& d) const {
    d.kind = physics_detail::ShapeDesc::Capsule;
    d.radius = radius_;
    d.height = height_;
    d.axis = direction_;
}

void MeshCollider::SetPoints(std::vector<Vec3> points) {
    // The new points are not compared with the old ones, so each call reports a change.
    points_ = std::move(points);
    Changed();
}

void MeshCollider::Describe(physics_detail::ShapeDesc& d) const {
    d.kind = physics_detail::ShapeDesc::Hull;
    // Lends a pointer to the member, not a copy: it is valid only while this collider lives, and
    // SetPoints changes what it shows.
    d.points = &points_;
}

}  // namespace eng
