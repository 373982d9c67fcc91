// The flat: ground, floors, walls and doorways, the zones that open the side areas and buy
// speed, the pick-ups, the shelf, what each area reveals, the character and its camera.
#include "content/idle/IdleWorldContent.h"

#include "content/art/Models.h"
#include "content/idle/AreaReveal.h"
#include "content/idle/BallShelfContent.h"
#include "content/idle/IdleCameraFollow.h"
#include "content/idle/IdleCharacterContent.h"
#include "content/idle/IdleInterfaceContent.h"
#include "content/idle/PayZoneContent.h"
#include "content/idle/PickUpContent.h"
#include "content/kit/Widgets.h"
#include "content/level/Economy.h"
#include "content/level/RunnerInterface.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"
#include "engine/render/Textures.h"
#include "game/frame/GManager.h"
#include "game/idle/IdleCharacter.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec3;

constexpr float H = IdleFlat::RoomHalf;
constexpr float Front = IdleFlat::FrontEdge;
constexpr float Outer = H + IdleFlat::SideAreaWidth;   // the side areas' outer walls
constexpr float Back = H;                              // the back wall's inner face
constexpr float Wall = IdleFlat::WallHeight;
constexpr float Thick = 0.3f;


const Color WoodLight = Color::Hex(0xE9C9A0);
const Color WoodDark = Color::Hex(0xD2A877);

eng::SceneObject& Block(eng::Engine& e, eng::SceneObject& parent, const char* name, Vec3 center, Vec3 size,
                        Color color, bool solid) {
    eng::SceneObject& o = e.CreateObject(name, &parent);
    o.SetLocalPosition(center);
    o.AddComponent<eng::MeshRenderer>(eng::Shapes::Box(size), eng::ColorMaterial(color));
    if (solid) o.AddComponent<eng::BoxCollider>().SetSize(size);
    return o;
}

eng::SceneObject& Floor(eng::Engine& e, eng::SceneObject& parent, const char* name, float x0, float x1, float z0,
                        float z1, Color light, Color dark, float top) {
    eng::SceneObject& o = e.CreateObject(name, &parent);
    const Vec3 size(x1 - x0, 0.1f, z1 - z0);
    o.SetLocalPosition(Vec3((x0 + x1) * 0.5f, top - 0.05f, (z0 + z1) * 0.5f));
    auto material = eng::TexturedMaterial(eng::Textures::WoodPlanks(light, dark, 128, 8));
    o.AddComponent<eng::MeshRenderer>(eng::Shapes::Box(size), material);
    return o;
}

// A wall along x or z from a to b at the given line, its inner face there.
void WallAlongX(eng::Engine& e, eng::SceneObject& p, const char* name, float x0, float x1, float z, Color c,
                float height = Wall) {
    Block(e, p, name, Vec3((x0 + x1) * 0.5f, height * 0.5f, z), Vec3(x1 - x0, height, Thick), c, true);
}
void WallAlongZ(eng::Engine& e, eng::SceneObject& p, const char* name, float z0, float z1, float x, Color c) {
    Block(e, p, name, Vec3(x, Wall * 0.5f, (z0 + z1) * 0.5f), Vec3(Thick, Wall, z1 - z0), c, true);
}

// The boards across a closed doorway; the area's reveal sinks them.
eng::SceneObject& DoorBlocker(eng::Engine& e, eng::SceneObject& p, const char* name, float x) {
    eng::SceneObject& door = Block(e, p, name, Vec3(x + (x < 0.0f ? -0.1f : 0.1f), Wall * 0.5f, (Front + 1.0f - H) * 0.5f),
                                   Vec3(Thick + 0.1f, Wall, -H - Front - 1.0f), Color::Hex(0x9C6B45), true);
    const auto plank = eng::Shapes::Box(Vec3(Thick + 0.14f, 0.22f, -H - Front - 0.9f));
    const auto material = eng::ColorMaterial(Color::Hex(0xC28A5C));
    for (float y : {-0.7f, 0.0f, 0.7f}) eng::AddPart(e, door, "Plank", plank, material, Vec3(0.0f, y, 0.0f));
    return door;
}

