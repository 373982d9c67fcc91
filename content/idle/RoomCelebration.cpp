// The celebration's parts: three confetti streams in the palette's colours falling over the
// room, and a burst of gold and white sparks for a piece. The camera keeps its own smoothing,
// so turning it to the room and back is a camera move, not a cut.
#include "content/idle/RoomCelebration.h"

#include "content/idle/IdleCameraFollow.h"
#include "engine/render/ParticleEffect.h"
#include "game/frame/GManager.h"
#include "game/idle/BuyAreaUIManager.h"
#include "game/idle/BuyIdle2UIManager.h"
#include "game/idle/BuyIdle3UIManager.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec3;

// Gives each finished room its effects: a burst for the manager to use at a purchase, and a hidden
// celebration object whose showing and hiding drive everything else. BuildRoomCelebrations finds
// the managers by type, so the rooms must be built first, and Dress makes and links the objects
// for each. Showing the celebration plays the confetti and turns the idle camera to the room;
// hiding it stops the confetti and puts the camera's saved target and offset back.
eng::ParticleEffect& Confetti(eng::Engine& e, eng::SceneObject& parent, int index, Color a, Color b) {
    eng::SceneObject& o = e.CreateObject(index == 0 ? "Confetti0" : index == 1 ? "Confetti1" : "Confetti2", &parent);
    o.SetLocalPosition(Vec3(0.0f, 7.0f, 0.0f));
    auto& effect = o.AddComponent<eng::ParticleEffect>();
    // The pieces are thrown upward in a wide cone and gravity brings them down. They fade to
    // colour b at zero alpha, which needs the transparent blend. Seeds 31, 48 and 65 keep the
    // three streams from moving alike.
    effect.settings = {
        .burstCount = 60,
        .emissionRate = 12.0f,
        .duration = 2.5f,
        .loop = true,   // it rains until the level is left
        .speedMin = 2.0f,
        .speedMax = 6.0f,
        .lifetimeMin = 2.0f,
        .lifetimeMax = 3.2f,
        .sizeStart = 0.38f,
        .sizeEnd = 0.28f,
        .colorA = a,
        .colorB = b,
        .colorEnd = Color(b.r, b.g, b.b, 0.0f),
        .gravity = Vec3(0.0f, -3.0f, 0.0f),
        .drag = 0.8f,
        .direction = Vec3(0.0f, 1.0f, 0.0f),
        .spreadDegrees = 75.0f,
        .shapeRadius = 4.5f,
        .blend = eng::BlendMode::Transparent,
        .seed = static_cast<uint32_t>(31 + index * 17),
    };
    return effect;
}

eng::ParticleEffect& PlaceBurst(eng::Engine& e, eng::SceneObject& room) {
    auto& effect = e.CreateObject("PlaceBurst", &room).AddComponent<eng::ParticleEffect>();
    // The sparks shrink to nothing within half a second, so they need no end colour to fade to.
    effect.settings = {
        .burstCount = 36,
        .duration = 0.1f,
        .speedMin = 1.5f,
        .speedMax = 4.0f,
        .lifetimeMin = 0.3f,
        .lifetimeMax = 0.5f,
        .sizeStart = 0.22f,
        .sizeEnd = 0.0f,
        .colorA = Color::Hex(0xFFD966),
        .colorB = Color::White(),
        .gravity = Vec3(0.0f, -4.0f, 0.0f),
        .drag = 1.5f,
        .shapeRadius = 0.4f,
        .seed = 5,
    };
    return effect;
}

void Dress(eng::Engine& e, game::RoomManager& manager, eng::SceneObject& room, IdleCameraFollow* follow) {
    manager.placeBurst = &PlaceBurst(e, room);
    eng::SceneObject& party = e.CreateObject("Celebration", &room);
    auto& view = party.AddComponent<RoomCelebrationView>();
    view.follow = follow;
    view.focus = &party;   // the room's middle, on its floor
    view.confetti[0] = &Confetti(e, party, 0, Color::Hex(0xFF5C8A), Color::Hex(0xFFC83D));
    view.confetti[1] = &Confetti(e, party, 1, Color::Hex(0x34C759), Color::Hex(0x8FD3FF));
    view.confetti[2] = &Confetti(e, party, 2, Color::Hex(0xB58CFF), Color::White());
    // Hidden only after the view has its camera, focus and confetti, so the manager's later
    // showing finds them all set.
    party.SetActive(false);
    manager.celebration = &party;
}

}  // namespace

void RoomCelebrationView::OnEnable() {
    for (auto& c : confetti)
        if (c) c->Play();
    IdleCameraFollow* camera = follow.Get();
    // Without a camera the confetti still plays. The turned_ check keeps a repeated enable from
    // saving the celebration's own view as the one to return to, and from widening the offset
    // twice (1.35 times 1.35 is about 1.82).
    if (!camera || turned_) return;
    // Both values are saved before the camera is changed, since OnDisable has no other source for
    // them.
    followed_ = camera->target;
    offset_ = camera->offset;
    camera->target = focus;
    // Scaling the whole offset keeps the viewing direction and only adds distance: (0, 10, -10)
    // would become (0, 13.5, -13.5).
    camera->offset = offset_ * pullBack;
    turned_ = true;
}

void RoomCelebrationView::OnDisable() {
    for (auto& c : confetti)
        if (c) c->Stop();
    IdleCameraFollow* camera = follow.Get();
    // Restores only after a turn that was really made; otherwise the empty followed_ and zero
    // offset_ would overwrite the camera's settings.
    if (!camera || !turned_) return;
    // Anything else that changes the camera's target or offset during the celebration is
    // overwritten here.
    camera->target = followed_;
    camera->offset = offset_;
    turned_ = false;
}

void BuildRoomCelebrations(eng::Engine& e, game::GManager& gm) {
    // One camera serves all the rooms, and it may be null: the views then show confetti alone.
    IdleCameraFollow* follow = e.FindFirstObjectOfType<IdleCameraFollow>();
    // A room is dressed only if both its manager and its room object exist, because the effects
    // hang under the room while the manager sits elsewhere.
    if (auto* m = e.FindFirstObjectOfType<game::BuyAreaUIManager>(); m && gm.idle1) Dress(e, *m, *gm.idle1, follow);
    if (auto* m = e.FindFirstObjectOfType<game::BuyIdle2UIManager>(); m && gm.idle2) Dress(e, *m, *gm.idle2, follow);
    if (auto* m = e.FindFirstObjectOfType<game::BuyIdle3UIManager>(); m && gm.idle3) Dress(e, *m, *gm.idle3, follow);
}

}  // namespace content
