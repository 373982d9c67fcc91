// The hand-out callback of the object pools: a component that implements it is told each time
// its scene object leaves a pool, after it is active and placed.
#pragma once

namespace game {

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    // Called by every hand-out of ObjectPooler on the handed-out object's own components.
    virtual void OnObjectSpawn() = 0;
};

}  // namespace game