void Furniture(eng::Engine& e, eng::SceneObject& parent, const char* name, Vec3 at, float yaw,
               void (*build)(eng::Engine&, eng::SceneObject&, Color, Color), Color a, Color b) {
    eng::SceneObject& o = e.CreateObject(name, &parent);
    o.SetPosition(at);
    o.SetRotation(eng::EulerDegrees(0.0f, yaw, 0.0f));
    build(e, o, a, b);
    if (auto* r = o.GetComponentInChildren<eng::MeshRenderer>(true)) r->castBlobShadow = true;
}

// An invisible wall: the room's own shell draws its walls, the flat only stops the character.
void Barrier(eng::Engine& e, eng::SceneObject& p, const char* name, Vec3 center, Vec3 size) {
    eng::SceneObject& o = e.CreateObject(name, &p);
    o.SetLocalPosition(center);
    o.AddComponent<eng::BoxCollider>().SetSize(size);
}

void Shell(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& ground = e.CreateObject("Ground", &root);
    ground.SetLocalPosition(Vec3(0.0f, -0.12f, 0.0f));
    ground.AddComponent<eng::MeshRenderer>(eng::Shapes::Plane(160.0f), eng::ColorMaterial(Color::Hex(0xBFE3B4)));

    // The room's square has its own floor and walls (each room draws its own); the flat adds
    // the front strip before it and the closed side areas, grey boards until they open.
    Floor(e, root, "FloorFront", -H, H, Front, -H, WoodLight, WoodDark, 0.0f);
    const Color greyLight = Color::Hex(0xC9C4BE), greyDark = Color::Hex(0xB3ADA6);
    Floor(e, root, "FloorLeftClosed", -Outer, -H, Front, Back, greyLight, greyDark, -0.01f);
    Floor(e, root, "FloorRightClosed", H, Outer, Front, Back, greyLight, greyDark, -0.01f);
    Barrier(e, root, "RoomBack", Vec3(0.0f, Wall * 0.5f, Back + 0.1f), Vec3(2.0f * H + 0.4f, Wall, 0.2f));
    Barrier(e, root, "RoomLeft", Vec3(-H - 0.1f, Wall * 0.5f, 0.0f), Vec3(0.2f, Wall, 2.0f * H + 0.4f));
    Barrier(e, root, "RoomRight", Vec3(H + 0.1f, Wall * 0.5f, 0.0f), Vec3(0.2f, Wall, 2.0f * H + 0.4f));

    const Color mint = Color::Hex(0xCDEBDD), lavender = Color::Hex(0xDCD3F2), peach = Color::Hex(0xF6D3C1);
    WallAlongX(e, root, "WallBackLeft", -Outer, -H - 0.2f, Back + 0.1f, mint);
    WallAlongX(e, root, "WallBackRight", H + 0.2f, Outer, Back + 0.1f, lavender);
    WallAlongZ(e, root, "WallLeftOuter", Front, Back + 0.25f, -Outer - Thick * 0.5f, mint);
    WallAlongZ(e, root, "WallRightOuter", Front, Back + 0.25f, Outer + Thick * 0.5f, lavender);
    // Between the room's side walls and the front, a doorway into each side area.
    WallAlongZ(e, root, "PillarLeft", Front, Front + 1.0f, -H - 0.1f, peach);
    WallAlongZ(e, root, "PillarRight", Front, Front + 1.0f, H + 0.1f, peach);
    // A low rail at the front keeps the character in and the camera's view open.
    WallAlongX(e, root, "RailFront", -Outer - Thick, Outer + Thick, Front - Thick * 0.5f, Color::White(), 0.55f);

    // The world goes on past the screen's edges on every shape: a porch before the rail, and the
    // house's wall rising behind the rooms, so a tall phone's view never ends in empty ground.
    Floor(e, root, "FloorPorch", -Outer - 12.0f, Outer + 12.0f, Front - 40.0f, Front - Thick, Color::Hex(0xCFA77A),
          Color::Hex(0xB98D60), -0.02f);
    Block(e, root, "Backdrop", Vec3(0.0f, 20.0f, Back + 0.6f), Vec3(2.0f * Outer + 60.0f, 40.0f, 0.4f),
          Color::Hex(0x86AFA5), false);
    for (float x : {-Outer - 0.6f, Outer + 0.6f})
        Block(e, root, "BackdropSide", Vec3(x + (x < 0.0f ? -15.0f : 15.0f), 20.0f, (Front - 40.0f + Back) * 0.5f),
              Vec3(30.0f, 40.0f, Back - Front + 40.0f), Color::Hex(0x779F96), false);
}

