// A second-cut note's piece: it joins the pile and nothing more.
#include "game/runner/SlicedTwo.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SetupError.h"
#include "engine/physics/Collider.h"
#include "game/frame/GManager.h"
#include "game/runner/PileBorder.h"

namespace game {

void SlicedTwo::OnStart() {
    gManager = GetEngine().FindFirstObjectOfType<GManager>();
    boxCollider = Owner().GetComponent<eng::BoxCollider>();
    if (!gManager) eng::FailSetup("SlicedTwo on '%s': the scene has no GManager", Owner().Path().c_str());
    StartRoutine(MoneyBorder());
}

void SlicedTwo::OnObjectSpawn() {
    if (gManager) StartRoutine(MoneyBorder());
}

eng::Routine SlicedTwo::MoneyBorder() { return PileBorder::Join(*gManager, Owner(), boxCollider); }

void SlicedTwo::OnCloned(const eng::CloneMap& map) {
    map.Remap(gManager);
    map.Remap(boxCollider);
}

}  // namespace game
