// The runner's object pools: every banknote and cut note of a level is made when the level
// starts and handed out from a ring queue per tag, so play creates none of them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/Material.h"
#include "game/runner/Pool.h"
#include "game/runner/PoolQueue.h"

namespace game {

class MoneySpawner;

class ObjectPooler : public eng::Cloneable<ObjectPooler> {
public:
    // The pooler most recently created; empty once it is destroyed.
    static inline eng::Ref<ObjectPooler> Instance;

    std::vector<Pool> pools;                                          // set up by the scene
    std::map<std::string, PoolQueue, std::less<>> poolDictionary;     // built when the pooler starts
    eng::Ref<MoneySpawner> moneySpawner;                              // found when the pooler starts

    // A banknote from the pool tag, placed at the world position and rotation, listed in the
    // spawner's moneys and told through OnObjectSpawn. An unknown tag or an empty pool fails
    // with a logged set-up error and activates nothing.
    eng::SceneObject* SpawnFromPool(std::string_view tag, eng::Vec3 position, eng::Quat rotation);
    // A sliced note in place of a cut banknote: mat on both pieces, pushed apart from expPos,
    // the cut effect left behind at depth 5 and turned by vfxRot, the pieces tagged valueTag.
    eng::SceneObject* SpawnSlicedMoney(const eng::MaterialPtr& mat, eng::Quat rotation, std::string_view tag,
                                       eng::Vec3 position, std::string_view valueTag, eng::Vec3 expPos,
                                       eng::Quat vfxRot);
    // A second-cut note in place of a piece cut again; as SpawnSlicedMoney without the tags.
    eng::SceneObject* SpawnSlicedMoneyTwo(const eng::MaterialPtr& mat, eng::Quat rotation, std::string_view tag,
                                          eng::Vec3 position, eng::Vec3 expPos);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    PoolQueue& QueueFor(std::string_view tag);
    // The front copy of a one-use pool, ready for a cut; restored is set when it is a used copy
    // brought back (its pieces then start over through their pooled-object callback).
    eng::SceneObject& TakeOneUseCopy(PoolQueue& queue, std::string_view tag, bool& restored);
    bool RestoreSpent(PoolQueue& queue);
    // Whether the front copy, used and not restorable, still has both its pieces and its cut
    // effect, some of them in play: it can serve again once they are gone.
    static bool InPile(const PoolQueue& queue);
    void BuildPools();
};

}  // namespace game
