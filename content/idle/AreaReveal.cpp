// The opening of an area: the blocker sinks, the area's pieces pop up with an overshoot. An
// area bought earlier opens the same way when the scene loads, while the runner is on screen.
#include "content/idle/AreaReveal.h"

#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"

namespace content {

void AreaReveal::OnEnable() {
    eng::Engine& engine = GetEngine();
    if (blocker) {
        if (auto* box = blocker->GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
        const float down = blocker->Position().y - sinkDepth;
        eng::Ref<eng::SceneObject> wall = blocker;
        engine.Tweens().MoveAxis(*blocker, 1, down, seconds).SetEase(eng::Ease::InQuad).OnComplete([wall] {
            if (wall) wall->SetActive(false);
        });
    }
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        eng::SceneObject& piece = Owner().Child(i);
        const eng::Vec3 rest = piece.LocalScale();
        piece.SetLocalScale(rest * 0.8f);
        engine.Tweens().ScaleTo(piece, rest, seconds).SetEase(eng::Ease::OutBack);
    }
}

}  // namespace content
