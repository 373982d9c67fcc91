// Room 2, the bedroom: a bed against the back wall with a lamp beside it, a curtained window,
// a picture over the bed's corner, a table, a carpet and a plant. Mint walls on a warm grey floor.
#include "content/art/Models.h"
#include "content/art/RoomFurniture.h"
#include "content/art/RoomPictures.h"
#include "content/idle/RoomBuild.h"
#include "engine/render/ModelParts.h"
#include "game/frame/GManager.h"
#include "game/idle/BuyIdle2.h"
#include "game/idle/BuyIdle2UI.h"
#include "game/idle/BuyIdle2UIManager.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec3;
namespace F = RoomFurniture;
namespace P = RoomPictures;

}  // namespace

// Lists the room's seven pieces as rows and hands them to BuildRoom, which makes a spot, sign,
// hidden model and purchase panel from each. A row gives its model either as a plain two-colour
// builder or as a lambda taking the whole row, for parts that need other sizes, colours or
// argument order. Rows are matched to the room's table by spot name, so their order here is free,
// but a name the table lacks stops set-up. The prices add up to 60000.
void BuildRoom2(eng::Engine& e, eng::SceneObject& room, eng::SceneObject& managers, game::GManager& gm) {
    // About two levels of bank money after room 1.
    const RoomPieceLook pieces[] = {
        {.spot = "BedParent", .title = "BED", .price = 3000, .at = Vec3(-2.6f, 0, 4.1f), .signAt = Vec3(0, 1.2f, -0.6f),
         .colour = Color::Hex(0xA78BFA), .kind = P::Kind::Bed, .main = Color::Hex(0xC4B5FD), .accent = Color::Hex(0x8A6A4F),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             // Bed takes the frame's colour first, the reverse of the main, accent order a plain
             // model builder is called with, hence the lambda.
             Models::Bed(en, m, look.accent, look.main);   // a wooden frame under the sheet
         }},
        {.spot = "CourtainParent", .title = "CURTAINS", .price = 5000, .at = Vec3(2.4f, 0, 4.6f),
         .modelAt = Vec3(0, 2.2f, 1.4f), .colour = Color::Hex(0xFF9F43), .kind = P::Kind::Curtains,
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             // The row names no main or accent, so main falls back to its colour, the orange, and
             // accent to white. The size is before furnitureScale: 1.8 by 1.5 comes out about 2.43
             // by 2.03 in the room.
             F::Curtains(en, m, eng::Vec2(1.8f, 1.5f), look.main, look.accent);
         }},
        // The lamp's stand is whiter than its picture's.
        {.spot = "LampParent", .title = "LAMP", .price = 7000, .at = Vec3(-4.6f, 0, 5.0f), .signAt = Vec3(0, 1.7f, 0),
         .colour = Color::Hex(0xFFD54A), .kind = P::Kind::Lamp, .main = Color::Hex(0xFFB3C7), .accent = Color::Hex(0x9CA3AF),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             Models::Lamp(en, m, look.main, Color::Hex(0xF5F5F5));
         }},
        {.spot = "PlantParent", .title = "PLANT", .price = 9000, .at = Vec3(4.9f, 0, 4.9f), .signAt = Vec3(0, 1.3f, 0),
         .colour = Color::Hex(0x34C759), .kind = P::Kind::Plant, .main = Color::Hex(0x2F9E5B),
         .accent = Color::Hex(0x5FB8FF), .model = Models::Plant},
        {.spot = "TableParent", .title = "TABLE", .price = 11000, .at = Vec3(3.0f, 0, 0.4f), .turn = 90.0f,
         .signAt = Vec3(0, 1.2f, 0), .colour = Color::Hex(0xC8A27A), .kind = P::Kind::Table,
         .main = Color::Hex(0xE8D5B5), .accent = Color::Hex(0x8A6A4F), .model = Models::Table},
        {.spot = "PictureParent", .title = "PICTURE", .price = 12000, .at = Vec3(-0.6f, 0, 4.6f),
         .modelAt = Vec3(0, 2.8f, 1.4f), .colour = Color::Hex(0x8FD3FF), .kind = P::Kind::Picture,
         .main = Color::Hex(0xFFD54A), .accent = Color::Hex(0xA78BFA),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             // Three colours go in, one more than a two-colour builder can carry; the pink is
             // written here because the row has no field for it.
             F::Picture(en, m, eng::Vec2(1.6f, 1.1f), look.main, Color::Hex(0xFFB3C7), look.accent);
         }},
        {.spot = "CarpetParent", .title = "CARPET", .price = 13000, .at = Vec3(-1.2f, 0, 0.6f),
         .signAt = Vec3(0, 0.4f, 0), .colour = Color::Hex(0x5FB8FF), .kind = P::Kind::Carpet,
         .main = Color::Hex(0x9AD8FF), .accent = Color::Hex(0x3E7CB1),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             // Scaled by 1.35 like the other parts, this covers about 3.5 by 2.7 of the 12 by 12
             // floor.
             F::Carpet(en, m, eng::Vec2(2.6f, 2.0f), look.main, look.accent);
         }},
    };
    eng::SceneObject& holder = e.CreateObject("BuyIdle2UIManager", &managers);
    // BuildRoom copies each row before adding its picture, so the local array only has to last for
    // this call.
    auto& manager = BuildRoom<game::BuyIdle2, game::BuyIdle2UI, game::BuyIdle2UIManager>(
        e, room, holder, pieces, RoomLook{Color::Hex(0xCFC6BD), Color::Hex(0xC9F0DD)});
    // BuildRoom never sees gm, so the shared button is passed on here, once the manager exists.
    manager.nextLevelButton1 = gm.nextLevelButton;
}

}  // namespace content
