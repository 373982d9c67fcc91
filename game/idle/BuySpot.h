// What the three rooms' buy spots share. A spot stands where its piece will go: a sign ("Canvas"
// with its "Button"; the chairs spot has "CanvasLeft" and "CanvasRight") and the piece's model
// as a hidden child. At start it shows and counts a piece bought earlier; its button opens the
// piece's purchase panel, tinted by whether the bank covers the price. BuyNewObject, BuyIdle2
// and BuyIdle3 name the room manager they find.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class Button;
}  // namespace eng

namespace game {

class RoomManager;
struct RoomPiece;

class BuySpot : public eng::Component {
public:
    // The tint of a panel whose price the bank covers, and of one it does not.
    static constexpr float AffordableAlpha = 1.0f;
    static constexpr float UnaffordableAlpha = 0.6f;

    eng::Ref<eng::Button> button;    // "Canvas/Button", or "CanvasLeft/Button" on the chairs spot
    eng::Ref<eng::Button> button2;   // "CanvasRight/Button" on the chairs spot; empty elsewhere

    // The buttons' click: opens this spot's panel and hides the room's other panels.
    void OpenButtons();
    // Tints the panel ui for the price money against the bank, once.
    void SetUI(float money, eng::SceneObject& ui);

protected:
    void OnStart() override;
    // Finds the room manager in the scene and keeps it in the room's own field.
    virtual RoomManager* FindManager() = 0;
    virtual RoomManager* Manager() const = 0;
    // A piece bought before this load is shown; room 3's table then brings its spots back.
    virtual void ShownAtStart(const RoomPiece& piece) { (void)piece; }
};

}  // namespace game
