// The paying effect's burst of banknotes.
#include "game/idle/MoneyInstantiateSystem.h"

#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"

namespace game {

void MoneyInstantiateSystem::OnStart() {
    pathMoney = Owner().FindChild("PathMoney");
    moneySpawnPoint = Owner().FindChild("PathInstantiatePoint");
    if (!pathMoney) eng::FailSetup("MoneyInstantiateSystem on '%s': no child \"PathMoney\"", Owner().Path().c_str());
    if (!moneySpawnPoint)
        eng::FailSetup("MoneyInstantiateSystem on '%s': no child \"PathInstantiatePoint\"", Owner().Path().c_str());
    StartRoutine(SpawnMoney());
}

eng::Routine MoneyInstantiateSystem::SpawnMoney() {
    eng::Engine& engine = GetEngine();
    for (int i = 0; i < BurstCount; ++i) {
        if (!pathMoney || !moneySpawnPoint) co_return;
        eng::SceneObject& note =
            engine.Instantiate(*pathMoney, moneySpawnPoint->Position(), moneySpawnPoint->Rotation(), &Owner());
        note.SetActive(true);
        engine.Destroy(note, NoteLifetime);
        co_await eng::WaitSeconds(BurstGap);
    }
}

}  // namespace game
