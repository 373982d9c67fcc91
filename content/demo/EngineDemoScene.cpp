// The engine demo scene, made in code.
#include "content/demo/EngineDemoScene.h"

#include "content/art/Models.h"
#include "content/art/NoteFaces.h"
#include "content/kit/Palette.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Shapes.h"
#include "engine/render/Textures.h"
#include "engine/render/Trail.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace content {
namespace {

// Moves its object under the first touch, at the depth the object already has from the camera.
class DemoDrag : public eng::Cloneable<DemoDrag> {
protected:
    // Without a main camera or a touch the object stays where it is. No test is made of where the
    // touch lies, so a touch anywhere on the screen moves the object.
    void OnFrame(float) override {
        const eng::InputState& input = GetEngine().Input();
        eng::Camera* camera = eng::Camera::Main();
        if (!camera || input.touchCount == 0) return;
        // Feeding the object's own depth back into the reverse conversion keeps it in a plane
        // parallel to the view, so it neither approaches nor recedes while dragged.
        float depth = camera->WorldToScreenPoint(Owner().Position()).z;
        eng::Vec2 p = input.GetTouch(0).position;
        Owner().SetPosition(camera->ScreenToWorldPoint({p.x, p.y, depth}));
    }
};

// Turns its object about the world's up axis.
class DemoSpin : public eng::Cloneable<DemoSpin> {
public:
    float degreesPerSecond = 45.0f;

protected:
    void OnFrame(float dt) override {
        // The step is multiplied on the left, which applies it about the world's axes; on the
        // right it would follow the object's own tilt. At 45 degrees a second, a 0.02 second frame
        // turns it 0.9 degrees.
        Owner().SetRotation(eng::EulerDegrees(0, degreesPerSecond * dt, 0) * Owner().Rotation());
    }
};

// Shakes the camera rig on its object for a moment when Shake() is called, dying away linearly.
class DemoShake : public eng::Cloneable<DemoShake> {
public:
    // Sets the time rather than adding to it, so a call during a shake restarts it at full length.
    void Shake() { left_ = Length; }

protected:
    void OnFrame(float dt) override {
        // The rig must sit on the same object; without one the countdown does not advance.
        auto* rig = Owner().GetComponent<eng::CameraRig>();
        // Once the time is used up the gain is no longer written, so an idle shake leaves the
        // rig's setting alone.
        if (!rig || left_ <= 0.0f) return;
        left_ -= dt;
        // Halfway, with 0.2 seconds left, the gain is 2.5. The frame that crosses zero writes
        // exactly 0; without that the last small gain would stay on.
        rig->noise.amplitudeGain = left_ > 0.0f ? 5.0f * left_ / Length : 0.0f;
    }

private:
    // Also the divisor of the fade, so it must stay above zero.
    static constexpr float Length = 0.4f;
    float left_ = 0.0f;
};

// The anchor is a fraction of the parent's rectangle and the position an offset from it, so a
// label at the top takes a negative y.
eng::Label& AddLabel(eng::Engine& e, eng::SceneObject& parent, const char* name, const char* text, eng::Vec2 anchor,
                     eng::Vec2 position, eng::Vec2 size, float fontSize) {
    eng::SceneObject& o = e.CreateObject(name, &parent);
    o.AddComponent<eng::UiRect>().Pin(anchor, position, size);
    auto& label = o.AddComponent<eng::Label>();
    label.style.fontSize = fontSize;
    label.outlineColor = Palette::Dark;
    label.outlineWidth = 4.0f;
    label.SetText(text);
    return label;
}

// Creates an object without a parent, so the position is in world space. The mesh pointer is taken
// by value and moved into the renderer.
eng::SceneObject& Shape(eng::Engine& e, const char* name, eng::MeshPtr mesh, eng::Color c, eng::Vec3 at) {
    eng::SceneObject& o = e.CreateObject(name);
    o.SetPosition(at);
    auto& r = o.AddComponent<eng::MeshRenderer>(std::move(mesh), eng::ColorMaterial(c));
    r.castBlobShadow = true;
    return o;
}

}  // namespace

