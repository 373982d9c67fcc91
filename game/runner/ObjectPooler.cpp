// Building the pools when the level starts, and the three hand-outs.
#include "game/runner/ObjectPooler.h"

#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/runner/IPooledObject.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/PileBorder.h"

namespace game {
namespace {

// The parts of a sliced or second-cut note that its hand-out touches, looked up before anything
// changes so that a broken copy fails without being half set up.
struct SlicedParts {
    eng::SceneObject* right = nullptr;   // "RightBanknote/Banknote"
    eng::SceneObject* left = nullptr;    // "LeftBanknote/Banknote"
    eng::MeshRenderer* rightRenderer = nullptr;
    eng::MeshRenderer* leftRenderer = nullptr;
    eng::SceneObject* cut = nullptr;     // "MoneyCut", the cut effect
    eng::Rigidbody* rightBody = nullptr;
    eng::Rigidbody* leftBody = nullptr;
    eng::ParticleEffect* burst = nullptr;   // "MoneyCut/MoneyCut"
    eng::ParticleEffect* decal = nullptr;   // "MoneyCut/MoneyExplosionDecalGreen"
};

eng::SceneObject& Need(eng::SceneObject& root, const char* path) {
    eng::SceneObject* child = root.FindChild(path);
    if (!child) eng::FailSetup("%s has no child \"%s\"", root.Path().c_str(), path);
    return *child;
}

template <class T>
T& NeedComponent(eng::SceneObject& object, const char* what) {
    T* c = object.GetComponent<T>();
    if (!c) eng::FailSetup("%s has no %s", object.Path().c_str(), what);
    return *c;
}

SlicedParts FindSlicedParts(eng::SceneObject& note) {
    SlicedParts p;
    p.right = &Need(note, "RightBanknote/Banknote");
    p.left = &Need(note, "LeftBanknote/Banknote");
    p.rightRenderer = &NeedComponent<eng::MeshRenderer>(*p.right, "mesh renderer");
    p.leftRenderer = &NeedComponent<eng::MeshRenderer>(*p.left, "mesh renderer");
    p.rightBody = &NeedComponent<eng::Rigidbody>(*p.right, "rigid body");
    p.leftBody = &NeedComponent<eng::Rigidbody>(*p.left, "rigid body");
    p.cut = &Need(note, "MoneyCut");
    p.burst = &NeedComponent<eng::ParticleEffect>(Need(*p.cut, "MoneyCut"), "particle effect");
    p.decal = &NeedComponent<eng::ParticleEffect>(Need(*p.cut, "MoneyExplosionDecalGreen"), "particle effect");
    return p;
}

// Both cut notes come out the same way: shown, turned first, then placed, both pieces in the
// cut note's look.
void PlaceCutNote(eng::SceneObject& note, const SlicedParts& parts, const eng::MaterialPtr& mat, eng::Quat rotation,
                  eng::Vec3 position) {
    note.SetActive(true);
    note.SetRotation(rotation);
    note.SetPosition(position);
    parts.rightRenderer->SetMaterial(mat);
    parts.leftRenderer->SetMaterial(mat);
}

// The push that drives the two pieces apart: strong at the cut, nothing a unit away.
void PushApart(eng::Rigidbody& body, eng::Vec3 expPos) {
    float strength = eng::Engine::Current().Time().deltaTime * 50.0f;
    body.AddExplosionForce(strength, expPos, 1.0f, 0.0f, eng::ForceMode::Force);
}

void CallPooledObject(eng::SceneObject& object) {
    if (auto* pooled = object.GetComponent<IPooledObject>()) pooled->OnObjectSpawn();
}

void CopyLocalPose(eng::SceneObject& object, const eng::SceneObject& original) {
    object.SetLocalPosition(original.LocalPosition());
    object.SetLocalRotation(original.LocalRotation());
    object.SetLocalScale(original.LocalScale());
}

// A retired piece back as its template made it: placed, shown, still, its collider as it was,
// and with references to it empty since it was retired.
void RestorePiece(eng::SceneObject& piece, const eng::SceneObject& original) {
    CopyLocalPose(piece, original);
    piece.SetTag(original.Tag());
    auto* look = piece.GetComponent<eng::MeshRenderer>();
    const auto* originalLook = original.GetComponent<eng::MeshRenderer>();
    if (look && originalLook) look->SetEnabled(originalLook->IsEnabled());
    auto* box = piece.GetComponent<eng::BoxCollider>();
    const auto* originalBox = original.GetComponent<eng::BoxCollider>();
    if (box && originalBox) {
        box->SetTrigger(originalBox->IsTrigger());
        box->SetEnabled(originalBox->IsEnabled());
    }
    if (auto* body = piece.GetComponent<eng::Rigidbody>()) {
        body->SetVelocity(eng::Vec3(0.0f));
        body->SetAngularVelocity(eng::Vec3(0.0f));
    }
    piece.SetActive(true);   // under the hidden note: live when the hand-out shows the note
}

// The pieces of a restored note begin again, as they did the first time they started.
void StartPiecesOver(const SlicedParts& parts) {
    CallPooledObject(*parts.right);
    CallPooledObject(*parts.left);
}

}  // namespace

void ObjectPooler::OnCreate() { Instance = this; }

void ObjectPooler::OnStart() {
    moneySpawner = GetEngine().FindFirstObjectOfType<MoneySpawner>();
    BuildPools();
}

void ObjectPooler::BuildPools() {
    eng::Engine& engine = GetEngine();
    poolDictionary.clear();
    for (const Pool& pool : pools) {
        if (poolDictionary.contains(pool.tag))
            eng::FailSetup("two pools are tagged \"%s\"; this and later pools are not built", pool.tag.c_str());
        if (pool.size > 0 && !pool.templateObject)
            eng::FailSetup("pool \"%s\" has no template: give it the object its copies are made from", pool.tag.c_str());
        PoolQueue queue;
        queue.templateObject = pool.templateObject;
        if (pool.size > 0) queue.Reserve(static_cast<std::size_t>(pool.size));
        for (int32_t i = 0; i < pool.size; ++i) {
            eng::SceneObject& copy = engine.Instantiate(*pool.templateObject);
            copy.SetActive(false);
            queue.Append(copy);
        }
        poolDictionary.emplace(pool.tag, std::move(queue));
    }
    // Each copy is a root, and a used one may leave its cut effect at the top as well.
    std::size_t copies = 0;
    for (const auto& entry : poolDictionary) copies += entry.second.Count();
    eng::Scene& scene = engine.ActiveScene();
    scene.ReserveRoots(scene.RootCount() + copies);
}

PoolQueue& ObjectPooler::QueueFor(std::string_view tag) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end())
        eng::FailSetup("no pool tagged \"%.*s\"", static_cast<int>(tag.size()), tag.data());
    if (it->second.IsEmpty())
        eng::FailSetup("pool \"%.*s\" is empty", static_cast<int>(tag.size()), tag.data());
    if (!it->second.Front())
        eng::FailSetup("the next copy of pool \"%.*s\" was destroyed", static_cast<int>(tag.size()),
                       tag.data());
    return it->second;
}

