// A scene object: name, tag, active flag, transform, components and children. It owns its
// children and components; the engine makes and destroys objects (Engine::CreateObject,
// Engine::Instantiate, Engine::Destroy), never user code with new/delete.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Scene;

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Tags are interned: setting a tag that was seen before costs no allocation.
    std::string_view Tag() const { return *tag_; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
    // Tags are kept once each: objects share a tag exactly when they hold the same key. The key
    // of a tag no object was ever given is nullptr.
    const std::string* TagKey() const { return tag_; }
    static const std::string* KeyOfTag(std::string_view tag);

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object and its subtree; deactivation stops their timed routines.
    void SetActive(bool active);
    bool IsTemplate() const { return isTemplate_; }
    // True from Engine::Destroy until the object is gone at the end of the frame.
    bool IsBeingDestroyed() const { return beingDestroyed_; }

    // Transform. Positions in world units, rotations as quaternions. The world placement is
    // kept between reads and worked out again only after this object or one above it moved.
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkWorldStale();
    }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        MarkWorldStale();
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        MarkWorldStale();
    }
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    Mat4 LocalToWorld() const {
        if (worldStale_) RefreshWorld();
        return world_;
    }
    // Changes each time the kept world placement is worked out again: while it reads the same,
    // LocalToWorld() is what it was.
    uint32_t WorldSerial() const {
        if (worldStale_) RefreshWorld();
        return worldSerial_;
    }
    Mat4 LocalMatrix() const { return MatrixOf(localPosition_, localRotation_, localScale_); }
    // The matrix of a placement: translation, then rotation, then scale (LocalMatrix's, exactly).
    static Mat4 MatrixOf(Vec3 position, Quat rotation, Vec3 scale);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    SceneObject& Root();
    // Moves this object under parent (nullptr: to the scene's roots), keeping its world
    // placement when keepWorld is true.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(std::size_t index) const {
        PF_ASSERT(index < children_.size(), "child index out of range");
        return *children_[index];
    }
    // A direct child by exact name, or a path of names ("Canvas/ImageBg"); nullptr when absent.
    SceneObject* FindChild(std::string_view nameOrPath) const;
    // The first object of that name anywhere below this one (depth first).
    SceneObject* FindDescendant(std::string_view name) const;
    // "Parent/Child/Name", for log lines.
    std::string Path() const;
    std::string LogName() const override { return Path(); }
    Scene* GetScene() const { return scene_; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = ComponentAs<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = ComponentAs<T>(*c)) out.push_back(t);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const {
        PF_ASSERT(index < components_.size(), "component index out of range");
        return *components_[index];
    }

private:
    friend class Engine;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    // This object's kept world placement, and that of everything below it, is out of date.
    void MarkWorldStale() {
        if (!worldStale_) MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    void RefreshWorld() const;
    const Mat4& WorldToLocal() const;
    static void SetSceneOfTree(SceneObject& o, Scene* scene);
    void RefreshActiveInHierarchy(bool parentActive);
    std::unique_ptr<SceneObject> DetachFromParent();

    std::string name_;
    const std::string* tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_ = false;
    bool beingDestroyed_ = false;
    bool keptAcrossLoads_ = false;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // The world placement kept between reads: worked out from the parent's in the same order of
    // operations as from scratch, so a kept value is exactly the value it stands for. While an
    // object is stale, so is everything below it.
    mutable Mat4 world_{1.0f};
    mutable Mat4 worldInverse_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
    mutable uint32_t worldSerial_ = 0;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// While copying a template: the copy of each template object, for OnCloned.
class CloneMap {
public:
    void Add(const SceneObject* original, SceneObject* copy) { pairs_.push_back({original, copy}); }
    // The copy of original, or original itself when it lies outside the copied subtree.
    SceneObject* Find(const SceneObject* original) const;
    template <class T>
    T* FindComponent(const T* original) const {
        if (!original) return nullptr;
        SceneObject* copy = Find(&original->Owner());
        if (copy == &original->Owner()) return const_cast<T*>(original);
        std::size_t index = 0;
        const SceneObject& from = original->Owner();
        for (; index < from.ComponentCount(); ++index)
            if (&from.ComponentAt(index) == original) break;
        return index < copy->ComponentCount() ? ComponentAs<T>(copy->ComponentAt(index)) : nullptr;
    }
    // The copy of a scene object or component inside the copied subtree, or object itself.
    Object* CopyOf(Object* object) const;
    template <class T>
    void Remap(Ref<T>& ref) const {
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (ref) ref = Find(ref.Get());
        } else {
            if (ref) ref = FindComponent<T>(ref.Get());
        }
    }

private:
    struct Pair {
        const SceneObject* original;
        SceneObject* copy;
    };
    std::vector<Pair> pairs_;
};

}  // namespace eng
