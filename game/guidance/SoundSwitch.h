// The sound on/off button at the top of the screen: a press flips the player's switch (kept in
// the settings store), and the button shows the speaker that matches it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace game {

class SoundSwitch : public eng::Cloneable<SoundSwitch> {
public:
    eng::Ref<eng::Button> button;            // the switch's button
    eng::Ref<eng::SceneObject> onIcon;       // shown while sound is on
    eng::Ref<eng::SceneObject> offIcon;      // shown while it is off

    // Flips the switch; the tap is heard when it turns sound on.
    void Toggle();
    // Shows the icon of the stored switch.
    void Refresh();

protected:
    void OnStart() override;
    void OnEnable() override;
};

}  // namespace game
