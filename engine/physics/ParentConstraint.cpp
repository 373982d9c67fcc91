// The parent constraint's pose: the weighted mean of its sources' child poses.
#include "engine/physics/ParentConstraint.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

// Blends the poses of weighted sources into one target and moves the owner toward it on the driven
// axes. Sources sit in one vector addressed by position, and Apply reads it afresh, so an edit
// shows at the next Apply. Enabling registers with the engine's physics world if there is one;
// while the handle is empty, the after-frame call runs Apply instead.
int ParentConstraint::AddSource(const ConstraintSource& source) {
    sources_.push_back({source, Vec3(0.0f), Vec3(0.0f)});
    return static_cast<int>(sources_.size()) - 1;
}

void ParentConstraint::ReserveSources(int count) {
    if (count > 0) sources_.reserve(static_cast<std::size_t>(count));
}

void ParentConstraint::RemoveSource(int index) {
    if (index < 0 || index >= SourceCount()) return;
    // Later sources move down one place, so an index kept from AddSource can go stale: after
    // removing 0, the old 1 is 0.
    sources_.erase(sources_.begin() + index);
}

ConstraintSource ParentConstraint::GetSource(int index) const {
    if (index < 0 || index >= SourceCount()) return {};
    return sources_[static_cast<std::size_t>(index)].source;
}

void ParentConstraint::SetTranslationOffset(int index, Vec3 offset) {
    if (index >= 0 && index < SourceCount()) sources_[static_cast<std::size_t>(index)].translationOffset = offset;
}

void ParentConstraint::OnEnable() {
    if (PhysicsWorld* world = GetEngine().Find<PhysicsWorld>()) world->Impl().AddConstraint(*this);
}

void ParentConstraint::OnDisable() {
    if (handle_) handle_.world->RemoveConstraint(*this);
}

void ParentConstraint::OnAfterFrame(float) {
    if (!handle_) Apply();   // no world: the constraint keeps itself
}

void ParentConstraint::Apply() {
    if (!constraintActive || sources_.empty()) return;
    float total = 0.0f;
    Vec3 position(0.0f);
    Quat first = IdentityQuat();
    Quat sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (const Slot& s : sources_) {
        SceneObject* source = s.source.sourceTransform.Get();
        // A skipped source adds nothing to the total either, so the remaining ones still average
        // at full strength.
        if (!source || s.source.weight <= 0.0f) continue;
        const float w = s.source.weight;
        // Weights 1 and 3 with points at x = 0 and x = 4 sum to 12; dividing by the total of 4
        // gives x = 3.
        position += source->TransformPoint(s.translationOffset) * w;
        Quat r = glm::normalize(source->Rotation() * EulerDegrees(s.rotationOffset.x, s.rotationOffset.y, s.rotationOffset.z));
        if (total == 0.0f) first = r;
        // q and -q are the same rotation. Turning each to the first one's side keeps equal
        // rotations from cancelling and the sum away from zero length.
        if (glm::dot(r, first) < 0.0f) r = -r;
        sum += r * w;
        total += w;
    }
    if (total <= 0.0f) return;
    position /= total;
    const Quat rotation = glm::normalize(sum);
    const float k = std::clamp(weight, 0.0f, 1.0f);

    SceneObject& o = Owner();
    if (translationAxis != Axis::None) {
        const Vec3 current = o.Position();
        const Vec3 target = glm::mix(current, position, k);
        Vec3 out = current;
        if (Has(translationAxis, Axis::X)) out.x = target.x;
        if (Has(translationAxis, Axis::Y)) out.y = target.y;
        if (Has(translationAxis, Axis::Z)) out.z = target.z;
        o.SetPosition(out);
    }
    if (rotationAxis != Axis::None) {
        const Quat current = o.Rotation();
        const Quat target = glm::slerp(current, rotation, k);
        // A full set skips the trip through Euler angles, which a partial set needs to keep its
        // undriven angles.
        if (rotationAxis == Axis::All) {
            o.SetRotation(glm::normalize(target));
        } else {
            Vec3 c = ToEulerDegrees(current), t = ToEulerDegrees(target);
            if (Has(rotationAxis, Axis::X)) c.x = t.x;
            if (Has(rotationAxis, Axis::Y)) c.y = t.y;
            if (Has(rotationAxis, Axis::Z)) c.z = t.z;
            o.SetRotation(EulerDegrees(c.x, c.y, c.z));
        }
    }
}

}  // namespace eng
