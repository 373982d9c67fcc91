// What a room's buy sign shows: the piece's picture framed by a card and its price on a dark tag
// under it, so a player reads what a sign buys and what it costs before tapping it. The frame is
// green while the bank covers the price; while it does not, the frame turns grey and the picture
// fades. The price stays white on dark either way.
#pragma once

#include "content/idle/RoomBuild.h"
#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
class UiImage;
}  // namespace eng

namespace content {

// The sign's sizes, reference pixels of the sign's canvas (half of them on a 540 x 960 screen).
namespace RoomSignSize {
constexpr float Card = 144.0f;       // the card, centred on the sign's point: the button
constexpr float Picture = 124.0f;    // the piece's picture inside it, in a frame of the card's colour
constexpr float TagWidth = 144.0f;   // the price tag, hanging from the card's bottom edge: five digits fit
constexpr float TagHeight = 56.0f;
constexpr float TagOverlap = 14.0f;  // how far the tag reaches up over the card
constexpr eng::Vec2 Whole{Card, Card + TagHeight - TagOverlap};   // the button's rectangle: card and tag
}  // namespace RoomSignSize

// Dims the sign while the bank is short of the price: watched every frame, changed only when
// the answer changes (a bank filling during the transfer lights the signs one by one).
class SignAffordance : public eng::Cloneable<SignAffordance> {
public:
    static constexpr float ShortPictureAlpha = 0.6f;   // as a panel the bank does not cover

    float price = 0.0f;
    eng::Ref<eng::Button> card;       // its colours: green while covered, grey while short
    eng::Ref<eng::UiImage> picture;   // faded while short

    bool Covered() const { return covered_ == 1; }

protected:
    void OnAfterFrame(float dt) override;

private:
    int covered_ = -1;   // -1 before the first look
};

// Builds the card (its image the button's colours tint), its picture and the price tag under
// the sign's button, whose rectangle is RoomSignSize::Whole, and the SignAffordance on it.
void BuildRoomSignFace(eng::Engine& e, eng::SceneObject& button, const RoomPieceLook& look);

}  // namespace content
