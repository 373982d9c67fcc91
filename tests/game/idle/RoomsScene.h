// The idle world's rooms as the level scene builds them, in a small level: the level's interface
// with an event counter, its run controller without a runner, the idle camera (perspective,
// where the move into the idle world leaves it), on a 540 x 960 screen, the start tapped. The
// store is filled before the scene loads; Reload loads it again on the same store.
#pragma once

#include <functional>
#include <string>

#include "content/idle/RoomBuild.h"
#include "content/scenes/RunControllerContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/guidance/SoundType.h"
#include "game/idle/BuyAreaUIManager.h"
#include "game/idle/BuyIdle2UIManager.h"
#include "game/idle/BuyIdle3UIManager.h"
#include "game/idle/BuyAreaUI.h"
#include "game/idle/BuyPanel.h"
#include "game/idle/RoomTables.h"
#include "tests/game/frame/ScreensScene.h"
#include "tests/support/TestWorld.h"

namespace game::test {

class RoomsWorld {
public:
    explicit RoomsWorld(std::function<void(eng::SettingsStore&)> prepare = nullptr, float bank = 0.0f) {
        world.touches().SetScreenSize(eng::Vec2(540.0f, 960.0f));
        if (bank != 0.0f) world.store().SetFloat(SettingsKeys::Money, bank);
        if (prepare) prepare(world.store());
        Load();
    }
    ~RoomsWorld() { eng::AudioSystem::Uninstall(world.engine()); }
    RoomsWorld(const RoomsWorld&) = delete;
    RoomsWorld& operator=(const RoomsWorld&) = delete;
    void Reload() { Load(); }

    int Sounded(SoundType type) const { return audio.Count(static_cast<int>(type)); }

    // The bank, as the purchase reads it.
    float Bank() { return MoneyManager::Instance()->money; }
    void SetBank(float amount) {
        MoneyManager* m = MoneyManager::Instance();
        m->IncreaseMoneyAndWrite(amount - m->money);
    }
    double Now() { return world.engine().Time().time; }
    // Ticks frames until one of them has run a physics step (a 60 Hz frame does not always).
    void PhysicsStep() {
        const double before = world.engine().Time().fixedTime;
        while (world.engine().Time().fixedTime == before) world.Tick();
    }
    void RunUntil(double time) {
        while (Now() < time - 1e-9) world.Tick();
    }

    eng::SceneObject& Room(int n) { return n == 1 ? *gm->idle1 : n == 2 ? *gm->idle2 : *gm->idle3; }
    RoomManager& Manager(int n) {
        if (n == 1) return *world.engine().FindFirstObjectOfType<BuyAreaUIManager>();
        if (n == 2) return *world.engine().FindFirstObjectOfType<BuyIdle2UIManager>();
        return *world.engine().FindFirstObjectOfType<BuyIdle3UIManager>();
    }
    // A spot of room n by name (hidden ones too).
    eng::SceneObject& Spot(int n, const char* name) { return *Room(n).FindDescendant(name); }
    eng::SceneObject& Model(int n, const char* spot) {
        return *Spot(n, spot).FindChild(Manager(n).Table().BySpot(spot)->model);
    }
    eng::SceneObject& Panel(int n, const char* spot) {
        const RoomTable& t = Manager(n).Table();
        return *Manager(n).Panel(t.RowOf(*t.BySpot(spot)));
    }
    eng::Button& SignButton(int n, const char* spot, const char* sign = RoomNames::Sign) {
        return *Spot(n, spot).FindChild(std::string(sign) + "/" + RoomNames::Button)->GetComponent<eng::Button>();
    }
    bool SignShown(int n, const char* spot, const char* sign = RoomNames::Sign) {
        return Spot(n, spot).FindChild(sign)->IsActiveSelf();
    }
    // Taps the spot's sign and then its panel's buy button, as a player does.
    void Buy(int n, const char* spot) {
        SignButton(n, spot, Manager(n).Table().BySpot(spot)->twoButtons ? RoomNames::SignLeft : RoomNames::Sign).Click();
        world.Tick();   // the panel, shown now, starts
        Panel(n, spot).GetComponent<eng::Button>()->Click();
    }
    // Panels of room n that are shown.
    int OpenPanels(int n) {
        int open = 0;
        const RoomTable& t = Manager(n).Table();
        for (std::size_t row = 0; row < t.pieces.size(); ++row) open += Manager(n).Panel(row)->IsActiveSelf();
        return open;
    }

    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
    eng::AudioSystem& audio = eng::AudioSystem::Install(world.engine());
    GManager* gm = nullptr;
    eng::Camera* camera = nullptr;
    EventCounter* events = nullptr;

private:
    void Load() {
        world.LoadScene([this](eng::Engine& e, eng::Scene&) { Build(e); });
        world.Tick();
        events = world.engine().FindFirstObjectOfType<EventCounter>();
        // The run is under way, as it is in the idle world: the start screen no longer covers it.
        UIBaseManager::Instance()->tapToStartBtn->Click();
        world.Tick();
    }

    void Build(eng::Engine& e) {
        content::RunnerInterface ui = BuildScreens(e);
        content::RunnerLevel runner;   // no runner here: the run controller only holds the rooms
        gm = &content::BuildRunController(e, runner, ui);
        gm->targetMoney = 1000000;   // the runner never ends here
        camera = gm->cam.Get();
        camera->SetOrthographic(false);   // as the move into the idle world leaves it
        content::BuildIdleRooms(e, *gm);
    }
};

}  // namespace game::test
