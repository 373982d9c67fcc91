// The base of everything a scene holds (scene objects and components) and the handles that
// know when their object is gone: a destroyed object's slot changes generation, so an old
// Ref reads as empty instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

struct ObjectId {
    uint32_t index = 0;       // 0 is never used: a default id is empty
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new object with an id of its own
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId Id() const { return id_; }
    // Looks up a live object by id; nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);
    // Gives the object a new id: every Ref taken before reads as empty, as if the object had
    // been destroyed. For pools that take an object out of play and later bring it back as a
    // new one. Allocates nothing.
    void ForgetReferences();

private:
    ObjectId id_;
};

// A reference that counts as empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), id_(object ? object->Id() : ObjectId{}) {}
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return ptr_ && Object::Resolve(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { *this = Ref(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace eng
