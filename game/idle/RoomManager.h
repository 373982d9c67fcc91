// What the three room managers share: the count of bought pieces against the room's table, and
// the completion routine that records the next room, reveals the room piece by piece and wins
// the level. BuyAreaUIManager, BuyIdle2UIManager and BuyIdle3UIManager add the panel fields and
// the counter under their own names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"
#include "game/idle/RoomTables.h"

namespace eng {
class ParticleEffect;
}

namespace game {

class GManager;

class RoomManager : public eng::Component {
public:
    // Seconds of the completion: the pause before the models hide, the time they stay hidden,
    // the step between two reveals and the pause before the success screen.
    static constexpr float HoldBeforeHide = 2.5f;
    static constexpr float HiddenFor = 1.0f;
    static constexpr float RevealStep = 0.3f;
    static constexpr float HoldBeforeSuccess = 1.0f;

    eng::Ref<GManager> gManager;                          // the run controller, found at start
    std::vector<eng::Ref<eng::SceneObject>> buyableObjects;   // the pieces' models, by their index
    bool fullOpen = false;                                // the completion has begun (once per load)
    bool isClose = true;                                  // the next room is not recorded yet
    eng::Ref<eng::SceneObject> nextLevelButton1;          // hidden when the room is complete
    eng::Ref<eng::SceneObject> nextLevelButton2;
    eng::Ref<eng::SceneObject> nextLevelButton3;
    // The look of the room's moments: a burst where a piece appears, and what is shown while
    // the finished room celebrates (confetti, the camera taking in the room), from the last
    // purchase until the level is left. Either may be unset.
    eng::Ref<eng::ParticleEffect> placeBurst;
    eng::Ref<eng::SceneObject> celebration;

    // The completion routine: ends at once unless every piece is bought and it has not begun.
    eng::Routine FullOpenAnim();

    virtual const RoomTable& Table() const = 0;
    // The manager's panel field for a row of its table.
    virtual eng::Ref<eng::SceneObject>& Panel(std::size_t row) = 0;
    // The bought counter under the room's own name.
    virtual int32_t& BoughtCounter() = 0;

    // Shows a bought model with a little pop (from 0.8, overshooting) and a burst about it.
    void ShowModel(eng::SceneObject& model);
    // The pieces bought of the room's count, as the level-complete screen tells them: a
    // finished room counts whole (room 3 clears every count as it finishes).
    int32_t PiecesShown() const;

protected:
    void OnStart() override;
    void OnPhysicsStep(float dt) override;
    // Room 3 clears the furniture of every room first.
    virtual void BeforeCompletion() {}
    // The "IdleArea" stored at completion: the next room.
    virtual int32_t NextIdleArea() const;
};

}  // namespace game
