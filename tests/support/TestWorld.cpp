// The shared test fixture.
#include "tests/support/TestWorld.h"

namespace eng::test {

TestWorld::TestWorld(uint64_t seed) {
    store_.OpenInMemory();
    EngineServices services;
    // These point at the fixture's own members, declared before engine_ and so built before it and
    // destroyed after it.
    services.store = &store_;
    services.haptics = &haptics_;
    services.analytics = &analytics_;
    services.input = &touches_;
    services.seed = seed;
    engine_ = std::make_unique<Engine>(services);
}

// Members die in reverse order, so without this physics_ would go before the engine it is
// registered with.
TestWorld::~TestWorld() { engine_.reset(); }

int TestWorld::LoadScene(std::function<void(Engine&, Scene&)> builder, std::string name) {
    engine_->AddScene(std::move(name), std::move(builder));
    // Relies on AddScene appending: with two scenes already added, the new index is 2.
    int index = engine_->SceneCount() - 1;
    engine_->LoadSceneNow(index);
    return index;
}

SceneObject& TestWorld::Spawn(std::string name) {
    if (!engine_->HasScene()) LoadScene([](Engine&, Scene&) {}, "empty");
    return engine_->CreateObject(std::move(name));
}

void TestWorld::Tick(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine_->Tick(dt);
}

void TestWorld::RunFor(float seconds, float dt) {
    // The small slack keeps a clock that rounding leaves just short of the end from costing an
    // extra frame.
    double end = engine_->Time().time + static_cast<double>(seconds) - 1e-9;
    while (engine_->Time().time < end) engine_->Tick(dt);
}

}  // namespace eng::test
