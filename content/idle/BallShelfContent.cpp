// The shelf, its balls in the order they are taken, and the area pad.
#include "content/idle/BallShelfContent.h"

#include "content/kit/PhysicsLayers.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"
#include "game/frame/Tags.h"
#include "game/idle/BallDistributorManager.h"

namespace content {

// Everything hangs under the shelf object, so moving the shelf carries its balls and pad along. A
// ballCount of zero or less gives an empty shelf and an empty ball list.
eng::SceneObject& BuildBallShelf(eng::Engine& e, eng::SceneObject& parent, eng::Vec3 at, int ballCount) {
    eng::SceneObject& shelf = e.CreateObject("BallShelf", &parent);
    shelf.SetLocalPosition(at);
    const auto wood = eng::ColorMaterial(eng::Color::Hex(0xB9825A));
    const auto woodDark = eng::ColorMaterial(eng::Color::Hex(0x8E5E3B));
    auto board = eng::Shapes::RoundedBox(eng::Vec3(3.4f, 0.12f, 0.9f), 0.05f);
    auto side = eng::Shapes::RoundedBox(eng::Vec3(0.14f, 1.5f, 0.9f), 0.05f);
    eng::AddPart(e, shelf, "Base", board, wood, eng::Vec3(0.0f, 0.1f, 0.0f));
    eng::AddPart(e, shelf, "Middle", board, wood, eng::Vec3(0.0f, 0.75f, 0.0f));
    eng::AddPart(e, shelf, "Top", board, wood, eng::Vec3(0.0f, 1.45f, 0.0f));
    eng::AddPart(e, shelf, "SideLeft", side, woodDark, eng::Vec3(-1.7f, 0.78f, 0.0f));
    eng::AddPart(e, shelf, "SideRight", side, woodDark, eng::Vec3(1.7f, 0.78f, 0.0f));
    auto& solid = shelf.AddComponent<eng::BoxCollider>();
    solid.SetSize(eng::Vec3(3.5f, 1.6f, 0.9f));
    solid.SetCenter(eng::Vec3(0.0f, 0.8f, 0.0f));
    // Needs the parts above to exist already, because the renderer is looked up among the children
    // and used without a null check.
    shelf.GetComponentInChildren<eng::MeshRenderer>()->castBlobShadow = true;

    auto& manager = shelf.AddComponent<game::BallDistributorManager>();
    const eng::Color colors[] = {eng::Color::Hex(0xE5484D), eng::Color::Hex(0xF5A524), eng::Color::Hex(0x4EA8F2),
                                 eng::Color::Hex(0x34C759), eng::Color::Hex(0xA66CFF), eng::Color::Hex(0xFF7EB6)};
    // One mesh serves every ball; only the material differs.
    auto ball = eng::Shapes::Sphere(BallDiameter * 0.5f, 16, 10);
    // The upper row first: it is the one the player sees empty out.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            const int n = row * 5 + i;
            // Leaves the inner loop only, but the next row starts at a higher n and stops at once:
            // with ballCount 3, row 0 ends at n = 3 and row 1 at n = 5.
            if (n >= ballCount) break;
            // Each height is the board's centre plus half its thickness plus the ball's radius:
            // 1.45 + 0.06 + 0.25 = 1.76 above, 0.75 + 0.06 + 0.25 = 1.06 below. The 0.65 step
            // leaves 0.15 between neighbours.
            eng::SceneObject& b = eng::AddPart(e, shelf, "Ball" + std::to_string(n), ball,
                                               eng::ColorMaterial(colors[n % 6]),
                                               eng::Vec3(-1.3f + 0.65f * i, row == 0 ? 1.76f : 1.06f, 0.0f));
            manager.rafBalls.emplace_back(b);
        }

    eng::SceneObject& area = e.CreateObject("RafBallArea", &shelf);
    area.SetTag(game::Tags::RafBallArea);
    // The pad is 2 deep, so it covers z -2.9 to -0.9 and stays clear of the solid box's front at
    // -0.45.
    area.SetLocalPosition(eng::Vec3(0.0f, 0.0f, -1.9f));
    eng::AddPart(e, area, "Pad", eng::Shapes::RoundedBox(eng::Vec3(2.8f, 0.06f, 2.0f), 0.3f),
                 eng::ColorMaterial(eng::Color::Hex(0xA66CFF)), eng::Vec3(0.0f, 0.03f, 0.0f));
    // Its top is at 0.075 against the outer pad's 0.06, so the two faces don't flicker.
    eng::AddPart(e, area, "PadInner", eng::Shapes::RoundedBox(eng::Vec3(2.45f, 0.07f, 1.65f), 0.22f),
                 eng::ColorMaterial(eng::Color::Hex(0xD9C4FF)), eng::Vec3(0.0f, 0.04f, 0.0f));
    auto& volume = area.AddComponent<eng::BoxCollider>();
    volume.SetTrigger(true);
    volume.SetLayer(PhysicsLayers::Zone);
    // Same footprint as the pad, reaching from the floor to y 1.2.
    volume.SetSize(eng::Vec3(2.8f, 1.2f, 2.0f));
    volume.SetCenter(eng::Vec3(0.0f, 0.6f, 0.0f));
    return shelf;
}

}  // namespace content
