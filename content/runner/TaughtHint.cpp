// Checks the stored stage while the hand is shown (a few seconds at most).
#include "content/runner/TaughtHint.h"

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/guidance/TutorialStage.h"

namespace content {

void TaughtHint::OnFrame(float) {
    if (GetEngine().Store().GetInt(game::SettingsKeys::TutorialShowed) >= game::TutorialStage::Done)
        Owner().SetActive(false);
}

}  // namespace content
