// What each upgrade step is worth: the runner's income per second (money gained by cuts, per
// second of game time) at every step of every shop card, each played for a minute by the
// person-like bot (Bot::Style::Person) in the level scene where a person buys that step, on a
// store of its own set to the step. Every step should raise the income by at least 3 %.
// Then, at the upgrades a person has at levels 10, 20 and 30 (its AUTO CUT bought that far),
// the automatic blade alone (the start tap and no other touch) beside the person's hands with
// the same blade: the blade alone should earn at most half.
//
// Prints "name: value" lines: income.<card>.<step>, then gain.<card>.<step> (per cent over the
// step before), then autoAlone.levelN, person.levelN and autoShare.levelN.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/common/AppOptions.h"
#include "app/common/Bot.h"
#include "app/common/DemoStoreMedium.h"
#include "app/common/GameSession.h"
#include "engine/frame/Engine.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/SettingsKeys.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr int Warmup = 8 * 60;      // the start tap and the first waves
constexpr int Window = 60 * 60;     // a minute of play is measured

struct State {
    const char* scene;
    int waveSize;        // 1 to 4
    int denominations;   // 1 to 9
    float bladeWait;     // the automatic blade's interval, 10 = off
};

// Income per second of the runner in state, with the person's hands or with none.
double Income(const State& state, bool hands, uint64_t seed) {
    app::AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.scene = state.scene;
    app::GameSession session(options, nullptr, nullptr, std::make_unique<app::DemoStoreMedium>());
    eng::SettingsStore& store = session.Store();
    namespace K = game::SettingsKeys;
    store.SetInt(K::Level, 30);
    store.SetInt("TargetMoney", 2000000000);   // the goal is never reached in the minute
    store.SetInt("TutorialShowed", 2);
    store.SetInt(K::UpgradeMoneyCount, state.waveSize);
    store.SetInt(K::MoneyUpgrade, state.denominations - 1);
    store.SetFloat(K::BladeUpgrade, state.bladeWait);
    for (int card = 0; card < 4; ++card) store.SetFloat(K::ButtonMoney[static_cast<std::size_t>(card)], 1.0e9f);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "bench_economy: %s\n", error.c_str());
        return 0.0;
    }
    eng::Engine& engine = session.Engine();
    app::Bot::Style style = app::Bot::Style::Person(seed);
    app::Bot bot(engine, session.Touches(), style);
    double earned = 0.0;
    float last = 0.0f;
    const eng::Vec2 middle = session.Touches().ScreenSize() * 0.5f;
    for (int frame = 1; frame <= Warmup + Window; ++frame) {
        engine.Tick(Dt);
        if (hands) {
            bot.AfterFrame(static_cast<uint64_t>(frame));
        } else if (frame == 40) {
            session.Touches().Press(0, middle);   // the start tap alone
        } else if (frame == 42) {
            session.Touches().Release(0);
        }
        auto* money = game::MoneyManager::Instance();
        if (!money) continue;
        if (frame > Warmup && money->currentMoney > last) earned += static_cast<double>(money->currentMoney - last);
        last = money->currentMoney;
    }
    return earned / (Window / 60.0);
}

// The mean over two seeds, so one lucky draw of denominations does not decide a step.
double MeanIncome(const State& state, bool hands) { return 0.5 * (Income(state, hands, 1) + Income(state, hands, 2)); }

void Card(const char* name, const std::vector<State>& steps) {
    double before = 0.0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double income = MeanIncome(steps[i], true);
        std::printf("income.%s.%zu: %.1f\n", name, i + 1, income);
        if (i > 0) std::printf("gain.%s.%zu: %.1f\n", name, i + 1, before > 0.0 ? (income / before - 1.0) * 100.0 : 0.0);
        before = income;
        std::fflush(stdout);
    }
}

}  // namespace

int main() {
    // NOTES is bought at level 1 and 2, VALUE from level 1 to 11, AUTO CUT from level 1 on.
    Card("notes", {{"level-1", 1, 2, 10.0f}, {"level-1", 2, 2, 10.0f}, {"level-1", 3, 2, 10.0f}, {"level-1", 4, 2, 10.0f}});
    std::vector<State> value;
    for (int d = 1; d <= 9; ++d) value.push_back({"level-5", 4, d, 10.0f});
    Card("value", value);
    std::vector<State> blade;
    for (float wait = 10.0f; wait >= 4.0f; wait -= 0.5f) blade.push_back({"level-12", 4, 9, wait});
    Card("autoCut", blade);
    // The blade a person has bought by these levels (scripts/pacing.py prints upgradesBought).
    const State levels[] = {{"level-10", 4, 9, 7.5f}, {"level-20", 4, 9, 6.0f}, {"level-30", 4, 9, 5.0f}};
    for (const State& s : levels) {
        const double alone = MeanIncome(s, false), person = MeanIncome(s, true);
        std::printf("autoAlone.%s: %.1f\nperson.%s: %.1f\nautoShare.%s: %.2f\n", s.scene, alone, s.scene, person, s.scene,
                    person > 0.0 ? alone / person : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
