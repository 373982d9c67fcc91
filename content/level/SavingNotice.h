// The notice near the top of the screen while the settings store cannot save: "SAVING PAUSED:
// DISK FULL" (or a write error), over the runner and the idle world alike, gone once every
// change is saved. The store keeps the changes and retries by itself; this only tells the
// player, so that a full disk is never a silent loss.
#pragma once

#include "engine/core/Object.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"

namespace eng {
class Label;
}

namespace content {

class SavingNotice : public eng::Cloneable<SavingNotice> {
public:
    eng::Ref<eng::SceneObject> panel;   // shown while saving is paused
    eng::Ref<eng::Label> text;

protected:
    void OnStart() override;
    void OnAfterFrame(float dt) override;

private:
    void Show(eng::SettingsStore::SaveState state);
    eng::SettingsStore::SaveState shown_ = eng::SettingsStore::SaveState::Saved;
};

// Builds the notice on its own canvas, over the interface and under the loading cover. Call it
// from a scene builder.
SavingNotice& BuildSavingNotice(eng::Engine& engine);

}  // namespace content
