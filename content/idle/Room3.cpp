// Room 3, the study: a desk against the back wall with a lamp, a computer and a plant on it
// (their spots come with the desk), a chair at it, a curtained window, a wall clock, a round
// carpet and a bookshelf. Lavender walls on a dark wooden floor.
#include "content/art/Models.h"
#include "content/art/RoomFurniture.h"
#include "content/art/RoomPictures.h"
#include "content/idle/RoomBuild.h"
#include "engine/render/ModelParts.h"
#include "game/frame/GManager.h"
#include "game/idle/BuyIdle3.h"
#include "game/idle/BuyIdle3UI.h"
#include "game/idle/BuyIdle3UIManager.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec3;
namespace F = RoomFurniture;
namespace P = RoomPictures;

// The desk's top, where its three pieces stand (from the desk's spot). Their signs stand in a
// row across the back wall, a sign's width apart, with the curtains' and the clock's pushed out
// to the corners and the chair's and the shelf's lower down, so no two signs meet.
constexpr float DeskTop = 1.02f;   // the table's 0.8 at the room's furniture scale

}  // namespace

void BuildRoom3(eng::Engine& e, eng::SceneObject& room, eng::SceneObject& managers, game::GManager& gm) {
    // The dearest room: about three levels of bank money.
    const RoomPieceLook pieces[] = {
        {.spot = "TableParent", .title = "DESK", .price = 12000, .at = Vec3(0.0f, 0, 4.9f), .signAt = Vec3(0, 1.5f, -0.6f),
         .colour = Color::Hex(0xC8A27A), .kind = P::Kind::Table, .main = Color::Hex(0x8A6A4F),
         .accent = Color::Hex(0x4B3A2F), .model = Models::Table},
        // The curtains' rod is greyer than the picture's white.
        {.spot = "CourtainParent", .title = "CURTAINS", .price = 16000, .at = Vec3(-3.2f, 0, 4.6f),
         .modelAt = Vec3(0, 2.2f, 1.4f), .signAt = Vec3(-1.4f, 0.4f, 0), .colour = Color::Hex(0x34C759),
         .kind = P::Kind::Curtains, .main = Color::Hex(0x6FCF97),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             F::Curtains(en, m, eng::Vec2(1.6f, 1.4f), look.main, Color::Hex(0xF5F5F5));
         }},
        {.spot = "ChairParent", .title = "CHAIR", .price = 20000, .at = Vec3(0.0f, 0, 3.5f), .turn = 180.0f,
         .signAt = Vec3(1.6f, 0.2f, -1.2f), .colour = Color::Hex(0xE5484D), .kind = P::Kind::Chair,
         .accent = Color::Hex(0x2B2B2B), .model = Models::Chair},
        {.spot = "WatchParent", .title = "CLOCK", .price = 24000, .at = Vec3(3.0f, 0, 4.8f),
         .modelAt = Vec3(0, 2.6f, 1.2f), .signAt = Vec3(1.4f, 1.2f, 0), .colour = Color::Hex(0xFFD54A),
         .kind = P::Kind::Clock, .main = Color::Hex(0xFFB020),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) { F::WallClock(en, m, 0.55f, look.main); }},
        {.spot = "CarpterParent", .title = "CARPET", .price = 28000, .at = Vec3(-0.6f, 0, 0.6f),
         .signAt = Vec3(0, 0.4f, 0), .colour = Color::Hex(0xA78BFA), .kind = P::Kind::Carpet,
         .main = Color::Hex(0xC4B5FD), .accent = Color::Hex(0x7C5CD6),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             F::RoundCarpet(en, m, 1.4f, look.main, look.accent);
         }},
        {.spot = "ShelfParent", .title = "BOOKSHELF", .price = 32000, .at = Vec3(4.6f, 0, 1.2f), .turn = -90.0f,
         .modelAt = Vec3(0.6f, 0, 0), .signAt = Vec3(0, 0.4f, 0), .colour = Color::Hex(0x8A6A4F),
         .kind = P::Kind::Shelf, .main = Color::Hex(0xC8A27A),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             Models::Shelf(en, m, look.main);
             F::Books(en, m, 3);
         }},
        {.spot = "LampParent", .title = "DESK LAMP", .price = 36000, .at = Vec3(-0.75f, DeskTop, 0.1f),
         .signAt = Vec3(-1.25f, 0.88f, -0.4f), .colour = Color::Hex(0xFFD54A), .kind = P::Kind::DeskLamp,
         .main = Color::Hex(0x5FB8FF), .accent = Color::Hex(0x2B2B2B), .model = F::DeskLamp, .under = "TableParent"},
        {.spot = "ComputerParent", .title = "COMPUTER", .price = 42000, .at = Vec3(0.2f, DeskTop, 0.05f),
         .signAt = Vec3(-0.2f, 1.0f, -0.35f), .colour = Color::Hex(0x5FB8FF), .kind = P::Kind::Computer,
         .main = Color::Hex(0x374151),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) { F::Computer(en, m, look.main); },
         .under = "TableParent"},
        {.spot = "PlantParent", .title = "SMALL PLANT", .price = 30000, .at = Vec3(0.85f, DeskTop, 0.1f),
         .signAt = Vec3(1.15f, 0.88f, -0.4f), .colour = Color::Hex(0x34C759), .kind = P::Kind::Plant,
         .main = Color::Hex(0x3E8E41),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             // A pot for the desk: the floor plant at half size, inside a holder so the pop scales it whole.
             eng::SceneObject& small = en.CreateObject("Small", &m);
             small.SetLocalScale(Vec3(0.5f));
             Models::Plant(en, small, look.main, look.accent);
         },
         .under = "TableParent"},
    };
    eng::SceneObject& holder = e.CreateObject("BuyIdle3UIManager", &managers);
    auto& manager = BuildRoom<game::BuyIdle3, game::BuyIdle3UI, game::BuyIdle3UIManager>(
        e, room, holder, pieces, RoomLook{Color::Hex(0x9C7A5B), Color::Hex(0xDCD3F5)});
    manager.nextLevelButton1 = gm.nextLevelButton;
}

}  // namespace content
