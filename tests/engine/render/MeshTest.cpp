// Code-made shapes (sound indices, outward faces, unit normals) and material sharing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/Textures.h"
#include "tests/support/TestWorld.h"

namespace eng {
namespace {

struct ShapeCase {
    const char* name;
    std::function<MeshPtr()> make;
    Vec3 centre;   // a point inside the shape: every face must point away from it
};

TEST(Shapes, EveryShapeIsClosedOverItsIndicesAndFacesOutward) {
    const ShapeCase cases[] = {
        {"box", [] { return Shapes::Box({2, 1, 3}); }, Vec3(0)},
        {"rounded box", [] { return Shapes::RoundedBox({2, 1, 3}, 0.3f, 3); }, Vec3(0)},
        {"rounded box, radius too big", [] { return Shapes::RoundedBox({1, 1, 1}, 5.0f, 2); }, Vec3(0)},
        {"sphere", [] { return Shapes::Sphere(0.5f, 16, 10); }, Vec3(0)},
        {"capsule", [] { return Shapes::Capsule(0.5f, 2.0f, 12, 4); }, Vec3(0)},
        {"cylinder", [] { return Shapes::Cylinder(0.5f, 1.0f, 12); }, Vec3(0)},
        {"cone", [] { return Shapes::Cone(0.5f, 1.0f, 12); }, Vec3(0, -0.25f, 0)},
        {"plane", [] { return Shapes::Plane(4.0f, 3); }, Vec3(0, -1, 0)},
        {"quad", [] { return Shapes::Quad({2, 1}); }, Vec3(0, 0, 1)},
        {"left half", [] { return Shapes::QuadHalf({2, 1}, 0); }, Vec3(0, 0, 1)},
    };
    for (const auto& c : cases) {
        MeshPtr mesh = c.make();
        ASSERT_FALSE(mesh->indices.empty()) << c.name;
        ASSERT_EQ(mesh->indices.size() % 3, 0u) << c.name;
        for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size()) << c.name;
        for (const auto& v : mesh->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << c.name;
        int inward = 0;
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            Vec3 a = mesh->vertices[mesh->indices[t]].position, b = mesh->vertices[mesh->indices[t + 1]].position,
                 d = mesh->vertices[mesh->indices[t + 2]].position;
            Vec3 face = glm::cross(b - a, d - a);
            if (glm::dot(face, (a + b + d) / 3.0f - c.centre) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << c.name;
    }
}

TEST(Shapes, SizesAndHalvesCoverWhatTheySay) {
    MeshPtr box = Shapes::Box({2, 1, 3});
    EXPECT_EQ(box->BoundsMin(), Vec3(-1, -0.5f, -1.5f));
    EXPECT_EQ(box->BoundsMax(), Vec3(1, 0.5f, 1.5f));
    MeshPtr capsule = Shapes::Capsule(0.5f, 2.0f);
    EXPECT_NEAR(capsule->BoundsMax().y, 1.0f, 1e-5f);
    EXPECT_NEAR(capsule->BoundsMin().y, -1.0f, 1e-5f);
    // The two halves of a note tile it exactly, textures included.
    MeshPtr left = Shapes::QuadHalf({2, 1}, 0), right = Shapes::QuadHalf({2, 1}, 1);
    EXPECT_EQ(left->BoundsMin().x, -1.0f);
    EXPECT_EQ(left->BoundsMax().x, 0.0f);
    EXPECT_EQ(right->BoundsMin().x, 0.0f);
    for (const auto& v : left->vertices) EXPECT_LE(v.uv.x, 0.5f);
    for (const auto& v : right->vertices) EXPECT_GE(v.uv.x, 0.5f);
}

TEST(MaterialInstances, OwnInstanceCopiesSharedOneAndHandedInstanceIsShared) {
    test::TestWorld world;
    auto shared = std::make_shared<Material>(Color::Hex(0x7BC67E));
    auto& a = world.Spawn("NoteA").AddComponent<MeshRenderer>(Shapes::Quad(), shared);
    auto& b = world.Spawn("NoteB").AddComponent<MeshRenderer>(Shapes::Quad(), shared);
    EXPECT_EQ(a.SharedMaterial(), b.SharedMaterial());

    // Asking for its own material copies once: edits no longer reach the other note.
    MaterialPtr own = a.Material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.Material(), own);
    own->color = Color::Hex(0xE5484D);
    EXPECT_EQ(shared->color, Color::Hex(0x7BC67E));
    EXPECT_EQ(b.SharedMaterial()->color, Color::Hex(0x7BC67E));

    // Handing the instance to a cut piece shares it: the piece's Material() is the same one.
    auto& piece = world.Spawn("Piece").AddComponent<MeshRenderer>(Shapes::QuadHalf({1, 1}, 0), nullptr);
    piece.SetMaterial(a.Material());
    EXPECT_EQ(piece.Material(), own);
    piece.Material()->color = Color::White();
    EXPECT_EQ(a.SharedMaterial()->color, Color::White());

    // A renderer without any material still answers with one of its own.
    auto& bare = world.Spawn("Bare").AddComponent<MeshRenderer>();
    ASSERT_NE(bare.Material(), nullptr);
}

TEST(MaterialInstances, TemplateCopiesShareUntilTheyAskForTheirOwn) {
    test::TestWorld world;
    auto shared = std::make_shared<Material>(Color::White());
    SceneObject* tmpl = nullptr;
    world.LoadScene([&](Engine& e, Scene&) {
        tmpl = &e.CreateTemplate("Note");
        auto& r = tmpl->AddComponent<MeshRenderer>(Shapes::Quad(), shared);
        r.Material();   // the template owns an instance; copies must not write into it
    });
    SceneObject& copy1 = world.engine().Instantiate(*tmpl);
    SceneObject& copy2 = world.engine().Instantiate(*tmpl);
    auto* r1 = copy1.GetComponent<MeshRenderer>();
    auto* r2 = copy2.GetComponent<MeshRenderer>();
    EXPECT_EQ(r1->SharedMaterial(), r2->SharedMaterial());
    r1->Material()->color = Color::Black();
    EXPECT_EQ(r2->SharedMaterial()->color, Color::White());
    EXPECT_EQ(tmpl->GetComponent<MeshRenderer>()->SharedMaterial()->color, Color::White());
}

TEST(Textures, PaintedTextShowsOnARoundedCard) {
    Image card(256, 128, Rgba8{0, 0, 0, 0});
    Textures::FillRoundedRect(card, 0, 0, 256, 128, 10, Color::Hex(0xF2A65A));
    ASSERT_TRUE(Textures::DrawText(card, "50", 128, 64, 70, Color::White(), Color::Black(), 3));
    // The text puts white letters and their dark outline into the middle band, which the
    // plain card does not have.
    int white = 0, dark = 0;
    for (int y = 40; y < 88; ++y)
        for (int x = 80; x < 176; ++x) {
            Rgba8 p = card.GetPixel(x, y);
            if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
            if (p.r < 90 && p.g < 70) ++dark;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(dark, 200);
    // Corners outside the rounded rectangle stay transparent; its middle edge is covered.
    EXPECT_EQ(card.GetPixel(0, 0).a, 0);
    EXPECT_EQ(card.GetPixel(0, 64).a, 255);
}

}  // namespace
}  // namespace eng
