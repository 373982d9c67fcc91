// The shared parts of the rooms: signs, panels, the panel canvas and the rooms' shells.
#include "content/idle/RoomBuild.h"

#include "content/art/InterfaceSprites.h"
#include "content/idle/RoomSignAnchor.h"
#include "content/idle/RoomSignFace.h"
#include "content/kit/Palette.h"
#include "content/kit/Widgets.h"
#include "engine/core/SetupError.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShapes.h"
#include "game/frame/GManager.h"
#include "game/idle/BuyAreaUIManager.h"
#include "game/idle/BuyIdle2UIManager.h"
#include "game/idle/BuyIdle3UIManager.h"
#include "game/idle/CloseButtons.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;
using kit::Pinned;

// The signs sit over the joystick's canvas and under the panels, which sit under the screens.
constexpr int SignSortOrder = 20;
constexpr int PanelSortOrder = 30;
constexpr Vec2 PanelSize{900.0f, 560.0f};
constexpr float PanelBottom = 330.0f;   // above the next-level button, in the thumb zone

void Quiet(eng::ColorSet& colors, Color normal) {
    colors.normal = normal;
    colors.highlighted = Color::Lerp(normal, Color::White(), 0.15f);
    colors.pressed = Color::Lerp(normal, Color::Black(), 0.2f);
    colors.pressed.a = normal.a;
}

}  // namespace

