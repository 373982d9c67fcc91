// A second-cut note's piece: it joins the pile and nothing more.
#include "game/runner/SlicedTwo.h"

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/SetupError.h"
#include "engine/physics/Collider.h"
#include "game/frame/GManager.h"
#include "game/runner/PileBorder.h"

namespace game {

void SlicedTwo::OnStart() {
    gManager = GetEngine().FindFirstObjectOfType<GManager>();
    boxCollider = Owner().GetComponent<eng::BoxCollider>();
    eng::Require(gManager, "the scene has no GManager");
    StartRoutine(MoneyBorder());
}

// A copy handed out before its first start has no gManager yet, so nothing happens here and
// OnStart does the joining. Later hand-outs join from here, since OnStart has already run and will
// not do it again.
void SlicedTwo::OnObjectSpawn() {
    if (gManager) StartRoutine(MoneyBorder());
}

eng::Routine SlicedTwo::MoneyBorder() { return PileBorder::Join(*gManager, Owner(), boxCollider); }

}  // namespace game
