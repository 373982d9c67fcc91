// The list of broadphase pairs the trigger pass reads: kept up to date from Bullet's pair
// cache as it adds and removes pairs, with a hash index for the removals.
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <utility>

namespace eng::physics_detail {

namespace {

bool IsTriggerPair(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    return ((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & TriggerGroups) != 0;
}

std::size_t SlotCount(int pairs) {
    std::size_t n = 64;
    while (n < 2 * static_cast<std::size_t>(std::max(pairs, 16))) n *= 2;
    return n;
}

}  // namespace

TriggerPairs::TriggerPairs(int expected) {
    list_.reserve(static_cast<std::size_t>(std::max(expected, 16)));
    slots_.assign(SlotCount(expected), 0u);
    mask_ = slots_.size() - 1;
}

uint64_t TriggerPairs::KeyOf(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    auto x = static_cast<uint64_t>(static_cast<uint32_t>(a->m_uniqueId));
    auto y = static_cast<uint64_t>(static_cast<uint32_t>(b->m_uniqueId));
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

std::size_t TriggerPairs::SlotOf(uint64_t key) const {
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    while (slots_[slot] != 0 && KeyOf(list_[slots_[slot] - 1].a, list_[slots_[slot] - 1].b) != key) slot = (slot + 1) & mask_;
    return slot;
}

// Twice the slots, every entry filed again: once, when a scene has more trigger pairs than
// the world was made for.
void TriggerPairs::Grow() {
    slots_.assign(slots_.size() * 2, 0u);
    mask_ = slots_.size() - 1;
    for (std::size_t i = 0; i < list_.size(); ++i) slots_[SlotOf(KeyOf(list_[i].a, list_[i].b))] = static_cast<uint32_t>(i + 1);
}

btBroadphasePair* TriggerPairs::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    if (!IsTriggerPair(a, b)) return nullptr;
    if (2 * (list_.size() + 1) > slots_.size()) Grow();
    const std::size_t slot = SlotOf(KeyOf(a, b));
    if (slots_[slot] != 0) return nullptr;   // known already
    list_.push_back({a, b});
    slots_[slot] = static_cast<uint32_t>(list_.size());
    return nullptr;
}

void* TriggerPairs::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) {
    if (!IsTriggerPair(a, b)) return nullptr;
    const std::size_t slot = SlotOf(KeyOf(a, b));
    if (slots_[slot] != 0) RemoveAt(slot);
    return nullptr;
}

// Bullet's hashed pair cache removes a proxy's pairs one by one through removeOverlappingPair;
// this is for a cache that does not.
void TriggerPairs::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher*) {
    for (std::size_t i = list_.size(); i-- > 0;)
        if (list_[i].a == proxy || list_[i].b == proxy) RemoveAt(SlotOf(KeyOf(list_[i].a, list_[i].b)));
}

void TriggerPairs::RemoveAt(std::size_t slot) {
    // The list: the last entry takes the removed one's place, and its slot says so.
    const std::size_t index = slots_[slot] - 1;
    const std::size_t last = list_.size() - 1;
    if (index != last) {
        slots_[SlotOf(KeyOf(list_[last].a, list_[last].b))] = static_cast<uint32_t>(index + 1);
        list_[index] = list_[last];
    }
    list_.pop_back();
    // The slots: empty this one and move back any later entry of the run whose home is at or
    // before it, so that every lookup still finds its key before an empty slot.
    slots_[slot] = 0;
    std::size_t hole = slot;
    for (std::size_t next = (slot + 1) & mask_; slots_[next] != 0; next = (next + 1) & mask_) {
        const Entry& e = list_[slots_[next] - 1];
        const std::size_t home = static_cast<std::size_t>((KeyOf(e.a, e.b) * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
        // Moves when home is not within (hole, next], cyclically.
        const bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (between) continue;
        slots_[hole] = slots_[next];
        slots_[next] = 0;
        hole = next;
    }
}

}  // namespace eng::physics_detail
