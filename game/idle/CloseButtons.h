// A close button: a tap hides the window that holds it (its parent) and nothing else.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
}  // namespace eng

namespace game {

class CloseButtons : public eng::Cloneable<CloseButtons> {
public:
    eng::Ref<eng::Button> closeButton;   // the button on the same object, found at start

    // Hides the close button's parent.
    void CloseTab();

protected:
    void OnStart() override;
};

}  // namespace game
