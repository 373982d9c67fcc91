// Keeps the idle world's "DRAG TO MOVE" hint clear of the pay zones' signs, in the thumb's part
// of the screen: in the band under the zones' signs when it fits there above the safe area's
// bottom (a tall phone has room under the zones), else just over the zones' signs (a tablet
// shows the zones at its bottom edge). It steps aside while a room's purchase panel is open (the
// hint's canvas lies over the rooms'). On the hint's panel; it places while the panel shows.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Canvas;
class CanvasGroup;
class UiRect;
}  // namespace eng

namespace game {
class BuyPanel;
}  // namespace game

namespace content {

class ZoneClearHint : public eng::Cloneable<ZoneClearHint> {
public:
    // Room made as the scene is built, so the hint's first showing in play allocates nothing.
    static constexpr std::size_t PartRoom = 32, PanelRoom = 16;
    ZoneClearHint() { Reserve(); }
    ZoneClearHint(const ZoneClearHint& other)
        : eng::Cloneable<ZoneClearHint>(other), plate(other.plate), hand(other.hand), group(other.group),
          padding(other.padding) {
        Reserve();
    }

    eng::Ref<eng::UiRect> plate;   // the hint's text on its plate; its pivot at its middle
    eng::Ref<eng::UiRect> hand;    // the hand beside it, kept at the plate's left
    eng::Ref<eng::CanvasGroup> group;   // the panel's: hides it while a purchase panel is open
    float padding = 12.0f;         // screen pixels kept from the zones' signs and the safe area's edge

protected:
    void OnStart() override;
    void OnAfterFrame(float dt) override;

private:
    void Reserve() {
        zoneParts_.reserve(PartRoom);
        panels_.reserve(PanelRoom);
    }
    std::vector<std::pair<eng::Ref<eng::Canvas>, eng::Ref<eng::UiRect>>> zoneParts_;   // each zone sign's parts
    std::vector<eng::Ref<game::BuyPanel>> panels_;   // the rooms' purchase panels
};

}  // namespace content
