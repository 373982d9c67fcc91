// A component: the unit of behaviour on a scene object, with the lifecycle calls the engine
// makes in its fixed frame order (engine/frame/FrameOrder.h). Game classes derive through Cloneable so
// that copying a template copies them with their field values.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/scene/ComponentType.h"
#include "engine/routines/Routine.h"

namespace eng {

class Engine;
class SceneObject;
class Collider;

// What a trigger contact hands to both objects of the pair.
struct TriggerContact {
    SceneObject& other;          // the object on the other side of the pair
    Collider* otherCollider;     // its collider (nullptr for a character mover)
    Collider* selfCollider;      // the collider on this side (nullptr for a character mover)
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    SceneObject& Owner() const {
        PF_ASSERT(owner_ != nullptr, "a component is used before it is added to an object");
        return *owner_;
    }
    // The engine that runs the game. Declared here for the components above the frame, and
    // defined by the frame (engine/frame/Engine.cpp): nothing in the scene layer calls it.
    Engine& GetEngine() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in its hierarchy.
    bool IsActiveAndEnabled() const;

    // The class name, for log lines.
    std::string TypeName() const;
    // "Parent/Child/TypeName", for log lines.
    std::string LogName() const override;
    // The id of the component's own class (0 for a class not made through Cloneable).
    virtual ComponentTypeId TypeId() const { return 0; }
    // TypeId, asked once and kept.
    ComponentTypeId KeptTypeId() const {
        if (typeId_ == 0) typeId_ = TypeId();
        return typeId_;
    }
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Called on a fresh copy after its whole template subtree was copied. Every Ref it holds
    // (fields, lists, captured in handlers) that pointed inside the template already points at
    // the matching object of the copy, and one pointing outside still points there; this is for
    // what else a copy must do (start a list afresh).
    virtual void OnCloned(const class CloneMap& map) { (void)map; }

    // Starts a timed routine owned by this component: it runs at once up to its first wait and
    // ends when it returns, when StopRoutine is called, or when the object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    friend class Engine;
    friend class SceneObject;

    // Lifecycle, in the engine's order. dt is in seconds.
    virtual void OnCreate() {}                 // when the object is created or copied (first active)
    virtual void OnEnable() {}
    virtual void OnStart() {}                  // once, before its first frame while enabled
    // A class that leaves one of these three as it is says so at its first call, and the engine
    // stops making that call to it.
    virtual void OnPhysicsStep(float dt) { (void)dt; unusedCalls_ |= 1u << PhysicsStepCalls; }
    virtual void OnFrame(float dt) { (void)dt; unusedCalls_ |= 1u << FrameCalls; }
    virtual void OnAfterFrame(float dt) { (void)dt; unusedCalls_ |= 1u << AfterFrameCalls; }
    virtual void OnTriggerEnter(const TriggerContact& contact) { (void)contact; }
    virtual void OnTriggerStay(const TriggerContact& contact) { (void)contact; }
    virtual void OnTriggerLeave(const TriggerContact& contact) { (void)contact; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // For a component whose OnFrame has nothing to do for a while (an effect not playing): the
    // engine passes over it, keeping its place in the frame's order, until it is woken.
    void SetFrameAsleep(bool asleep) {
        if (asleep) asleepCalls_ |= 1u << FrameCalls;
        else asleepCalls_ &= static_cast<uint8_t>(~(1u << FrameCalls));
    }

private:
    // The engine's lists of the calls it makes every step or frame.
    enum CallList : uint8_t { PhysicsStepCalls, FrameCalls, AfterFrameCalls, CallListCount };

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;        // OnCreate has run
    bool started_ = false;        // OnStart has run
    bool live_ = false;           // OnEnable ran and OnDisable has not
    bool pendingStart_ = false;
    bool destroyed_ = false;
    bool listed_ = false;         // started and live: on the engine's call lists
    uint8_t unusedCalls_ = 0;     // a bit per CallList whose call the class leaves as it is
    uint8_t asleepCalls_ = 0;     // a bit per CallList whose call is passed over for now (a copy starts awake)
    int32_t callSlots_[CallListCount] = {-1, -1, -1};   // index in each list, or -1
    mutable ComponentTypeId typeId_ = 0;   // 0: not asked yet
};

// Gives Derived the copy used by template instantiation: a member-wise copy of its fields.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    ComponentTypeId TypeId() const override { return ComponentTypeIdOf<Derived>(); }
};

namespace component_types {
// ComponentAs for a pair not answered by the table yet (or past it), out of the callers' way.
template <class T>
[[gnu::noinline]] T* AskCast(Component& component, ComponentTypeId concrete, ComponentTypeId query, Answer known) {
    T* cast = dynamic_cast<T*>(&component);
    if (known == Answer::Unknown) Remember(concrete, query, cast != nullptr);
    return cast;
}
}  // namespace component_types

// component as a T (its own class, a base or an interface of it), or nullptr: what
// dynamic_cast answers, found by type id once for each pair of types.
template <class T>
inline T* ComponentAs(Component& component) {
    using Query = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Query, Component>) {
        return &component;
    } else {
        const ComponentTypeId concrete = component.KeptTypeId(), query = ComponentTypeIdOf<Query>();
        const component_types::Answer known = component_types::Known(concrete, query);
        if (known == component_types::Answer::No) return nullptr;
        if constexpr (requires(Component* c) { static_cast<T*>(c); }) {
            if (known == component_types::Answer::Yes) return static_cast<T*>(&component);
        }
        return component_types::AskCast<T>(component, concrete, query, known);
    }
}

}  // namespace eng
