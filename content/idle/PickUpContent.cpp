// The money pick-up: three notes in a fan, a bob and a turn, and its volume.
#include "content/idle/PickUpContent.h"

#include <cmath>

#include "content/art/NoteFaces.h"
#include "content/kit/Palette.h"
#include "content/kit/PhysicsLayers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"
#include "game/frame/Tags.h"

namespace content {
namespace {

const eng::MaterialPtr& NoteMaterial() {
    // Made on the first call and then shared by every note of every pick-up, so a change to this
    // material shows on all of them.
    static const eng::MaterialPtr material = [] {
        auto m = eng::TexturedMaterial(NoteFaces::Banknote(5, Palette::NotePaper, Palette::NoteBorder));
        return m;
    }();
    return material;
}

// Half a turn every 2 s and a hop of 0.15: it catches the eye without hurrying.
eng::AnimClip Hover() {
    return [](float t) {
        eng::AnimPose p;
        // The sine is remapped to 0..1, so the height stays between 0 and 0.15; at t = 0 it is
        // 0.075.
        p.position.y = 0.15f * (0.5f + 0.5f * std::sin(t * 3.0f));
        p.eulerDegrees.y = 90.0f * t;
        return p;
    };
}

}  // namespace

eng::SceneObject& BuildMoneyPickUp(eng::Engine& e, eng::SceneObject& parent, const char* name, eng::Vec3 at) {
    eng::SceneObject& pickUp = e.CreateObject(name, &parent);
    pickUp.SetTag(game::Tags::Money);
    pickUp.SetLocalPosition(at);
    auto& volume = pickUp.AddComponent<eng::BoxCollider>();
    volume.SetTrigger(true);
    volume.SetLayer(PhysicsLayers::Zone);
    volume.SetSize(eng::Vec3(0.9f, 1.2f, 0.9f));
    // Half the height of 1.2, so the volume stands on the floor point.
    volume.SetCenter(eng::Vec3(0.0f, 0.6f, 0.0f));

    eng::SceneObject& bundle = e.CreateObject("Bundle", &pickUp);
    bundle.SetLocalPosition(eng::Vec3(0.0f, 0.35f, 0.0f));
    auto note = eng::Shapes::Box(eng::Vec3(0.8f, 0.04f, 0.4f));
    for (int i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the heights are 0, 0.05 and 0.10 and the turns -20, 0 and 20 degrees.
        // The step exceeds the 0.04 thickness, which keeps the notes from cutting into each other.
        eng::SceneObject& n = eng::AddPart(e, bundle, "Note", note, NoteMaterial(), eng::Vec3(0.0f, 0.05f * i, 0.0f),
                                           eng::Vec3(1.0f), eng::Vec3(0.0f, -20.0f + 20.0f * i, 0.0f));
        // One shadow serves the whole fan; three would overlap.
        if (i == 0) n.GetComponent<eng::MeshRenderer>()->castBlobShadow = true;
    }
    auto& animator = pickUp.AddComponent<eng::Animator>();
    // "Bundle" must match the child's name above: the clip moves that child, so the trigger volume
    // on the root stays still.
    animator.AddState(eng::AnimState{"Hover", "", true, Hover(), "Bundle", 0.0f});
    return pickUp;
}

}  // namespace content
