// Makes an object follow a source transform as if it were its child (weight 1), with a
// translation offset per source. Applied after the every-frame calls.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class ParentConstraint : public Cloneable<ParentConstraint> {
public:
    struct Source {
        Ref<SceneObject> source;
        float weight = 1.0f;
        Vec3 translationOffset{0.0f};
    };
    bool constraintActive = true;

    int AddSource(SceneObject& source, float weight = 1.0f, Vec3 translationOffset = Vec3(0.0f));
    void RemoveSource(int index);
    int SourceCount() const { return static_cast<int>(sources_.size()); }
    Source& GetSource(int index) { return sources_[static_cast<std::size_t>(index)]; }
    void SetTranslationOffset(int index, Vec3 offset);

    void OnCloned(const CloneMap& map) override;

protected:
    void OnAfterFrame(float dt) override;

private:
    std::vector<Source> sources_;
};

}  // namespace eng
