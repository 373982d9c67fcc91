// Pay zones: the pad, the volume, the component of the kind and the floating sign.
#include "content/idle/PayZoneContent.h"

#include "content/idle/FloorSign.h"
#include "content/kit/Palette.h"
#include "content/kit/PhysicsLayers.h"
#include "content/kit/Widgets.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShapes.h"
#include "game/frame/Tags.h"
#include "game/idle/BuyNewArea.h"
#include "game/idle/BuyNewThing.h"
#include "game/idle/UpgradeArea.h"

namespace content {
namespace {

constexpr float PadSize = 2.4f;                 // world units
constexpr eng::Vec2 SignSize{300.0f, 190.0f};   // reference pixels
constexpr float SignLift = 0.0f;                // reference pixels above the sign's floor point

eng::Color KindColor(PayZoneKind kind) {
    switch (kind) {
        case PayZoneKind::NewArea: return Palette::Green;
        case PayZoneKind::UpgradeSpeed: return eng::Color::Hex(0x4EA8F2);
        case PayZoneKind::PartPayment: return eng::Color::Hex(0xF5A524);
    }
    return Palette::Green;
}

eng::Color Lighter(eng::Color c, float t) { return eng::Color(c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, 1); }

void Pad(eng::Engine& e, eng::SceneObject& parent, eng::Color color) {
    auto rim = eng::Shapes::RoundedBox(eng::Vec3(PadSize, 0.06f, PadSize), 0.3f);
    auto inner = eng::Shapes::RoundedBox(eng::Vec3(PadSize - 0.35f, 0.07f, PadSize - 0.35f), 0.22f);
    eng::AddPart(e, parent, "PadRim", rim, eng::ColorMaterial(color), eng::Vec3(0.0f, 0.03f, 0.0f));
    eng::AddPart(e, parent, "PadInner", inner, eng::ColorMaterial(Lighter(color, 0.55f)), eng::Vec3(0.0f, 0.04f, 0.0f));
}

// One child of the sign, pinned at the floor point (the canvas's bottom left until FloorSign
// moves it) with its offset from there.
eng::SceneObject& SignPart(eng::Engine& e, const char* name, eng::SceneObject& canvas, eng::Vec2 offset,
                           eng::Vec2 size) {
    eng::SceneObject& o = kit::Pinned(e, name, canvas, eng::Vec2(0.0f), eng::Vec2(0.0f, SignLift) + offset, size);
    o.GetComponent<eng::UiRect>()->pivot = eng::Vec2(0.5f);   // centred on its point
    return o;
}

void Sign(eng::Engine& e, eng::SceneObject& zone, const PayZoneSetup& setup, eng::Camera& camera) {
    eng::SceneObject& canvas = e.CreateObject("Canvas", &zone);
    canvas.AddComponent<eng::Canvas>().sortOrder = 2;   // over the joystick's ring, under every panel
    Pad(e, canvas, KindColor(setup.kind));   // under the sign, so a finished zone's pad goes with it
    auto& follow = canvas.AddComponent<FloorSign>();
    follow.camera = &camera;
    // The sign stands on the pad's front edge, so the character standing in the middle shows.
    follow.floorOffset = eng::Vec3(0.0f, 0.0f, -PadSize * 0.45f);

    const eng::Color color = KindColor(setup.kind);
    // The background the character lights while inside; the part-payment sign's stays as it is.
    eng::SceneObject& bg = SignPart(e, setup.kind == PayZoneKind::PartPayment ? "Background" : "ImageBg", canvas,
                                    eng::Vec2(0.0f), SignSize);
    kit::RoundedPanel(bg, color.WithAlpha(100.0f / 255.0f), false);

    eng::SceneObject& title = SignPart(e, "Title", canvas, eng::Vec2(0.0f, 52.0f), eng::Vec2(290.0f, 50.0f));
    kit::OutlinedText(title, setup.title, 40.0f);
    eng::SceneObject& price = SignPart(e, "PriceText", canvas, eng::Vec2(0.0f, -4.0f), eng::Vec2(290.0f, 76.0f));
    kit::OutlinedText(price, "", 64.0f);

    eng::SceneObject& track = SignPart(e, "Track", canvas, eng::Vec2(0.0f, -64.0f), eng::Vec2(240.0f, 26.0f));
    kit::RoundedPanel(track, Palette::Dark.WithAlpha(0.45f), false, 12);
    eng::SceneObject& fill = SignPart(e, "Image", canvas, eng::Vec2(0.0f, -64.0f), eng::Vec2(240.0f, 26.0f));
    eng::UiImage& bar = kit::Fill(fill, Palette::White, false);
    bar.type = eng::ImageType::Filled;
    bar.fillMethod = eng::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;

    eng::SceneObject& notEnough = SignPart(e, "NotEnough", canvas, eng::Vec2(0.0f, -150.0f), eng::Vec2(480.0f, 84.0f));
    kit::RoundedPanel(notEnough, eng::Color::Hex(0xE5484D), false);
    kit::OutlinedText(kit::Stretched(e, "Text", notEnough), "NOT ENOUGH MONEY", 40.0f);
    notEnough.SetActive(false);
}

}  // namespace

eng::SceneObject& BuildPayZone(eng::Engine& e, eng::SceneObject& parent, const PayZoneSetup& setup,
                               eng::Camera& idleCamera) {
    eng::SceneObject& zone = e.CreateObject(setup.name, &parent);
    zone.SetLocalPosition(setup.at);
    auto& volume = zone.AddComponent<eng::BoxCollider>();
    volume.SetTrigger(true);
    volume.SetLayer(PhysicsLayers::Zone);
    volume.SetSize(eng::Vec3(PadSize, 1.2f, PadSize));
    volume.SetCenter(eng::Vec3(0.0f, 0.6f, 0.0f));
    Sign(e, zone, setup, idleCamera);
    switch (setup.kind) {
        case PayZoneKind::NewArea:
            zone.SetTag(game::Tags::NewArea);
            zone.AddComponent<game::BuyNewArea>().needMoneyCount = setup.price;
            break;
        case PayZoneKind::UpgradeSpeed:
            zone.SetTag(game::Tags::UpgradeSpeed);
            zone.AddComponent<game::UpgradeArea>().needMoneyCount = setup.price;
            break;
        case PayZoneKind::PartPayment:
            zone.AddComponent<game::BuyNewThing>().cost = setup.price;
            break;
    }
    e.CreateObject("NewArea", &zone).SetActive(false);
    return zone;
}

}  // namespace content
