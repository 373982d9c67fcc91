// A parent constraint: moves and turns its object as if it were a child of its source
// transforms, without being one. Each source has a weight and a translation and rotation
// offset: the object's place is source.TransformPoint(translationOffset) (the source's scale
// applies, as it would to a child) and its rotation source.Rotation() * rotationOffset; with
// several sources the weighted mean of those, and `weight` blends from the object's own pose
// (0) to the constrained one (1). Only the axes in translationAxis / rotationAxis are driven;
// the others keep whatever the object has.
//
// When: once per frame, in the frame's constraints turn (after every after-frame call, before
// drawing), for every constraint that is enabled, on an active object and constraintActive; a
// constraint whose source is itself constrained is applied after that source's constraint, so
// a chain follows in the same frame. Without a physics world each constraint applies itself in its
// own after-frame call instead.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

struct ConstraintSource {
    Ref<SceneObject> sourceTransform;
    float weight = 1.0f;
};

class ParentConstraint : public Cloneable<ParentConstraint> {
public:
    bool constraintActive = false;
    float weight = 1.0f;
    Axis translationAxis = Axis::All;
    Axis rotationAxis = Axis::All;

    // Returns the new source's index; its offsets start at zero.
    int AddSource(const ConstraintSource& source);
    void RemoveSource(int index);
    int SourceCount() const { return static_cast<int>(sources_.size()); }
    // Keeps room for count sources, so that sources added and removed later (a chain that is
    // re-linked during play) allocate nothing while they stay within it.
    void ReserveSources(int count);
    ConstraintSource GetSource(int index) const;
    void SetTranslationOffset(int index, Vec3 offset);

    // Moves the object to its constrained pose now (what the frame's turn does).
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame(float dt) override;

private:
    friend class physics_detail::WorldImpl;
    struct Slot {
        ConstraintSource source;
        Vec3 translationOffset{0.0f};
        Vec3 rotationOffset{0.0f};
    };
    std::vector<Slot> sources_;
    physics_detail::Handle handle_;
    int order_ = 0;   // chain depth, for the frame's pass
};

}  // namespace eng
