// The base of everything a scene holds (scene objects and components) and the handles that
// know when their object is gone: a destroyed object's slot changes generation, so an old
// Ref reads as empty instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"

namespace eng {

struct ObjectId {
    uint32_t index = 0;       // 0 is never used: a default id is empty
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

namespace object_detail {
// The id table's slots as Resolve reads them: a plain view (set up before any object exists, as
// it holds no constructor) kept up to date by the table as it grows, so a lookup is inline.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct SlotView {
    const Slot* slots;
    std::size_t count;
};
extern SlotView view;
}  // namespace object_detail

class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new object with an id of its own
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId Id() const { return id_; }
    // What a log line calls this object ("Parent/Child" for a scene object).
    virtual std::string LogName() const;
    // Looks up a live object by id; nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id) {
        const object_detail::SlotView v = object_detail::view;
        if (id.index == 0 || id.index >= v.count) return nullptr;
        const object_detail::Slot& slot = v.slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Gives the object a new id: every Ref taken before reads as empty, as if the object had
    // been destroyed. For pools that take an object out of play and later bring it back as a
    // new one. Allocates nothing.
    void ForgetReferences();

private:
    ObjectId id_;
};

// Where part (a base of from) lies in to, when to is an object of the same type as from (its
// copy); nullptr otherwise.
void* SamePartOf(const Object* from, const void* part, Object* to);

// The references made while the engine copies a template's components: every Ref that is
// copied then notes itself here, so that the engine can point the copies of references into
// the template at the matching objects of the copy, whatever field or list holds them.
class RefCopies {
public:
    using TargetFn = Object* (*)(const void* ref);
    using RetargetFn = void (*)(void* ref, Object* object);
    struct Entry {
        void* ref;
        TargetFn target;
        RetargetFn retarget;
    };

    // The log that copies note themselves in, or nullptr outside a template copy.
    static RefCopies* Active() { return active_; }
    // Makes log the active one until the returned previous log is restored.
    static RefCopies* Activate(RefCopies* log) {
        RefCopies* previous = active_;
        active_ = log;
        return previous;
    }

    void Note(void* ref, TargetFn target, RetargetFn retarget) { entries_.push_back({ref, target, retarget}); }
    // A noted Ref that dies before the copy is done (a temporary of a copy constructor).
    void Forget(const void* ref);
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    static RefCopies* active_;
    std::vector<Entry> entries_;
};

// A reference that counts as empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), id_(object ? object->Id() : ObjectId{}) {}
    Ref(T& object) : Ref(&object) {}
    // A copy made while a template is copied is noted, so the engine can point it into the copy.
    Ref(const Ref& other) : ptr_(other.ptr_), id_(other.id_) {
        if (RefCopies* copies = RefCopies::Active()) copies->Note(this, &TargetOf, &PointAt);
    }
    Ref& operator=(const Ref& other) = default;
    ~Ref() {
        if (RefCopies* copies = RefCopies::Active()) copies->Forget(this);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return ptr_ && Object::Resolve(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const {
        T* object = Get();
        PF_ASSERT(object != nullptr, "dereferencing an empty or destroyed reference");
        return *object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { *this = Ref(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    // Both work on the object's id and address alone, so T may be a declared-only type here.
    static Object* TargetOf(const void* ref) {
        const Ref& r = *static_cast<const Ref*>(ref);
        return r.ptr_ ? Object::Resolve(r.id_) : nullptr;
    }
    static void PointAt(void* ref, Object* object) {
        Ref& r = *static_cast<Ref*>(ref);
        void* part = SamePartOf(Object::Resolve(r.id_), r.ptr_, object);
        r.ptr_ = static_cast<T*>(part);
        r.id_ = part ? object->Id() : ObjectId{};
    }

    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace eng
