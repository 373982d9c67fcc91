// The slot table behind object ids: one slot per live object, reused with a new generation.
#include "engine/core/Object.h"

#include <typeinfo>
#include <vector>

namespace eng {

object_detail::SlotView object_detail::view{nullptr, 0};

namespace {

using object_detail::Slot;

struct SlotTable {
    std::vector<Slot> slots{1};   // slot 0 stays empty
    std::vector<uint32_t> free;

    SlotTable() { Publish(); }
    ~SlotTable() { object_detail::view = {nullptr, 0}; }
    void Publish() const { object_detail::view = {slots.data(), slots.size()}; }

    ObjectId Acquire(Object* object) {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
            // The free list holds at most every slot: given that room whenever the table grows
            // (which allocates anyway), releasing an object never allocates.
            if (free.capacity() < slots.capacity()) free.reserve(slots.capacity());
            Publish();
        }
        slots[index].object = object;
        return {index, slots[index].generation};
    }

    void Release(ObjectId id) {
        Slot& slot = slots[id.index];
        slot.object = nullptr;
        ++slot.generation;
        free.push_back(id.index);
    }
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() : id_(Table().Acquire(this)) {}
Object::Object(const Object&) : id_(Table().Acquire(this)) {}
Object::~Object() { Table().Release(id_); }

void Object::ForgetReferences() {
    // The slot just released is the one taken back, one generation on.
    Table().Release(id_);
    id_ = Table().Acquire(this);
}

void* SamePartOf(const Object* from, const void* part, Object* to) {
    if (!from || !to || typeid(*from) != typeid(*to)) return nullptr;
    const std::ptrdiff_t offset = static_cast<const char*>(part) - reinterpret_cast<const char*>(from);
    return reinterpret_cast<char*>(to) + offset;
}

RefCopies* RefCopies::active_ = nullptr;

void RefCopies::Forget(const void* ref) {
    // A temporary is nearly always the last one noted, so search from the back.
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].ref == ref) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

std::string Object::LogName() const { return "?"; }

}  // namespace eng