// The left area: the ball shelf stands there behind its doorway's boards.
void LeftArea(eng::Engine& e, eng::SceneObject& root, eng::Camera& camera) {
    eng::SceneObject& blocker = DoorBlocker(e, root, "DoorLeft", -H);
    eng::SceneObject& zone = BuildPayZone(
        e, root, {PayZoneKind::NewArea, "NewAreaLeft", Vec3(-3.6f, 0.0f, -8.6f), ZonePrices().leftArea, "NEW AREA"}, camera);
    eng::SceneObject& reveal = *zone.FindChild("NewArea");
    reveal.AddComponent<AreaReveal>().blocker = &blocker;
    const Vec3 origin = root.Position();
    eng::SceneObject& lit = Floor(e, reveal, "FloorLeft", -Outer, -H, Front, Back, Color::Hex(0xEFD6B0),
                                  Color::Hex(0xDCB98C), 0.0f);
    lit.SetPosition(origin + Vec3(-(Outer + H) * 0.5f, -0.05f, (Front + Back) * 0.5f));
    Furniture(e, reveal, "PlantLeft", origin + Vec3(-16.8f, 0.0f, 4.8f), 0.0f, Models::Plant,
              Color::Hex(0x4CAF50), Color::Hex(0xC8754A));
    Furniture(e, reveal, "LampLeft", origin + Vec3(-7.2f, 0.0f, 4.8f), 0.0f, Models::Lamp,
              Color::Hex(0xFFE29A), Color::Hex(0x5B5B5B));
    BuildBallShelf(e, root, Vec3(-12.0f, 0.0f, 4.9f));
    BuildMoneyPickUp(e, root, "MoneyLeft1", Vec3(-9.0f, 0.0f, -8.4f));
    BuildMoneyPickUp(e, root, "MoneyLeft2", Vec3(-15.0f, 0.0f, -3.0f));
    BuildMoneyPickUp(e, root, "MoneyLeft3", Vec3(-9.5f, 0.0f, -1.0f));
}

// The right area: a reading corner, paid in part payments.
void RightArea(eng::Engine& e, eng::SceneObject& root, eng::Camera& camera) {
    eng::SceneObject& blocker = DoorBlocker(e, root, "DoorRight", H);
    eng::SceneObject& zone = BuildPayZone(
        e, root, {PayZoneKind::PartPayment, "NewAreaRight", Vec3(3.6f, 0.0f, -8.6f), ZonePrices().rightArea, "NEW AREA"},
        camera);
    eng::SceneObject& reveal = *zone.FindChild("NewArea");
    reveal.AddComponent<AreaReveal>().blocker = &blocker;
    const Vec3 origin = root.Position();
    eng::SceneObject& lit = Floor(e, reveal, "FloorRight", H, Outer, Front, Back, Color::Hex(0xEFD6B0),
                                  Color::Hex(0xDCB98C), 0.0f);
    lit.SetPosition(origin + Vec3((Outer + H) * 0.5f, -0.05f, (Front + Back) * 0.5f));
    Furniture(e, reveal, "TableRight", origin + Vec3(12.0f, 0.0f, 1.5f), 0.0f, Models::Table,
              Color::Hex(0xC28A5C), Color::Hex(0x8E5E3B));
    Furniture(e, reveal, "ChairRight", origin + Vec3(12.0f, 0.0f, -0.4f), 0.0f, Models::Chair,
              Color::Hex(0x4EA8F2), Color::Hex(0x8E5E3B));
    Furniture(e, reveal, "PlantRight", origin + Vec3(16.8f, 0.0f, 4.8f), 0.0f, Models::Plant,
              Color::Hex(0x4CAF50), Color::Hex(0x7D8CC4));
    BuildMoneyPickUp(e, reveal, "MoneyRight1", Vec3(0.0f));
    reveal.FindChild("MoneyRight1")->SetPosition(origin + Vec3(9.0f, 0.0f, -8.0f));
}

