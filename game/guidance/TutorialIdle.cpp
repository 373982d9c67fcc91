// The idle hint watches the "Couch" beside it (a child of its grandparent) and hides for good
// once the couch is shown.
#include "game/guidance/TutorialIdle.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/SettingsKeys.h"

namespace game {

void TutorialIdle::OnStart() {
    if (GetEngine().Store().GetInt(SettingsKeys::IdleTutorial) == 1) Owner().SetActive(false);
}

void TutorialIdle::OnFrame(float) {
    eng::SceneObject* parent = Owner().Parent();
    eng::SceneObject* grandparent = parent ? parent->Parent() : nullptr;
    eng::SceneObject* couch = grandparent ? grandparent->FindChild("Couch") : nullptr;
    if (!couch) {
        // Without a couch beside it the hint simply stays; say so once.
        if (!reportedNoCouch_) {
            eng::Log::Line("TutorialIdle on '%s': no \"Couch\" beside the hint; it stays visible",
                           Owner().Path().c_str());
            reportedNoCouch_ = true;
        }
        return;
    }
    if (!couch->IsActiveInHierarchy()) return;
    Owner().SetActive(false);
    GetEngine().Store().SetInt(SettingsKeys::IdleTutorial, 1);
}

}  // namespace game
