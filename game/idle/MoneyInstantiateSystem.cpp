// The paying effect's notes, its burst and its end.
#include "game/idle/MoneyInstantiateSystem.h"

#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "game/runner/IPooledObject.h"

namespace game {

void MoneyInstantiateSystem::OnCreate() {
    noteEnds_.fill(-1.0);
    pathMoney = Owner().FindChild("PathMoney");
    moneySpawnPoint = Owner().FindChild("PathInstantiatePoint");
    if (!pathMoney) eng::FailSetup("no child \"PathMoney\": add the empty child the notes fly to");
    if (!moneySpawnPoint)
        eng::FailSetup("no child \"PathInstantiatePoint\": add the empty child the notes start from");
    // Copies of the hidden template are hidden too, until the burst shows them.
    for (auto& note : notes_)
        if (!note) note = GetEngine().Instantiate(*pathMoney, &Owner());
}

void MoneyInstantiateSystem::Play() {
    StopAllRoutines();
    for (int i = 0; i < BurstCount; ++i) HideNote(i);
    end_ = GetEngine().Time().time + static_cast<double>(Lifetime);
    StartRoutine(SpawnMoney());
}

eng::Routine MoneyInstantiateSystem::SpawnMoney() {
    eng::Engine& engine = GetEngine();
    for (int i = 0; i < BurstCount; ++i) {
        eng::SceneObject* note = notes_[static_cast<std::size_t>(i)].Get();
        if (!note || !moneySpawnPoint) co_return;
        note->SetPosition(moneySpawnPoint->Position());
        note->SetRotation(moneySpawnPoint->Rotation());
        note->SetActive(true);
        if (auto* flight = note->GetComponent<IPooledObject>()) flight->OnObjectSpawn();
        noteEnds_[static_cast<std::size_t>(i)] = engine.Time().time + static_cast<double>(NoteLifetime);
        co_await eng::WaitSeconds(BurstGap);
    }
}

void MoneyInstantiateSystem::OnAfterFrame(float) {
    const eng::Time& time = GetEngine().Time();
    // A note goes once the frame in which a destroy would have taken it is drawn: the frame
    // before this one.
    const double drawn = time.time - static_cast<double>(time.frameDelta);
    for (int i = 0; i < BurstCount; ++i) {
        const double end = noteEnds_[static_cast<std::size_t>(i)];
        if (end >= 0.0 && end <= drawn + 1e-9) HideNote(i);
    }
    // The effect itself draws nothing: it goes at the end of its last frame.
    if (end_ >= 0.0 && end_ <= time.time + 1e-9) {
        end_ = -1.0;
        StopAllRoutines();
        for (int i = 0; i < BurstCount; ++i) HideNote(i);
        Owner().SetActive(false);
    }
}

void MoneyInstantiateSystem::HideNote(int i) {
    noteEnds_[static_cast<std::size_t>(i)] = -1.0;
    if (eng::SceneObject* note = notes_[static_cast<std::size_t>(i)].Get()) note->SetActive(false);
}

}  // namespace game
