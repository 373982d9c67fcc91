// The table of component type pairs already answered.
#include "engine/scene/ComponentType.h"

#include <atomic>

namespace eng::component_types {
namespace {

std::atomic<ComponentTypeId> lastId{0};

bool InTable(ComponentTypeId concrete, ComponentTypeId query) {
    return concrete > 0 && concrete <= MaxTypes && query > 0 && query <= MaxTypes;
}

}  // namespace

Answer answers[MaxTypes][MaxTypes];

// Incremented before use, so the first id is 1 and 0 keeps meaning no id.
ComponentTypeId NextId() { return ++lastId; }

void Remember(ComponentTypeId concrete, ComponentTypeId query, bool isA) {
    // Id 1 takes row 0; a pair with an id of 0 or above 512 is not kept, so it stays Unknown.
    if (InTable(concrete, query)) answers[concrete - 1][query - 1] = isA ? Answer::Yes : Answer::No;
}

}  // namespace eng::component_types
