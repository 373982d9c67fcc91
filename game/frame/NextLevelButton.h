// The idle world's next-level button: a press wins the level (the success screen opens and the
// success event is raised), and the button hides itself.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
}  // namespace eng

namespace game {

class GManager;

class NextLevelButton : public eng::Cloneable<NextLevelButton> {
public:
    eng::Ref<eng::Button> nextLevelButton;   // the button on the same object, found at start
    eng::Ref<GManager> gManager;             // the scene's run controller, found at start

    // Bound to the button's press: wins through the scene's interface manager, then hides the button.
    void NextLevel();

protected:
    void OnStart() override;
};

}  // namespace game
