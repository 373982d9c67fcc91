// Room 1, the living room: a couch against the back wall, the TV on the left wall, a window
// and a picture, a carpet, two chairs at a little table, a lamp and a plant. Warm peach walls
// on a light wooden floor.
#include "content/art/Models.h"
#include "content/art/RoomFurniture.h"
#include "content/art/RoomPictures.h"
#include "content/idle/RoomBuild.h"
#include "engine/render/ModelParts.h"
#include "game/frame/GManager.h"
#include "game/idle/BuyAreaUI.h"
#include "game/idle/BuyAreaUIManager.h"
#include "game/idle/BuyNewObject.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec3;
namespace F = RoomFurniture;
namespace P = RoomPictures;

}  // namespace

// Each row of the table describes one purchasable piece, and BuildRoom turns the table into the
// room. A row gets its look from a ready builder in .model or from a lambda in .parts, for pieces
// put together from several shapes or with their own sizes. Rows are not in price order: from the
// cheapest they run 150, 350, 600, 900, 1400, 2000, 2600, so the two cheapest take 500 of the 8000
// total. Designated fields have to keep RoomPieceLook's declaration order, and a field left out
// keeps its default.
void BuildRoom1(eng::Engine& e, eng::SceneObject& room, eng::SceneObject& managers, game::GManager& gm) {
    // Prices: the first two come within level 1's bank; the room is done by about level 3.
    const RoomPieceLook pieces[] = {
        {.spot = "TVParent", .title = "TV", .price = 900, .at = Vec3(-4.2f, 0, 1.2f), .turn = -90.0f,
         .modelAt = Vec3(-0.9f, 0, 0), .colour = Color::Hex(0x374151), .kind = P::Kind::Tv,
         .main = Color::Hex(0x2B2B2B), .accent = Color::Hex(0xC8A27A), .model = Models::Tv},
        {.spot = "WindowsAndPicture", .title = "WINDOW & PICTURE", .price = 600, .at = Vec3(-2.6f, 0, 4.4f),
         .modelAt = Vec3(0, 2.2f, 1.6f), .colour = Color::Hex(0x5FB8FF), .kind = P::Kind::WindowAndPicture,
         .main = Color::White(),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             // Window and picture are both children of m, so they move with it as one piece.
             eng::SceneObject& window = en.CreateObject("Window", &m);
             window.SetLocalPosition(Vec3(-0.9f, 0.0f, 0.0f));
             F::Window(en, window, eng::Vec2(1.6f, 1.4f), look.main);
             // The two origins are 2.2 apart in x (-0.9 to 1.3); half of both widths is 0.8 + 0.5
             // = 1.3, so check that distance before widening either.
             eng::SceneObject& picture = en.CreateObject("Picture", &m);
             picture.SetLocalPosition(Vec3(1.3f, 0.1f, 0.0f));
             // These colours are fixed here: changing the row's .main recolours the window but not
             // the picture.
             F::Picture(en, picture, eng::Vec2(1.0f, 0.8f), Color::Hex(0xC8A27A), Color::Hex(0x8FD3FF),
                        Color::Hex(0x34C759));
         }},
        // The rug is paler than its picture.
        {.spot = "CarpetParent", .title = "CARPET", .price = 350, .at = Vec3(0.6f, 0, 1.0f), .signAt = Vec3(0, 0.4f, 0),
         .colour = Color::Hex(0xE5484D), .kind = P::Kind::Carpet, .main = Color::Hex(0xF08A8D),
         .accent = Color::Hex(0xB83A3E), .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook&) {
             // The look parameter is unnamed because the rug ignores it; recolour the rug here,
             // not through .main or .accent.
             F::Carpet(en, m, eng::Vec2(3.2f, 2.2f), Color::Hex(0xF6B5A8), Color::Hex(0xD9786A));
         }},
        {.spot = "ChairRightParent", .title = "CHAIRS", .price = 1400, .at = Vec3(3.2f, 0, -2.4f),
         .signAt = Vec3(-1.1f, 1.3f, 0), .signAt2 = Vec3(1.1f, 1.3f, 0), .colour = Color::Hex(0x34C759),
         .kind = P::Kind::Chairs, .accent = Color::Hex(0x8A6A4F),
         .parts = [](eng::Engine& en, eng::SceneObject& m, const RoomPieceLook& look) {
             // This row sets no .main, so look.main is RoomPieceLook's default; only the accent
             // comes from the row.
             F::ChairPair(en, m, 1.6f, look.main, look.accent);
         }},
        {.spot = "CouchParent", .title = "COUCH", .price = 150, .at = Vec3(0.9f, 0, 4.9f), .signAt = Vec3(0, 1.1f, 0),
         .colour = Color::Hex(0x5FB8FF), .kind = P::Kind::Couch, .accent = Color::Hex(0xFFD54A), .model = Models::Couch},
        {.spot = "LampParent", .title = "LAMP", .price = 2000, .at = Vec3(4.8f, 0, 4.8f), .signAt = Vec3(0, 1.7f, 0),
         .colour = Color::Hex(0xFFD54A), .kind = P::Kind::Lamp, .main = Color::Hex(0xFFE9A8),
         .accent = Color::Hex(0x4B5563), .model = Models::Lamp},
        {.spot = "PlantParent", .title = "PLANT", .price = 2600, .at = Vec3(4.9f, 0, 1.2f), .signAt = Vec3(0, 1.3f, 0),
         .colour = Color::Hex(0x34C759), .kind = P::Kind::Plant, .main = Color::Hex(0x3E8E41),
         .accent = Color::Hex(0xE07A5F), .model = Models::Plant},
    };
    // Created first because BuildRoom takes it as an argument.
    eng::SceneObject& holder = e.CreateObject("BuyAreaUIManager", &managers);
    // pieces is a local array, so nothing built here may keep a pointer into it after this
    // function returns.
    auto& manager = BuildRoom<game::BuyNewObject, game::BuyAreaUI, game::BuyAreaUIManager>(
        e, room, holder, pieces, RoomLook{Color::Hex(0xE8C9A0), Color::Hex(0xFFD9C2)});
    // The button is read at this moment, so gm.nextLevelButton has to be set before the room is
    // built.
    manager.nextLevelButton1 = gm.nextLevelButton;
}

}  // namespace content