eng::SceneObject* ObjectPooler::SpawnFromPool(std::string_view tag, eng::Vec3 position, eng::Quat rotation) {
    PoolQueue& queue = QueueFor(tag);
    eng::Require(moneySpawner, "no MoneySpawner in the scene");
    eng::SceneObject& note = *queue.Front();
    note.SetActive(true);
    note.SetPosition(position);
    note.SetRotation(rotation);
    moneySpawner->moneys.push_back(note);
    // Back at the end of the ring before the callback, so a failing callback cannot jam the queue.
    queue.Rotate();
    CallPooledObject(note);
    return &note;
}

// A sliced note serves one cut: its cut effect stays behind and its pieces join the pile. When
// the ring comes back to a used copy whose pieces are both gone (fallen out of the play area, cut
// again or blown away), the copy is restored and serves again. One whose pieces still lie in the
// pile keeps them there (they are the player's pile): the ring passes over it to the next copy
// free, and comes back to it in turn. Only when no copy is free, or a used copy lost a piece for
// good (destroyed), does a fresh copy of the template take the front's slot.
eng::SceneObject& ObjectPooler::TakeOneUseCopy(PoolQueue& queue, std::string_view tag, bool& restored) {
    restored = false;
    for (std::size_t passed = 0; passed < queue.Count(); ++passed, queue.Rotate()) {
        if (!queue.Front()) continue;
        if (!queue.IsFrontSpent()) return *queue.Front();
        if (RestoreSpent(queue)) {
            restored = true;
            return *queue.Front();
        }
        if (!InPile(queue)) break;   // a piece lost for good: this slot takes a fresh copy
    }
    // Here after a whole round, every copy in use: the slot the round began at takes a fresh copy.
    if (!queue.templateObject)
        eng::FailSetup("pool \"%.*s\" lost its template", static_cast<int>(tag.size()), tag.data());
    eng::Engine& engine = GetEngine();
    if (eng::SceneObject* effect = queue.FrontLeftBehind()) engine.Destroy(*effect);
    if (eng::SceneObject* used = queue.Front(); used && !used->FindDescendant("Banknote"))
        engine.Destroy(*used);   // both pieces are gone: an empty husk
    eng::SceneObject& fresh = engine.Instantiate(*queue.templateObject);
    fresh.SetActive(false);
    queue.ReplaceFront(fresh);
    return fresh;
}

