// The recorded game state: the first pointer release starts play, the events end it.
#include <gtest/gtest.h>

#include <vector>

#include "game/frame/CurrentGameState.h"
#include "game/frame/UIManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Drives a CurrentGameState component through scripted steps and compares its public state field
// with the expected value. A step is a press and release through the touch input, a static
// UIManager event, or a direct StartGame call, and a frame runs after it. The component has to be
// in a loaded scene before the first step, and a new world for each case makes it begin at Stop.
enum class Step { Release, Success, Fail, StartGame };

TEST(CurrentGameState, Transitions) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        GameState expected;
    };
    const Case cases[] = {
        {"nothing happened", {}, GameState::Stop},
        {"first release", {Step::Release}, GameState::Play},
        {"start game", {Step::StartGame}, GameState::Play},
        {"won while stopped", {Step::Success}, GameState::Succes},
        {"lost while playing", {Step::Release, Step::Fail}, GameState::Fail},
        {"a release after winning changes nothing", {Step::Success, Step::Release}, GameState::Succes},
        {"the last event wins", {Step::Release, Step::Fail, Step::Success}, GameState::Succes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld world;
        world.LoadScene([](eng::Engine& e, eng::Scene&) { e.CreateObject("State").AddComponent<CurrentGameState>(); });
        world.Tick();
        auto* state = world.engine().FindFirstObjectOfType<CurrentGameState>();
        // Steps run in order on one component, so a case can build on the state before it:
        // Release, Fail, Success goes Stop, Play, Fail, Succes.
        for (Step step : c.steps) {
            switch (step) {
                case Step::Release:
                    world.touches().Press(1, {100.0f, 100.0f});
                    // This frame keeps press and release apart, so the input sees the finger down
                    // before it sees it lifted.
                    world.Tick();
                    world.touches().Release(1);
                    break;
                case Step::Success: UIManager::OnSuccess.Invoke(); break;
                case Step::Fail: UIManager::OnFail.Invoke(); break;
                case Step::StartGame: state->StartGame(); break;
            }
            world.Tick();
        }
        EXPECT_EQ(state->state, c.expected);
    }
}

TEST(CurrentGameState, HoldingThePointerDownIsNotARelease) {
    eng::test::TestWorld world;
    world.LoadScene([](eng::Engine& e, eng::Scene&) { e.CreateObject("State").AddComponent<CurrentGameState>(); });
    world.touches().Press(1, {100.0f, 100.0f});
    // Ten frames with the finger held would expose a state that reacts to the touch itself instead
    // of its release.
    world.Tick(10);
    auto* state = world.engine().FindFirstObjectOfType<CurrentGameState>();
    EXPECT_EQ(state->state, GameState::Stop);
    world.touches().Release(1);
    world.Tick();
    EXPECT_EQ(state->state, GameState::Play);
}

}  // namespace
}  // namespace game
