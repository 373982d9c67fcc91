// The render turn: every active parent constraint applied, sources before their followers.
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>

namespace eng::physics_detail {

void WorldImpl::ApplyConstraints() {
    constraintOrder_.clear();
    for (ParentConstraint* p : constraints_)
        if (p->constraintActive && p->IsActiveAndEnabled() && !p->sources_.empty()) constraintOrder_.push_back(p);
    if (constraintOrder_.empty()) return;
    // Chain depth: a constraint whose source is itself constrained comes after it.
    for (std::size_t i = 0; i < constraintOrder_.size(); ++i) {
        ParentConstraint* p = constraintOrder_[i];
        int depth = 0;
        SceneObject* source = p->sources_[0].source.sourceTransform.Get();
        while (source && depth < 64) {
            ParentConstraint* up = source->GetComponent<ParentConstraint>();
            if (!up || up == p || !up->constraintActive || !up->IsActiveAndEnabled() || up->sources_.empty()) break;
            ++depth;
            source = up->sources_[0].source.sourceTransform.Get();
        }
        p->order_ = depth * 65536 + static_cast<int>(i);
    }
    std::sort(constraintOrder_.begin(), constraintOrder_.end(),
              [](const ParentConstraint* x, const ParentConstraint* y) { return x->order_ < y->order_; });
    for (ParentConstraint* p : constraintOrder_) p->Apply();
}

}  // namespace eng::physics_detail
