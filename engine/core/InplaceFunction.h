// A callable with its captures stored inline: handlers, completions and callbacks that are
// made during play must not touch the heap, so captures larger than the buffer do not compile.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

// Keeps a callable in a fixed buffer and reaches it through a table of functions made for its
// type. The constructor builds the callable in storage_ and points ops_ at that table; afterwards
// only the table knows the type, so calls, copies, moves and destruction go through it. A null
// ops_ means that storage_ holds no object.
template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // Without this condition, copying a non-const InplaceFunction would pick this template over
    // the copy constructor.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
    InplaceFunction(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "captures too large for InplaceFunction");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned capture");
        new (storage_) Fn(std::forward<F>(f));
        ops_ = &OpsFor<Fn>;
    }

    InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        // Reset would otherwise destroy the callable before it could be copied from itself.
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Must not be called while empty, as ops_ is used without a check.
    R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

    void Reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        R (*call)(const void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*);
        void (*destroy)(void*);
    };

    template <class Fn>
    static constexpr Ops OpsFor = {
        [](const void* s, Args&&... args) -> R {
            // The cast lets a mutable lambda change its captures, which is why storage_ is
            // mutable.
            return (*const_cast<Fn*>(static_cast<const Fn*>(s)))(std::forward<Args>(args)...);
        },
        [](void* d, const void* s) { new (d) Fn(*static_cast<const Fn*>(s)); },
        [](void* d, void* s) { new (d) Fn(std::move(*static_cast<Fn*>(s))); },
        [](void* s) { static_cast<Fn*>(s)->~Fn(); },
    };

    void CopyFrom(const InplaceFunction& other) {
        if (other.ops_) other.ops_->copy(storage_, other.storage_);
        // Set last, so a copy that throws during assignment leaves this object empty.
        ops_ = other.ops_;
    }
    void MoveFrom(InplaceFunction& other) {
        if (other.ops_) other.ops_->move(storage_, other.storage_);
        ops_ = other.ops_;
        // Destroys the moved-from callable, leaving the source empty.
        other.Reset();
    }

    alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace eng