// Everything is made through the engine, so the scene argument goes unnamed. The camera comes
// first because the button at the end needs its shake component.
void BuildEngineDemoScene(eng::Engine& e, eng::Scene&) {
    using eng::Color;
    using eng::Vec3;

    eng::SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.SetPosition({0, 7.5f, -11});
    // From a height of 7.5 and z = -11, a 30 degree downward view meets the floor near z = 2, in
    // the middle of the shapes.
    cam.SetRotation(eng::EulerDegrees(30, 0, 0));
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.fieldOfView = 55.0f;
    camera.clearMode = eng::ClearMode::VerticalGradient;
    camera.gradientTop = Color::Hex(0x8FD3FF);
    camera.gradientBottom = Color::Hex(0xE8F7FF);
    // DemoShake looks for this rig on its own object, so both belong on the camera.
    cam.AddComponent<eng::CameraRig>();
    auto& shake = cam.AddComponent<DemoShake>();

    eng::SceneObject& sun = e.CreateObject("Sun");
    sun.SetRotation(eng::EulerDegrees(50, -30, 0));
    sun.AddComponent<eng::Light>();

    eng::SceneObject& floor = e.CreateObject("Floor");
    floor.AddComponent<eng::MeshRenderer>(
        eng::Shapes::Plane(20.0f, 2), eng::TexturedMaterial(eng::Textures::WoodPlanks(Color::Hex(0xE9C9A0), Color::Hex(0xB98A5E))));

    // Each shape's y is half its height, which rests it on the floor: the box is 1.0 tall and
    // placed at 0.5, the cone 1.3 and at 0.65.
    Shape(e, "RoundedBox", eng::Shapes::RoundedBox({1.4f, 1.0f, 1.4f}, 0.25f), Color::Hex(0xFF8A80), {-3.2f, 0.5f, 1.5f});
    Shape(e, "Sphere", eng::Shapes::Sphere(0.6f), Color::Hex(0x7FD1AE), {-1.4f, 0.6f, 2.8f});
    Shape(e, "Cylinder", eng::Shapes::Cylinder(0.5f, 1.2f), Color::Hex(0xFFD166), {1.5f, 0.6f, 3.0f});
    Shape(e, "Cone", eng::Shapes::Cone(0.6f, 1.3f), Color::Hex(0x9B8CFF), {3.3f, 0.65f, 1.6f});

    eng::SceneObject& couch = e.CreateObject("Couch");
    couch.SetPosition({0.2f, 0, 4.2f});
    Models::Couch(e, couch, Color::Hex(0x5B8DEF), Color::Hex(0xF6F1E9));

    eng::SceneObject& note = e.CreateObject("Banknote");
    note.SetPosition({0, 2.6f, 1.0f});
    auto noteMaterial = eng::TexturedMaterial(NoteFaces::Banknote(100, Color::Hex(0x7BC67E), Color::Hex(0x3E8E41)));
    // The note spins, so its back faces the camera for part of each turn and has to be drawn too.
    noteMaterial->doubleSided = true;
    // The quad is twice as wide as it is high, like the default 256 x 128 face, so the print is
    // not stretched.
    note.AddComponent<eng::MeshRenderer>(eng::Shapes::Quad({2.4f, 1.2f}), noteMaterial).castBlobShadow = true;
    note.AddComponent<DemoSpin>();

    eng::SceneObject& player = e.CreateObject("Player");
    player.SetPosition({2.8f, 0, -0.6f});
    // The character looks along +z, so 180 degrees would face it straight back toward the camera's
    // side; 200 adds a slight angle.
    player.SetRotation(eng::EulerDegrees(0, 200, 0));
    Models::Character(e, player, Color::Hex(0xFFB347), Color::Hex(0xFFE0BD));
    auto& animator = player.AddComponent<eng::Animator>();
    animator.AddBool("Walk", true);
    animator.AddBool("Idle");
    // Both states animate the "Body" child built by Models::Character above, so the bobbing leaves
    // the player's root where the scene put it. Renaming that child means changing these too.
    animator.AddState({"Walk", "Walk", true, eng::AnimClips::Bob(0.12f, 2.0f, 6.0f), "Body", 0.1f});
    animator.AddState({"Idle", "", true, eng::AnimClips::Breathe(0.03f, 0.6f), "Body", 0.2f});

    eng::SceneObject& fountain = e.CreateObject("Fountain");
    fountain.SetPosition({-2.6f, 0.2f, -0.4f});
    // Replaces the whole settings struct, so fields not named here take their defaults, and the
    // names must follow the struct's declaration order. At 60 particles a second living 0.7 to 1
    // second, the steady stream holds about 42 to 60 at once.
    fountain.AddComponent<eng::ParticleEffect>().settings = {
        .burstCount = 10, .emissionRate = 60.0f, .duration = 1.0f, .loop = true, .playOnStart = true,
        .speedMin = 3.0f, .speedMax = 4.5f, .lifetimeMin = 0.7f, .lifetimeMax = 1.0f, .sizeStart = 0.28f,
        .sizeEnd = 0.05f, .colorA = Palette::NotePaper, .colorB = Color::Hex(0xD9FFDA), .spreadDegrees = 18.0f,
        .seed = 7};

    eng::SceneObject& ball = e.CreateObject("DragBall");
    ball.SetPosition({0, 0.6f, -1.2f});
    auto& ballRenderer = ball.AddComponent<eng::MeshRenderer>(eng::Shapes::Sphere(0.45f), eng::ColorMaterial(Color::Hex(0xFF5E7E)));
    ballRenderer.castBlobShadow = true;
    auto& trail = ball.AddComponent<eng::Trail>();
    trail.time = 0.35f;
    trail.startWidth = 0.5f;
    trail.startColor = Color(1.0f, 1.0f, 1.0f, 0.9f);
    // Zero alpha lets the tail fade out instead of ending in a hard edge.
    trail.endColor = Color(0.55f, 0.8f, 1.0f, 0.0f);
    ball.AddComponent<DemoDrag>();

    // The interface: a title at the top and a button in the thumb zone that shakes the camera.
    eng::SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    AddLabel(e, canvas, "Title", "Engine demo", {0.5f, 1.0f}, {0, -140}, {900, 140}, 96.0f);
    AddLabel(e, canvas, "Hint", "Drag the pink ball", {0.5f, 1.0f}, {0, -260}, {900, 80}, 48.0f);
    eng::SceneObject& button = e.CreateObject("ShakeButton", &canvas);
    // Anchored to the bottom centre, so here a positive y moves it up from the screen's edge.
    button.AddComponent<eng::UiRect>().Pin({0.5f, 0.0f}, {0, 220}, {560, 150});
    button.AddComponent<eng::UiImage>().color = Palette::Green;
    auto& press = button.AddComponent<eng::Button>();
    // Normal and highlighted share one colour, so only a press changes the look, by a fifth toward
    // black.
    press.colors.normal = press.colors.highlighted = Palette::Green;
    press.colors.pressed = eng::Color::Lerp(Palette::Green, eng::Color::Black(), 0.2f);
    // The listener keeps a handle instead of a plain reference and checks it on each click, so a
    // click after the shake component is gone does nothing.
    eng::Ref<DemoShake> shakeRef(shake);
    press.onClick.AddListener([shakeRef] {
        if (DemoShake* s = shakeRef.Get()) s->Shake();
    });
    // A child of the button with the same size, so the word stays centred on it and moves with it.
    AddLabel(e, button, "Text", "Shake", {0.5f, 0.5f}, {0, 0}, {560, 150}, 64.0f);
}

}  // namespace content
