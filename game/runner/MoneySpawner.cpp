// The money spawner's gate, wave timer, wave routines, denomination draw and hazard routines.
#include "game/runner/MoneySpawner.h"

#include <string_view>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/core/Stats.h"
#include "game/frame/Denominations.h"
#include "game/frame/SettingsKeys.h"
#include "game/guidance/Vibrations.h"
#include "game/runner/Bomb.h"
#include "game/runner/IPooledObject.h"
#include "game/runner/ObjectPooler.h"
#include "game/runner/Tax.h"

namespace game {
namespace {

// Room for the notes of a long level: moneys keeps expired notes and repeats, so it only grows.
constexpr std::size_t MoneysCapacity = 4096;

}  // namespace

void MoneySpawner::OnCreate() {
    moneys.reserve(MoneysCapacity);
    moneyTag.reserve(32);   // the longest tag fits, so a new draw never allocates
    // The report's counters are named ahead, so counting never allocates.
    for (const Denomination& d : Denominations) eng::Stats::Declare(d.launchedStat);
    eng::Stats::Declare("spawned.Bomb");
    eng::Stats::Declare("spawned.Tax");
    for (const char* counter : {"cuts", "secondCuts", "pilePieces", "fallenPieces"}) eng::Stats::Declare(counter);
}

void MoneySpawner::OnStart() {
    eng::SettingsStore& store = GetEngine().Store();
    updradeCount = store.GetInt(SettingsKeys::MoneyUpgrade, 0);
    upgradeMoneyCount = store.GetInt(SettingsKeys::UpgradeMoneyCount, SettingsKeys::UpgradeMoneyCountDefault);
    MoneyUpgrade();
    // The opening object's copy and the hazards' copies, made now so that play makes none.
    eng::Engine& engine = GetEngine();
    if (const eng::SceneObject* opening = moneyTemplate.Get()) {
        eng::SceneObject& copy = engine.Instantiate(*opening);
        copy.SetActive(false);
        openingCopy_ = copy;
    }
    if (const eng::SceneObject* tax = taxTemplate.Get()) {
        taxCopies_.Fill(engine, *tax);
        const Tax* note = tax->GetComponent<Tax>();
        if (const eng::SceneObject* halves = note ? note->moneySlicedTemplate.Get() : nullptr)
            taxHalfCopies_.Fill(engine, *halves);
    }
    if (const eng::SceneObject* bomb = bombTemplate.Get()) bombCopies_.Fill(engine, *bomb);
}

bool MoneySpawner::TakesHazardsBack() const {
    const eng::SceneObject& owner = Owner();
    return owner.IsActiveInHierarchy() && !owner.IsTemplate() && !owner.IsBeingDestroyed();
}

void MoneySpawner::OnAfterFrame(float) { TakeBackDueHazards(); }

void MoneySpawner::TakeBackDueHazards() {
    // Due copies go back in the order they were asked for; the rest keep their order.
    const double now = GetEngine().Time().time;
    std::size_t out = 0;
    for (std::size_t i = 0; i < takeBackCount_; ++i) {
        TakeBack& t = takeBacks_[i];
        eng::SceneObject* copy = t.copy.Get();   // empty: taken back already, by an earlier ask
        if (!copy) continue;
        if (t.at > now + 1e-9) {
            takeBacks_[out++] = t;
            continue;
        }
        bool held = false;
        for (HazardCopies* copies : {&taxCopies_, &bombCopies_, &taxHalfCopies_})
            if (copies->Holds(*copy)) {
                copies->TakeBack(*copy);
                held = true;
                break;
            }
        if (!held) GetEngine().Destroy(*copy);
    }
    for (std::size_t i = out; i < takeBackCount_; ++i) takeBacks_[i] = TakeBack{};
    takeBackCount_ = out;
}

eng::Routine MoneySpawner::TakeBackWhileOff() {
    // At once (a copy due in the frame the spawner goes off goes back in that frame, as its
    // destroy would), then at each frame's routines, before the frame's destroys.
    while (!IsEnabled()) {
        TakeBackDueHazards();
        co_await eng::WaitFrame{};
    }
}

void MoneySpawner::OnDisable() {
    StopRoutine(offRoutine_);
    offRoutine_ = {};
    if (TakesHazardsBack()) {
        offRoutine_ = StartRoutine(TakeBackWhileOff());
        return;
    }
    EndTakeBacks();
}

void MoneySpawner::OnDestroy() { EndTakeBacks(); }

void MoneySpawner::EndTakeBacks() {
    const double now = GetEngine().Time().time;
    for (std::size_t i = 0; i < takeBackCount_; ++i) {
        TakeBack& t = takeBacks_[i];
        if (eng::SceneObject* copy = t.copy.Get())
            GetEngine().Destroy(*copy, t.at > now ? static_cast<float>(t.at - now) : 0.0f);
        t = TakeBack{};
    }
    takeBackCount_ = 0;
}

void MoneySpawner::TakeBackHazard(eng::SceneObject& copy, float seconds) {
    if (!TakesHazardsBack() || takeBackCount_ == TakeBackCapacity) {
        // The spawner has left play (or, never in play, its list is full): a destroy ends the
        // copy all the same.
        GetEngine().Destroy(copy, seconds);
        return;
    }
    takeBacks_[takeBackCount_++] = TakeBack{copy, GetEngine().Time().time + static_cast<double>(seconds)};
}

eng::SceneObject& MoneySpawner::TakeTaxHalves(const eng::SceneObject& original, eng::Vec3 position,
                                              eng::Quat rotation) {
    bool served = false;   // the halves have no parts of their own that start over
    return taxHalfCopies_.Take(GetEngine(), original, position, rotation, served);
}

void MoneySpawner::OnFrame(float dt) {
    if (!isGameStart || GetEngine().Store().GetInt(SettingsKeys::TutorialShowed, 0) != 2) return;
    if (!started) {
        started = true;
        // A broken opening object must not keep the tax notes and bombs from coming.
        GetEngine().Guard(*this, "StartSpawn", [this] { StartSpawn(); });
        StartRoutine(SpawnTax());
        StartRoutine(SpawnBomb());
    }
    time += dt;
    SpawnMoney();
}

void MoneySpawner::MoneyUpgrade() {
    int32_t i = GetEngine().Random().RangeInclusive(0, updradeCount);
    // A stored count outside 0..8 would index past the table: keep the draw inside it.
    if (i < 0) i = 0;
    if (i >= DenominationCount) i = DenominationCount - 1;
    moneyTag = Denominations[i].tag;
}

void MoneySpawner::MoneyCreateDelayUpgrade() {
    if (upgradeMoneyCount == MaxNotesPerWave) return;
    eng::SettingsStore& store = GetEngine().Store();
    // A damaged store may hold the largest count: it stays there instead of overflowing.
    store.SetInt(SettingsKeys::UpgradeMoneyCount, upgradeMoneyCount == INT32_MAX ? upgradeMoneyCount : upgradeMoneyCount + 1);
    upgradeMoneyCount = store.GetInt(SettingsKeys::UpgradeMoneyCount, SettingsKeys::UpgradeMoneyCountDefault);
}

void MoneySpawner::MoneyUpgradeCount() {
    if (updradeCount >= 8) return;
    eng::SettingsStore& store = GetEngine().Store();
    store.SetInt(SettingsKeys::MoneyUpgrade, updradeCount + 1);
    updradeCount = store.GetInt(SettingsKeys::MoneyUpgrade, 0);
}

void MoneySpawner::StartSpawn() {
    eng::Require(moneyTemplate, "no opening object (moneyTemplate)");
    eng::SceneObject& point = RandomPoint(spawnPoints, "spawnPoints");
    eng::Engine& engine = GetEngine();
    // The copy made when the spawner started starts now, as a new copy would; without it (the
    // template was set later) a new copy is made.
    eng::SceneObject* copy = openingCopy_.Get();
    openingCopy_.Reset();
    if (copy && !copy->IsActiveSelf() && !copy->IsBeingDestroyed()) {
        copy->SetPosition(point.Position());
        copy->SetRotation(point.Rotation());
        copy->SetActive(true);
    } else {
        copy = &engine.Instantiate(*moneyTemplate, point.Position(), point.Rotation());
    }
    engine.Destroy(*copy, 5.0f);
}

void MoneySpawner::SpawnMoney() {
    switch (upgradeMoneyCount) {
        case 1: OneMoneySpawner(); break;
        case 2: TwoMoneySpawner(); break;
        case 3: ThreeMoneySpawner(); break;
        case 4: FourMoneySpawner(); break;
        default: break;   // a stored count outside 1..4 launches nothing
    }
}

void MoneySpawner::OneMoneySpawner() {
    if (time > spawnTime) {
        // The wave itself may fail (no spawn point, no pool); the timer restarts either way.
        time = 0.0f;
        LaunchNote();
    }
}

void MoneySpawner::TwoMoneySpawner() {
    if (time > spawnTime) {
        int32_t r = GetEngine().Random().RangeInclusive(1, 2);
        if (r == 2) StartRoutine(TwoMoneySpawnDelayed());
        else StartRoutine(TwoMoneySpawnNonDelay());
        time = 0.0f;
    }
}

void MoneySpawner::ThreeMoneySpawner() {
    if (time > threeSpawnTime) {
        int32_t r = GetEngine().Random().RangeInclusive(1, 4);
        eng::Log::Line("Random%d", r);
        switch (r) {
            case 1: StartRoutine(ThreeMoneySpawnDelayed()); break;
            case 2: StartRoutine(TwoAndOneSpawn()); break;
            case 3: StartRoutine(ThreeSpawnNonDelay()); break;
            default: StartRoutine(OneAndTwoSpawn()); break;
        }
        time = 0.0f;
    }
}

void MoneySpawner::FourMoneySpawner() {
    if (time > fourSpawnTime) {
        int32_t r = GetEngine().Random().RangeInclusive(1, 4);
        switch (r) {
            case 1: StartRoutine(FourSpawnDelayed()); break;
            case 2: StartRoutine(FourSpawnNonDelay()); break;
            case 3: StartRoutine(OneAndThreeSpawn()); break;
            default: StartRoutine(TwoAndTwoSpawn()); break;
        }
        time = 0.0f;
    }
}

eng::SceneObject& MoneySpawner::RandomPoint(const std::vector<eng::Ref<eng::SceneObject>>& points,
                                            const char* which) {
    if (points.empty()) eng::FailSetup("%s is empty", which);
    int32_t i = GetEngine().Random().RangeInclusive(0, static_cast<int32_t>(points.size()) - 1);
    eng::SceneObject* point = points[static_cast<std::size_t>(i)].Get();
    if (!point) eng::FailSetup("%s[%d] is gone", which, i);
    return *point;
}

void MoneySpawner::LaunchNote() {
    eng::SceneObject& point = RandomPoint(spawnPoints, "spawnPoints");
    ObjectPooler* pooler = ObjectPooler::Instance.Get();
    eng::Require(pooler, "no ObjectPooler in the scene");
    pooler->SpawnFromPool(moneyTag, point.Position(), point.Rotation());
    Vibrations::Light();
    if (const Denomination* d = FindDenomination(moneyTag)) eng::Stats::Add(d->launchedStat);
}

void MoneySpawner::WaveNote() {
    MoneyUpgrade();
    LaunchNote();
}

eng::Routine MoneySpawner::SpawnHazard(bool bomb) {
    eng::Engine& engine = GetEngine();
    while (finish) {
        int32_t seconds = engine.Random().RangeInclusive(10, 14);
        co_await eng::WaitSeconds(static_cast<float>(seconds));
        const eng::Ref<eng::SceneObject>& templ = bomb ? bombTemplate : taxTemplate;
        if (!templ)
            eng::FailSetup("no %s", bomb ? "bombTemplate" : "taxTemplate");
        eng::SceneObject& point = bomb ? RandomPoint(bombSpawnPoints, "bombSpawnPoints")
                                       : RandomPoint(spawnPoints, "spawnPoints");
        Vibrations::Soft();
        if (!TakesHazardsBack()) {
            engine.Destroy(engine.Instantiate(*templ, point.Position(), point.Rotation()), 5.0f);
        } else {
            // Copies taken in turn: play makes no new hazards.
            bool served = false;
            eng::SceneObject& copy =
                (bomb ? bombCopies_ : taxCopies_).Take(engine, *templ, point.Position(), point.Rotation(), served);
            if (auto* tax = copy.GetComponent<Tax>()) tax->madeBy = this;
            if (auto* b = copy.GetComponent<Bomb>()) b->madeBy = this;
            if (served)
                if (auto* pooled = copy.GetComponent<IPooledObject>()) pooled->OnObjectSpawn();
            TakeBackHazard(copy, 5.0f);
        }
        eng::Stats::Add(bomb ? "spawned.Bomb" : "spawned.Tax");
    }
}

eng::Routine MoneySpawner::SpawnTax() { return SpawnHazard(false); }
eng::Routine MoneySpawner::SpawnBomb() { return SpawnHazard(true); }

// The ten waves: each note draws its own denomination; the waits follow each note.

eng::Routine MoneySpawner::TwoMoneySpawnNonDelay() {
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
}

eng::Routine MoneySpawner::TwoMoneySpawnDelayed() {
    WaveNote();
    co_await eng::WaitSeconds(1.2f);
    WaveNote();
    co_await eng::WaitSeconds(1.2f);
}

eng::Routine MoneySpawner::ThreeMoneySpawnDelayed() {
    for (int i = 0; i < 3; ++i) {
        WaveNote();
        co_await eng::WaitSeconds(0.75f);
    }
}

eng::Routine MoneySpawner::TwoAndOneSpawn() {
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
    co_await eng::WaitSeconds(1.0f);
    WaveNote();   // the last note ends the wave without a wait
}

eng::Routine MoneySpawner::ThreeSpawnNonDelay() {
    for (int i = 0; i < 3; ++i) {
        WaveNote();
        co_await eng::WaitSeconds(0.15f);
    }
}

eng::Routine MoneySpawner::OneAndTwoSpawn() {
    WaveNote();
    co_await eng::WaitSeconds(1.0f);
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
}

eng::Routine MoneySpawner::FourSpawnDelayed() {
    for (int i = 0; i < 4; ++i) {
        WaveNote();
        co_await eng::WaitSeconds(0.65f);
    }
}

eng::Routine MoneySpawner::FourSpawnNonDelay() {
    for (int i = 0; i < 4; ++i) {
        WaveNote();
        co_await eng::WaitSeconds(0.1f);
    }
}

eng::Routine MoneySpawner::OneAndThreeSpawn() {
    WaveNote();
    co_await eng::WaitSeconds(1.0f);
    for (int i = 0; i < 3; ++i) {
        WaveNote();
        co_await eng::WaitSeconds(0.15f);
    }
}

eng::Routine MoneySpawner::TwoAndTwoSpawn() {
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
    co_await eng::WaitSeconds(1.25f);
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
    WaveNote();
    co_await eng::WaitSeconds(0.15f);
}

}  // namespace game
