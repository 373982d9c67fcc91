// The slot table behind object ids: one slot per live object, reused with a new generation.
#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{1};   // slot 0 stays empty
    std::vector<uint32_t> free;

    ObjectId Acquire(Object* object) {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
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

Object* Object::Resolve(ObjectId id) {
    SlotTable& table = Table();
    if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace eng
