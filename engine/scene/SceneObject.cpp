// Scene objects: transform math, hierarchy edits, activation and tag interning.
#include "engine/scene/SceneObject.h"

#include <deque>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneHost.h"

namespace eng {
namespace {

// Tags seen so far; a deque keeps the strings where they are as it grows.
std::deque<std::string>& Tags() {
    // Entries are never removed, which keeps each tag_ pointer valid.
    static std::deque<std::string> tags{"Untagged"};
    return tags;
}

const std::string* InternTag(std::string_view tag) {
    if (const std::string* known = SceneObject::KeyOfTag(tag)) return known;
    Tags().emplace_back(tag);
    return &Tags().back();
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), tag_(InternTag("Untagged")) {}

// Members would otherwise go in reverse order of declaration, components_ before children_; the
// explicit clears turn that round.
SceneObject::~SceneObject() {
    // Children first, then components, so that nothing outlives what it points at.
    children_.clear();
    components_.clear();
}

void SceneObject::SetTag(std::string_view tag) { tag_ = InternTag(tag); }

const std::string* SceneObject::KeyOfTag(std::string_view tag) {
    for (const std::string& t : Tags())
        if (t == tag) return &t;
    return nullptr;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A top object has no parent to ask: it counts as under an active one, a template as under an
    // inactive one, so a template never turns active here.
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : !isTemplate_);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    SceneHost* host = SceneHost::CurrentOrNull();
    // The new state is stored before the host hears of it, so callbacks read it. Should they add
    // children, the walk by index below still holds.
    if (host && scene_ && !isTemplate_) host->ActivationChanged(*this, now);
    // The callbacks above may have changed this object again; children follow what it is now.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(activeInHierarchy_);
}

// A point is scaled, then turned, then moved: with scale 2, no turn and position (1,0,0), the
// point (3,0,0) goes to (7,0,0).
Mat4 SceneObject::MatrixOf(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m *= glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

void SceneObject::MarkSubtreeStale() {
    worldStale_ = true;
    inverseStale_ = true;
    // A stale child's subtree is stale already.
    for (const auto& child : children_)
        if (!child->worldStale_) child->MarkSubtreeStale();
}

void SceneObject::RefreshWorld() const {
    if (parent_) {
        // Ancestors are brought up to date first. A fresh object under a stale parent would be
        // missed later, since MarkWorldStale stops at an object already stale.
        if (parent_->worldStale_) parent_->RefreshWorld();
        world_ = parent_->world_ * LocalMatrix();
        worldRotation_ = parent_->Rotation() * localRotation_;
        // Multiplied per axis, without regard to rotation: under a parent of scale (2,1,1), a
        // child of scale 1 turned 90 degrees about z still reads (2,1,1).
        worldScale_ = parent_->LossyScale() * localScale_;
    } else {
        world_ = LocalMatrix();
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
    inverseStale_ = true;
    ++worldSerial_;
}

const Mat4& SceneObject::WorldToLocal() const {
    if (worldStale_) RefreshWorld();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return worldInverse_;
}

Vec3 SceneObject::Position() const {
    // Goes through the parent's matrix alone, so this object's own kept placement is not worked
    // out and may stay stale.
    return parent_ ? Vec3(parent_->LocalToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

Quat SceneObject::Rotation() const {
    if (worldStale_) RefreshWorld();
    return worldRotation_;
}

Vec3 SceneObject::LossyScale() const {
    if (worldStale_) RefreshWorld();
    return worldScale_;
}

void SceneObject::SetPosition(Vec3 world) {
    // With a parent at (10,0,0) of scale 2 and no rotation, world (14,0,0) becomes local (2,0,0).
    localPosition_ = parent_ ? Vec3(parent_->WorldToLocal() * Vec4(world, 1.0f)) : world;
    MarkWorldStale();
}

void SceneObject::SetRotation(Quat world) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world;
    MarkWorldStale();
}

Vec3 SceneObject::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    auto& list = parent_ ? parent_->children_ : (isTemplate_ ? scene_->templates_ : scene_->roots_);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == this) {
            // Ownership is moved out before the erase, which would otherwise destroy this object.
            // The caller must put the result in a list, or the object goes with it.
            std::unique_ptr<SceneObject> self = std::move(*it);
            list.erase(it);
            parent_ = nullptr;
            MarkWorldStale();
            return self;
        }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;   // never under its own subtree
    // Read before detaching: without parent_ these would give the local values.
    Vec3 worldPosition = Position();
    Quat worldRotation = Rotation();
    Vec3 worldScale = LossyScale();
    std::unique_ptr<SceneObject> self = DetachFromParent();
    if (!self) return;
    if (parent) {
        parent->children_.push_back(std::move(self));
        parent_ = parent;
        MarkWorldStale();
        if (parent->scene_ != scene_) SetSceneOfTree(*this, parent->scene_);
    } else {
        (isTemplate_ ? scene_->templates_ : scene_->roots_).push_back(std::move(self));
    }
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
        // World scale 3 under parent scale 2 gives 1.5; the floor of 1e-6 avoids dividing by a
        // zero scale.
        localScale_ = worldScale / glm::max(parentScale, Vec3(1e-6f));
        MarkWorldStale();
    }
    // Last, so that activation callbacks see the final parent and placement.
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : !isTemplate_);
}

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    // For "Canvas/ImageBg" this is "Canvas"; without a slash it is the whole string. The first
    // child of that name decides the result.
    std::string_view head = nameOrPath.substr(0, slash);
    for (const auto& child : children_)
        if (child->name_ == head)
            return slash == std::string_view::npos ? child.get() : child->FindChild(nameOrPath.substr(slash + 1));
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (SceneObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    SceneHost* host = SceneHost::CurrentOrNull();
    // An object that is inactive, a template or outside a scene gets its component without the
    // host being told.
    if (host && scene_ && !isTemplate_ && activeInHierarchy_) host->ComponentAdded(c);
}

void SceneObject::SetSceneOfTree(SceneObject& o, Scene* scene) {
    o.scene_ = scene;
    for (auto& child : o.children_) SetSceneOfTree(*child, scene);
}

SceneObject* CloneMap::Find(const SceneObject* original) const {
    for (const Pair& p : pairs_)
        if (p.original == original) return p.copy;
    return const_cast<SceneObject*>(original);
}

Object* CloneMap::CopyOf(Object* object) const {
    if (auto* o = dynamic_cast<SceneObject*>(object)) return Find(o);
    // Components are matched by their index on the owner, so the copy must list them in the same
    // order. A nullptr fails both casts and comes back as nullptr.
    if (auto* c = dynamic_cast<Component*>(object)) return FindComponent(c);
    return object;
}

SceneObject* Scene::FindTemplate(std::string_view name) const {
    // Looks at the top templates only, not at their children; the first of a name wins.
    for (const auto& t : templates_)
        if (t->Name() == name) return t.get();
    return nullptr;
}

}  // namespace eng