bool ObjectPooler::InPile(const PoolQueue& queue) {
    const eng::SceneObject& note = *queue.Front();
    const eng::SceneObject* effect = queue.FrontLeftBehind();
    if (!effect || effect->IsBeingDestroyed()) return false;
    for (const char* path : {"RightBanknote/Banknote", "LeftBanknote/Banknote"}) {
        const eng::SceneObject* piece = note.FindChild(path);
        if (!piece || piece->IsBeingDestroyed()) return false;
    }
    return true;
}

bool ObjectPooler::RestoreSpent(PoolQueue& queue) {
    eng::SceneObject& note = *queue.Front();
    eng::SceneObject* effect = queue.FrontLeftBehind();
    const eng::SceneObject* original = queue.templateObject.Get();
    if (!effect || effect->IsBeingDestroyed() || !original) return false;
    const eng::SceneObject* originalEffect = original->FindChild("MoneyCut");
    eng::SceneObject* pieces[2] = {note.FindChild("RightBanknote/Banknote"), note.FindChild("LeftBanknote/Banknote")};
    const eng::SceneObject* originals[2] = {original->FindChild("RightBanknote/Banknote"),
                                            original->FindChild("LeftBanknote/Banknote")};
    if (!originalEffect) return false;
    for (int i = 0; i < 2; ++i)
        if (!pieces[i] || !originals[i] || pieces[i]->IsBeingDestroyed() || !PileBorder::IsRetired(*pieces[i]))
            return false;

    note.SetActive(false);   // the hand-out shows it again, whole
    effect->SetParent(&note, false);
    CopyLocalPose(*effect, *originalEffect);
    for (int i = 0; i < 2; ++i) RestorePiece(*pieces[i], *originals[i]);
    queue.ReplaceFront(note);
    return true;
}

eng::SceneObject* ObjectPooler::SpawnSlicedMoney(const eng::MaterialPtr& mat, eng::Quat rotation, std::string_view tag,
                                                 eng::Vec3 position, std::string_view valueTag, eng::Vec3 expPos,
                                                 eng::Quat vfxRot) {
    PoolQueue& queue = QueueFor(tag);
    bool restored = false;
    eng::SceneObject& note = TakeOneUseCopy(queue, tag, restored);
    SlicedParts parts = FindSlicedParts(note);

    PlaceCutNote(note, parts, mat, rotation, position);
    PushApart(*parts.rightBody, expPos);
    PushApart(*parts.leftBody, expPos);

    // The cut effect stays where the cut happened, in front of the notes, turned a quarter about up.
    eng::SceneObject& cut = *parts.cut;
    cut.SetParent(nullptr, true);
    eng::Vec3 at = cut.Position();
    cut.SetPosition(eng::Vec3(at.x, at.y, 5.0f));
    eng::Quat current = cut.Rotation();
    // The quaternions' x and z components are read as Euler degrees on purpose: both are near
    // zero here, so the effect ends up a quarter turn about up, as it always has in play.
    cut.SetRotation(eng::EulerDegrees(current.x, 90.0f, vfxRot.z));
    parts.burst->Play();
    parts.decal->Play();

    parts.right->SetTag(valueTag);
    parts.left->SetTag(valueTag);
    if (restored) StartPiecesOver(parts);

    queue.MarkFrontSpent(&cut);
    queue.Rotate();
    CallPooledObject(note);
    return &note;
}

eng::SceneObject* ObjectPooler::SpawnSlicedMoneyTwo(const eng::MaterialPtr& mat, eng::Quat rotation,
                                                    std::string_view tag, eng::Vec3 position, eng::Vec3 expPos) {
    PoolQueue& queue = QueueFor(tag);
    bool restored = false;
    eng::SceneObject& note = TakeOneUseCopy(queue, tag, restored);
    SlicedParts parts = FindSlicedParts(note);

    PlaceCutNote(note, parts, mat, rotation, position);
    PushApart(*parts.leftBody, expPos);
    PushApart(*parts.rightBody, expPos);

    eng::SceneObject& cut = *parts.cut;
    eng::Vec3 at = cut.Position();
    cut.SetPosition(eng::Vec3(at.x, at.y, 5.0f));
    cut.SetParent(nullptr, true);
    parts.burst->Play();
    parts.decal->Play();
    if (restored) StartPiecesOver(parts);

    queue.MarkFrontSpent(&cut);
    queue.Rotate();
    CallPooledObject(note);
    return &note;
}

}  // namespace game
