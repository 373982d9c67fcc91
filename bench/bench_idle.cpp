// Plays level 1's idle world in the shipped scene after the move from the runner and counts
// heap allocations per frame (every malloc of the process): walking with the joystick, with a
// full stack of balls swaying behind, and standing in a part-payment zone while it takes its
// instalments (target: 0 for all three). What makes copies by design is counted per copy: a
// ball taken onto the stack, and the paying effect of a speed purchase with its 8 notes.
#include <chrono>
#include <cstdio>

#include "content/SceneList.h"
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/idle/IdleCharacter.h"
#include "tests/support/HeapCount.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;

struct Idle {
    eng::Engine& engine;
    eng::TouchTracker& touches;
    bool held = false;

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(Dt);
    }
    // Holds the stick toward (x right, y up) in screen terms, a full throw.
    void Steer(eng::Vec2 direction) {
        const eng::Vec2 origin(540.0f, 500.0f);
        if (!held) {
            touches.Press(1, origin);
            engine.Tick(Dt);
            held = true;
        }
        touches.MoveTo(1, origin + direction * 300.0f);
    }
    void Release() {
        if (held) touches.Release(1);
        held = false;
    }
    eng::SceneObject& Player() { return *engine.FindByName("Player"); }
    void StandAt(const char* object, eng::Vec3 offset = eng::Vec3(0.0f)) {
        Release();
        const eng::Vec3 p = engine.FindByName(object)->Position() + offset;
        Player().SetPosition(eng::Vec3(p.x, 3.2f, p.z));
    }
    // Frames counted, and their allocations; a frame in which a money pick-up is taken (and
    // destroyed) is counted apart.
    uint64_t frames = 0, allocations = 0, worst = 0;
    uint64_t pickUpFrames = 0, pickUpAllocations = 0;
    void Count(int n) {
        for (int i = 0; i < n; ++i) {
            const float bank = game::MoneyManager::Instance()->money;
            const uint64_t before = eng::test::HeapAllocations();
            engine.Tick(Dt);
            const uint64_t made = eng::test::HeapAllocations() - before;
            if (game::MoneyManager::Instance()->money > bank) {
                ++pickUpFrames;
                pickUpAllocations += made;
                continue;
            }
            ++frames;
            allocations += made;
            if (made > worst) worst = made;
        }
    }
};

void Print(const char* name, const Idle& idle) {
    std::printf("idle_%s_frames: %llu\n", name, static_cast<unsigned long long>(idle.frames));
    std::printf("idle_%s_allocations_per_frame: %.4f\n", name,
                idle.frames ? double(idle.allocations) / double(idle.frames) : 0.0);
    std::printf("idle_%s_worst_frame_allocations: %llu\n", name, static_cast<unsigned long long>(idle.worst));
    if (idle.pickUpFrames)
        std::printf("idle_%s_pick_up_frames: %llu, allocations: %llu\n", name,
                    static_cast<unsigned long long>(idle.pickUpFrames), static_cast<unsigned long long>(idle.pickUpAllocations));
}

}  // namespace

int main() {
    eng::SettingsStore store;
    store.OpenInMemory();
    store.SetInt("Level", 1);
    store.SetInt("TutorialShowed", 2);
    store.SetFloat("CurrentMoney", 500.0f);   // the goal is reached as the scene starts
    eng::TouchTracker touches;
    eng::EngineServices services;
    services.store = &store;
    services.input = &touches;
    eng::Engine engine(services);
    eng::PhysicsWorld physics(engine);
    eng::UiSystem ui(engine);
    for (const auto& s : content::ShippedScenes()) engine.AddScene(s.name, s.build);
    engine.LoadSceneNow(1);
    Idle idle{engine, touches};
    idle.Ticks(5);
    auto* gm = engine.FindFirstObjectOfType<game::GManager>();
    auto* player = engine.FindFirstObjectOfType<game::IdleCharacter>();
    if (!gm || !player) {
        std::puts("error: level 1 has no run controller or idle character");
        return 1;
    }
    // The start tap, then the offer taken; the transfer banks the goal within 4 s.
    touches.Press(0, eng::Vec2(540.0f, 1500.0f));
    idle.Ticks(1);
    touches.Release(0);
    idle.Ticks(2);
    gm->IdleTransition();
    idle.Ticks(4 * 60);
    game::MoneyManager::Instance()->IncreaseMoneyAndWrite(100000.0f);

    // Warm-up: the stack fills (each ball a copy), walking and turning once, a few instalments.
    const uint64_t beforeBalls = eng::test::HeapAllocations();
    idle.StandAt("RafBallArea");
    idle.Ticks(3 * 60);
    const uint64_t ballAllocations = eng::test::HeapAllocations() - beforeBalls;
    const std::size_t balls = player->stackingBallList.size();
    for (eng::Vec2 d : {eng::Vec2(1, 0), eng::Vec2(0, -1), eng::Vec2(-1, 0), eng::Vec2(0, 1)}) {
        idle.Steer(d);
        idle.Ticks(30);
    }
    idle.StandAt("NewAreaRight");
    idle.Ticks(20);

    Idle walking{engine, touches};
    idle.StandAt("RafBallArea", eng::Vec3(0.0f, 0.0f, -3.0f));
    idle.Ticks(2);
    for (int lap = 0; lap < 5; ++lap)
        for (eng::Vec2 d : {eng::Vec2(1, 0.3f), eng::Vec2(-0.2f, -1), eng::Vec2(-1, 0), eng::Vec2(0.3f, 1)}) {
            idle.Steer(d);
            walking.Count(30);
        }
    Idle paying{engine, touches};
    idle.StandAt("NewAreaRight");
    idle.Ticks(1);
    const float bankBefore = game::MoneyManager::Instance()->money;
    paying.Count(60);
    const float paid = bankBefore - game::MoneyManager::Instance()->money;

    // A speed purchase: its paying effect (a copy with 8 note copies) over its 3 s.
    const uint64_t beforeEffect = eng::test::HeapAllocations();
    idle.StandAt("UpgradeSpeed");
    idle.Ticks(4 * 60);
    const uint64_t effectAllocations = eng::test::HeapAllocations() - beforeEffect;

    Print("walking_with_stack", walking);
    Print("paying_instalments", paying);
    std::printf("idle_paid_while_counting: %.0f\n", static_cast<double>(paid));
    std::printf("idle_balls_stacked: %zu\n", balls);
    std::printf("idle_allocations_per_stacked_ball: %.1f\n", balls ? double(ballAllocations) / double(balls) : 0.0);
    std::printf("idle_allocations_per_paying_effect: %llu\n", static_cast<unsigned long long>(effectAllocations));
    return 0;
}