// What the idle camera keeps in view from the arrival on every screen: the room's floor and
// back wall, the box its signs stand in (at most 5 from its middle across, from 4 before it to
// 5.5 behind, 2.5 high) with a sign's half size around each, and the three zones' signs,
// whole, with their pads.
void FrameTheFlat(IdleCameraFollow& follow, Vec3 origin) {
    constexpr eng::Vec2 roomSign{85.0f, 85.0f};     // half a room sign, and a little
    constexpr eng::Vec2 zoneSign{160.0f, 105.0f};   // half a zone's sign, and a little
    follow.topBand = kit::TopControlsHeight;
    for (float x : {-H, H}) {
        for (float z : {-H, H}) follow.framed.push_back({origin + Vec3(x, 0.0f, z), {0.0f, 0.0f}});
        follow.framed.push_back({origin + Vec3(x, Wall, H), {0.0f, 0.0f}});
    }
    for (float x : {-5.0f, 5.0f})
        for (float z : {-4.0f, 5.5f})
            for (float y : {0.0f, 2.5f}) follow.framed.push_back({origin + Vec3(x, y, z), roomSign});
    // The zones' signs stand on their pads' front edges (PayZoneContent's floor offset).
    for (Vec3 zone : {Vec3(0.0f, 0.0f, -9.3f), Vec3(-3.6f, 0.0f, -8.6f), Vec3(3.6f, 0.0f, -8.6f)}) {
        follow.framed.push_back({origin + zone + Vec3(0.0f, 0.0f, -1.08f), zoneSign});
        for (float dx : {-1.2f, 1.2f})
            for (float dz : {-1.2f, 1.2f}) follow.framed.push_back({origin + zone + Vec3(dx, 0.0f, dz), {10.0f, 10.0f}});
    }
}

}  // namespace

IdleWorld BuildIdleWorld(eng::Engine& e, game::GManager& gm, RunnerInterface& ui) {
    IdleWorld made;
    eng::SceneObject& root = e.CreateObject("IdleWorld");
    root.SetPosition(Vec3(0.0f, 0.0f, -100.0f));   // where the rooms are
    made.root = &root;
    eng::Camera& camera = *gm.cam;
    // The camera follows from before the signs are made, so they place themselves after it.
    auto& follow = camera.Owner().AddComponent<IdleCameraFollow>();
    follow.minZ = root.Position().z + Front + 6.0f;   // the front rail stays at the view's bottom edge
    camera.fieldOfView = 55.0f;
    FrameTheFlat(follow, root.Position());
    camera.background = Color::Hex(0xBFE3B4);

    Shell(e, root);
    BuildPayZone(e, root, {PayZoneKind::UpgradeSpeed, "UpgradeSpeed", Vec3(0.0f, 0.0f, -9.3f), ZonePrices().speed, "SPEED"},
                 camera);
    LeftArea(e, root, camera);
    RightArea(e, root, camera);
    BuildMoneyPickUp(e, root, "MoneyFront1", Vec3(-1.9f, 0.0f, -7.3f));
    BuildMoneyPickUp(e, root, "MoneyFront2", Vec3(1.9f, 0.0f, -7.3f));

    made.character = &BuildIdleCharacter(e, root, Vec3(0.0f, 0.0f, -6.6f), camera);
    follow.target = &made.character->Owner();
    made.interface = &BuildIdleInterface(e, ui);
    gm.idleInterface = made.interface;
    return made;
}

}  // namespace content
