// Builds the runner tutorial's banknote, its halves and the idle hint.
#include "content/runner/TutorialContent.h"

#include <vector>

#include "content/art/InterfaceSprites.h"
#include "content/art/NoteFaces.h"
#include "content/idle/SignHint.h"
#include "content/idle/RoomSignFace.h"
#include "content/kit/PhysicsLayers.h"
#include "content/runner/MoneyTemplates.h"
#include "content/runner/TaughtHint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/idle/RoomTables.h"
#include "game/frame/GManager.h"
#include "game/guidance/Tutorial.h"
#include "game/guidance/TutorialIdle.h"
#include "game/guidance/TutorialSlicedMoney.h"
#include "game/runner/SlicedTwo.h"

namespace content {
namespace {

// Over the room signs (20), under the panels (30).
constexpr int IdleHintSortOrder = 21;
// The hand picture's fingertip, fractions of its rectangle.
constexpr eng::Vec2 HandFingertip{0.39f, 0.96f};

constexpr float Width = 2.4f;
constexpr float Height = 1.2f;

eng::MaterialPtr Face() {
    auto m = eng::TexturedMaterial(NoteFaces::Banknote(1, eng::Color::Hex(0x9CBF9A), eng::Color::Hex(0x3E8E41)));
    m->lit = false;
    // One-sided: the tutorial note and its pieces carry a back face that is not mirrored.
    m->blend = eng::BlendMode::Transparent;
    return m;
}

eng::MaterialPtr HandLook() {
    auto m = eng::TexturedMaterial(InterfaceSprites::Hand());
    m->lit = false;
    m->doubleSided = true;   // a half's hint is turned half round to face the other way
    m->blend = eng::BlendMode::Transparent;
    return m;
}

// A pointing hand that swipes across its note in a loop while it is shown.
eng::SceneObject& Hand(eng::Engine& e, eng::SceneObject& parent, eng::Vec3 at, eng::Vec3 reach) {
    eng::SceneObject& hand = eng::AddPart(e, parent, "Hand", eng::Shapes::Quad(eng::Vec2(0.9f)), HandLook(), at);
    hand.AddComponent<eng::Animator>().AddState(
        eng::AnimState{"Swipe", "", true, eng::AnimClips::Sweep(reach, 0.8f), "", 0.0f});
    hand.SetActive(false);
    return hand;
}

// The pieces a tutorial half breaks into: two quarters that fall onto the pile.
eng::SceneObject& Quarters(eng::Engine& e, const eng::MaterialPtr& face) {
    eng::SceneObject& root = e.CreateTemplate("TutorialQuarters");
    for (int part = 0; part < 2; ++part) {
        eng::SceneObject& q = eng::AddPart(e, root, part ? "Right" : "Left",
                                           eng::Shapes::TwoSidedQuadHalf(eng::Vec2(Width * 0.5f, Height), part), face,
                                           eng::Vec3(0.0f, 0.0f, part ? 0.3f : -0.3f));
        q.SetLocalRotation(CutPieceTurn());
        q.AddComponent<eng::Rigidbody>().SetMass(0.3f);
        auto& box = q.AddComponent<eng::BoxCollider>();
        box.SetSize(eng::Vec3(Width * 0.25f, Height, 0.6f));
        box.SetLayer(PhysicsLayers::Piece);
        q.AddComponent<game::SlicedTwo>();
    }
    return root;
}

// The cut tutorial banknote: two halves, each with its body, colliders, hint and behaviour.
eng::SceneObject& Halves(eng::Engine& e, const eng::MaterialPtr& face) {
    eng::SceneObject& quarters = Quarters(e, face);
    eng::SceneObject& root = e.CreateTemplate("TutorialSlicedNote");
    for (int part = 0; part < 2; ++part) {
        eng::SceneObject& holder = e.CreateObject(part ? "RightBanknote" : "LeftBanknote", &root);
        holder.SetLocalRotation(CutPieceTurn());
        eng::SceneObject& half = eng::AddPart(e, holder, "Banknote", eng::Shapes::TwoSidedQuadHalf(eng::Vec2(Width, Height), part),
                                              face, eng::Vec3(part ? 0.15f : -0.15f, 0.0f, 0.0f));
        auto& body = half.AddComponent<eng::Rigidbody>();
        body.SetMass(0.3f);
        body.SetDrag(0.4f);
        auto& box = half.AddComponent<eng::BoxCollider>();
        box.SetSize(eng::Vec3(Width * 0.5f, Height, 0.6f));
        box.SetCenter(eng::Vec3((part ? 0.25f : -0.25f) * Width, 0.0f, 0.0f));
        // The hull is the half's own outline, a thin slab the size of its box.
        auto& hull = half.AddComponent<eng::MeshCollider>();
        const float x0 = part ? 0.0f : -0.5f * Width, x1 = part ? 0.5f * Width : 0.0f;
        std::vector<eng::Vec3> points;
        for (float x : {x0, x1})
            for (float y : {-0.5f * Height, 0.5f * Height})
                for (float z : {-0.3f, 0.3f}) points.emplace_back(x, y, z);
        hull.SetPoints(std::move(points));
        hull.SetTrigger(true);
        auto& sliced = half.AddComponent<game::TutorialSlicedMoney>();
        sliced.slicedMoney = &quarters;
        // Below the half, finger up at its edge: whichever side of the half faces the camera,
        // nothing of the half hides it.
        Hand(e, half, eng::Vec3((part ? 0.6f : -0.6f), -1.05f, -0.05f), eng::Vec3(0.0f, 0.5f, 0.0f))
            .AddComponent<TaughtHint>();
    }
    return root;
}

}  // namespace

void BuildTutorials(eng::Engine& e, RunnerLevel& runner, game::GManager& run) {
    const eng::MaterialPtr face = Face();
    // The tutorial banknote waits below the bottom edge until the tap to start.
    eng::SceneObject& note = e.CreateObject("TutorialMoney", runner.root);
    note.SetPosition(eng::Vec3(0.25f, RunnerArea::SpawnHeight, 0.0f));
    note.AddComponent<eng::BoxCollider>().SetSize(eng::Vec3(Width, Height, 0.6f));
    eng::AddPart(e, note, "MoneyNewModel", eng::Shapes::TwoSidedQuad(eng::Vec2(Width, Height)), face, eng::Vec3(0.0f));
    Hand(e, note, eng::Vec3(0.0f, -0.45f, -0.05f), eng::Vec3(1.3f, 0.15f, 0.0f));
    auto& tutorial = note.AddComponent<game::Tutorial>();
    tutorial.tutorialMoney = &Halves(e, face);

    // The idle hint: a hand on screen pointing at the couch's own sign, under the couch's buy
    // spot (two levels below it, beside where the "Couch" stands), kept on the sign wherever
    // the sign's placement puts it.
    if (run.idle1) {
        // A room without the couch's spot (a test's stand-in) gets the hint two levels below
        // itself, with no sign to point at: it shows nowhere.
        eng::SceneObject* couchSpot = run.idle1->FindChild("CouchParent");
        eng::SceneObject* couchSign = couchSpot ? couchSpot->FindChild(game::RoomNames::Sign) : nullptr;
        eng::SceneObject* couchButton = couchSign ? couchSign->FindChild(game::RoomNames::Button) : nullptr;
        eng::SceneObject& hints = e.CreateObject("TutorialHints", couchSpot ? couchSpot : run.idle1.Get());
        hints.AddComponent<eng::Canvas>().sortOrder = IdleHintSortOrder;
        auto& group = hints.AddComponent<eng::CanvasGroup>();
        group.alpha = 0.0f;   // unseen until placed
        group.blocksRaycasts = false;
        eng::SceneObject& hint = e.CreateObject("IdleHint", &hints);
        hint.AddComponent<eng::UiRect>().Pin(eng::Vec2(0.0f), eng::Vec2(0.0f), eng::Vec2(0.0f));
        hint.AddComponent<game::TutorialIdle>();
        // The fingertip on the card's lower right corner, the hand tilted to point up and left:
        // it covers neither the picture nor the price. The hint's point is the sign's middle.
        const float cardMiddle = 0.5f * (RoomSignSize::Whole.y - RoomSignSize::Card);
        eng::SceneObject& hand = e.CreateObject("Hand", &hint);
        auto& handRect = hand.AddComponent<eng::UiRect>();
        handRect.Pin(eng::Vec2(0.5f),
                     eng::Vec2(RoomSignSize::Card * 0.5f - 8.0f, cardMiddle - RoomSignSize::Card * 0.5f + 30.0f),
                     eng::Vec2(120.0f, 165.0f));
        handRect.pivot = HandFingertip;
        hand.SetLocalRotation(eng::EulerDegrees(0.0f, 0.0f, 40.0f));
        auto& picture = hand.AddComponent<eng::UiImage>();
        picture.sprite = InterfaceSprites::Hand();
        picture.raycastTarget = false;
        auto& follow = hints.AddComponent<SignHint>();
        follow.sign = couchButton ? couchButton->GetComponent<eng::UiRect>() : nullptr;
        follow.signGroup = couchSign ? couchSign->GetComponent<eng::CanvasGroup>() : nullptr;
        follow.hint = hint.GetComponent<eng::UiRect>();
    }
}

}  // namespace content
