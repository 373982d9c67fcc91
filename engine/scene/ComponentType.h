// Component type ids: a small number given to each component type the first time it is asked
// for, so that GetComponent<T> compares numbers instead of the type names that dynamic_cast
// compares. Whether a component's type is a T (T itself, a base of it, or an interface it has)
// is found with one dynamic_cast the first time that pair of types meets, and kept in a fixed
// table from then on: a lookup allocates nothing.
#pragma once

#include <cstdint>

namespace eng {

using ComponentTypeId = uint32_t;   // 0: no id (the default of a component made without Cloneable)

namespace component_types {

// Types the table answers for; a pair with an id past it is answered by dynamic_cast each time.
inline constexpr ComponentTypeId MaxTypes = 512;

enum class Answer : uint8_t { Unknown, Yes, No };

// [concrete - 1][query - 1]; zero-filled, so every pair starts unknown. Read through Known.
extern Answer answers[MaxTypes][MaxTypes];

ComponentTypeId NextId();
// Whether a component of type concrete is a query, as far as already found.
inline Answer Known(ComponentTypeId concrete, ComponentTypeId query) {
    return concrete - 1 < MaxTypes && query - 1 < MaxTypes ? answers[concrete - 1][query - 1] : Answer::Unknown;
}
void Remember(ComponentTypeId concrete, ComponentTypeId query, bool isA);

}  // namespace component_types

// The id of T, the same for the whole run.
template <class T>
ComponentTypeId ComponentTypeIdOf() {
    static const ComponentTypeId id = component_types::NextId();
    return id;
}

}  // namespace eng
