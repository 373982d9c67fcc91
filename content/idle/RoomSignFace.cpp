// The room sign's card, picture and price tag, and its dimming while the bank is short.
#include "content/idle/RoomSignFace.h"

#include "content/kit/Palette.h"
#include "content/kit/Widgets.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShapes.h"
#include "game/economy/MoneyManager.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec2;
namespace S = RoomSignSize;

constexpr Color ShortCard = Color::Hex(0xA3ABB5);   // a quiet grey: not yet affordable

// The card's colours for a touch: a little lighter under a finger, darker pressed.
void CardColours(eng::ColorSet& colors, Color normal) {
    colors.normal = normal;
    colors.highlighted = Color::Lerp(normal, Color::White(), 0.2f);
    colors.pressed = Color::Lerp(normal, Color::Black(), 0.2f);
}

}  // namespace

void SignAffordance::OnAfterFrame(float) {
    const game::MoneyManager* bank = game::MoneyManager::Instance();
    const int covered = bank && bank->money >= price ? 1 : 0;
    if (covered == covered_) return;
    covered_ = covered;
    if (eng::Button* b = card.Get()) CardColours(b->colors, covered ? Palette::Green : ShortCard);
    if (eng::UiImage* p = picture.Get()) p->color.a = covered ? 1.0f : ShortPictureAlpha;
}

void BuildRoomSignFace(eng::Engine& e, eng::SceneObject& button, const RoomPieceLook& look) {
    // The card at the top of the button's rectangle, the tag at its bottom reaching up over
    // the card's edge: the rectangle is the whole sign, so signs kept apart keep their tags apart.
    // The whole sign takes the touch (a thumb on the price opens the panel like one on the
    // picture), through a clear image of its own: one touch target a sign.
    kit::Fill(button, Color::Clear(), true);
    eng::SceneObject& frameObject = kit::Pinned(e, "Card", button, Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(S::Card));
    eng::UiImage& frame = kit::RoundedPanel(frameObject, Palette::White, false, 36);
    auto& card = button.AddComponent<eng::Button>();
    card.targetImage = &frame;
    CardColours(card.colors, ShortCard);

    eng::SceneObject& picture = kit::Pinned(e, "Picture", frameObject, Vec2(0.5f), Vec2(0.0f), Vec2(S::Picture));
    eng::UiImage& image = kit::Picture(picture, look.picture ? look.picture : eng::UiShapes::RoundedRect(24));
    image.color = look.picture ? Palette::White : Color::Lerp(look.colour, Color::White(), 0.35f);

    eng::SceneObject& tag = kit::Pinned(e, "PriceTag", button, Vec2(0.5f, 0.0f), Vec2(0.0f),
                                        Vec2(S::TagWidth, S::TagHeight));
    kit::RoundedPanel(tag, Palette::Dark, false, static_cast<int>(S::TagHeight * 0.5f));
    eng::SceneObject& price = kit::Stretched(e, "Price", tag);
    kit::OutlinedText(price, "", 38.0f).SetNumber(look.price);

    auto& affordance = button.AddComponent<SignAffordance>();
    affordance.price = static_cast<float>(look.price);
    affordance.card = &card;
    affordance.picture = &image;
}

}  // namespace content