namespace RoomParts {

const game::RoomPiece& Row(const game::RoomTable& table, const char* spot) {
    const game::RoomPiece* row = table.BySpot(spot);
    if (!row) eng::FailSetup("room %d: no piece of its table stands at \"%s\"", table.room, spot);
    return *row;
}

eng::SceneObject& Sign(eng::Engine& e, eng::SceneObject& spot, const char* name, Vec3 localPoint,
                       const RoomPieceLook& look) {
    eng::SceneObject& sign = e.CreateObject(name, &spot);
    sign.AddComponent<eng::Canvas>().sortOrder = SignSortOrder;
    auto& group = sign.AddComponent<eng::CanvasGroup>();
    group.alpha = 0.0f;   // unseen until the anchor has placed it
    group.blocksRaycasts = false;
    group.interactable = false;

    // The button: a card centred on its point with the piece's picture and its price on a tag
    // under it (RoomSignFace), the size of a thumb on a phone.
    eng::SceneObject& button = Pinned(e, game::RoomNames::Button, sign, Vec2(0.0f), Vec2(0.0f), RoomSignSize::Whole);
    button.GetComponent<eng::UiRect>()->pivot = Vec2(0.5f);   // centred on its point
    BuildRoomSignFace(e, button, look);

    auto& anchor = sign.AddComponent<RoomSignAnchor>();
    anchor.localPoint = localPoint;
    anchor.sign = button.GetComponent<eng::UiRect>();
    anchor.MakePointer(e);

    // A ring on the floor where the piece will stand (under its sign only for the chairs, whose
    // two signs each stand over a chair); it goes with the sign.
    const Vec3 mark = std::string_view(name) == game::RoomNames::Sign ? Vec3(0.0f, 0.03f, 0.0f)
                                                                      : Vec3(localPoint.x, 0.03f, localPoint.z);
    auto& floorRing = eng::AddPart(e, sign, "FloorMark", eng::Shapes::Cylinder(0.5f, 1.0f, 32),
                                   eng::ColorMaterial(Color::Hex(0xFFFFFF)), mark,
                                   Vec3(1.4f, 0.02f, 1.4f));
    auto m = floorRing.GetComponent<eng::MeshRenderer>()->Material();
    m->lit = false;
    m->color = Color(1.0f, 1.0f, 1.0f, 0.55f);
    m->blend = eng::BlendMode::Transparent;
    return sign;
}

eng::SceneObject& PanelCanvas(eng::Engine& e, eng::SceneObject& room) {
    eng::SceneObject& canvas = e.CreateObject("Panels", &room);
    kit::ScreenCanvas(canvas, PanelSortOrder);   // the whole panel, its close button too, on every shape
    return canvas;
}

eng::SceneObject& Panel(eng::Engine& e, eng::SceneObject& canvas, const char* name, const RoomPieceLook& look) {
    eng::SceneObject& panel = e.CreateObject(name, &canvas);
    panel.AddComponent<eng::UiRect>().Pin(Vec2(0.5f, 0.0f), Vec2(0.0f, PanelBottom), PanelSize);
    // The whole window is the buy button; its own image only takes the touch.
    auto& hit = panel.AddComponent<eng::UiImage>();
    hit.color = Color::Clear();
    auto& button = panel.AddComponent<eng::Button>();
    Quiet(button.colors, Color(1.0f, 1.0f, 1.0f, 0.0f));
    button.colors.pressed = Color(0.0f, 0.0f, 0.0f, 0.08f);

    kit::Shadow(e, panel, Vec2(0.5f), Vec2(0.0f), PanelSize);
    kit::RoundedPanel(kit::Stretched(e, game::RoomNames::PanelBg, panel), Palette::White, false);

    eng::SceneObject& title = Pinned(e, "Title", panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(820.0f, 90.0f));
    kit::DarkText(title, look.title, 72.0f);

    // The piece's picture, tinted with the panel.
    eng::SceneObject& picture = Pinned(e, game::RoomNames::PanelPicture, panel, Vec2(0.0f, 0.5f),
                                       Vec2(50.0f, -40.0f), Vec2(300.0f, 300.0f));
    kit::Picture(picture, look.picture ? look.picture : eng::UiShapes::RoundedRect(24)).color =
        look.picture ? Palette::White : Color::Lerp(look.colour, Color::White(), 0.35f);

    // The price on its green pill, with the note icon, under a "BUY" caption.
    eng::SceneObject& buy = Pinned(e, "Caption", panel, Vec2(1.0f, 0.5f), Vec2(-50.0f, 70.0f), Vec2(460.0f, 90.0f));
    kit::DarkText(buy, "BUY", 64.0f);
    eng::SceneObject& pill = Pinned(e, game::RoomNames::PanelMoneyBg, panel, Vec2(1.0f, 0.5f), Vec2(-50.0f, -60.0f),
                                    Vec2(460.0f, 150.0f));
    kit::RoundedPanel(pill, Color(32.0f / 255.0f, 219.0f / 255.0f, 0.0f, 1.0f), false);
    eng::SceneObject& icon = Pinned(e, "Icon", pill, Vec2(0.0f, 0.5f), Vec2(30.0f, 0.0f), Vec2(110.0f, 70.0f));
    kit::Picture(icon, InterfaceSprites::NoteIcon());
    eng::SceneObject& price = Pinned(e, game::RoomNames::PanelPrice, panel, Vec2(1.0f, 0.5f), Vec2(-50.0f, -60.0f),
                                     Vec2(330.0f, 150.0f));
    kit::OutlinedText(price, "", 72.0f).SetNumber(look.price);

    // The close button at the window's top right corner: it hides the window.
    eng::SceneObject& close = Pinned(e, "CloseButton", panel, Vec2(1.0f, 1.0f), Vec2(30.0f, 30.0f), Vec2(110.0f));
    auto& closeImage = close.AddComponent<eng::UiImage>();
    closeImage.sprite = eng::UiShapes::Disc(48);
    closeImage.raycastTarget = true;
    auto& closeButton = close.AddComponent<eng::Button>();
    Quiet(closeButton.colors, Color::Hex(0x6B7280));   // a quiet grey beside the green
    eng::SceneObject& cross = Pinned(e, "X", close, Vec2(0.5f), Vec2(0.0f, 4.0f), Vec2(110.0f));
    kit::OutlinedText(cross, "X", 60.0f);
    close.AddComponent<game::CloseButtons>();

    panel.SetActive(false);
    return panel;
}

void Shell(eng::Engine& e, eng::SceneObject& room, const RoomLook& look) {
    eng::SceneObject& shell = e.CreateObject("RoomShell", &room);
    eng::AddPart(e, shell, "Floor", eng::Shapes::Box(Vec3(1.0f)), eng::ColorMaterial(look.floor),
                 Vec3(0.0f, -0.1f, 0.0f), Vec3(12.0f, 0.2f, 12.0f));
    eng::AddPart(e, shell, "BackWall", eng::Shapes::Box(Vec3(1.0f)), eng::ColorMaterial(look.walls),
                 Vec3(0.0f, 2.0f, 6.1f), Vec3(12.4f, 4.0f, 0.2f));
    eng::AddPart(e, shell, "LeftWall", eng::Shapes::Box(Vec3(1.0f)), eng::ColorMaterial(Color::Lerp(look.walls, Color::Black(), 0.06f)),
                 Vec3(-6.1f, 2.0f, 0.0f), Vec3(0.2f, 4.0f, 12.4f));
    eng::AddPart(e, shell, "RightWall", eng::Shapes::Box(Vec3(1.0f)), eng::ColorMaterial(Color::Lerp(look.walls, Color::Black(), 0.06f)),
                 Vec3(6.1f, 2.0f, 0.0f), Vec3(0.2f, 4.0f, 12.4f));
}

}  // namespace RoomParts

void BuildIdleRooms(eng::Engine& e, game::GManager& gm) {
    // Outside the rooms, so every manager is found whichever room is shown.
    eng::SceneObject& managers = e.CreateObject("RoomManagers");
    if (gm.idle1) BuildRoom1(e, *gm.idle1, managers, gm);
    if (gm.idle2) BuildRoom2(e, *gm.idle2, managers, gm);
    if (gm.idle3) BuildRoom3(e, *gm.idle3, managers, gm);
}

}  // namespace content
