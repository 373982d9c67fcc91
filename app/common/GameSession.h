// Everything one run of the game needs, wired the same way for every host (desktop window,
// headless, web): the settings store and the log beside it, haptics, analytics, touches,
// the engine with the shipped scenes, and the start scene.
#pragma once

#include <memory>
#include <string>

#include "app/common/AppOptions.h"
#include "app/common/BankLedger.h"
#include "engine/frame/Engine.h"
#include "engine/input/TouchTracker.h"
#include "engine/store/StoreMedium.h"
#include "engine/ui/UiSystem.h"

namespace app {

class TracingStoreMedium;

class GameSession {
public:
    // Opens the store and log and registers the scenes; Start() loads the start scene.
    // haptics replaces the counting back-end (the web build's vibration API) when given;
    // analytics and storeMedium replace the events file and the settings file (the web
    // build's console and local storage), and with a medium no log file is opened.
    explicit GameSession(const AppOptions& options, eng::Haptics* haptics = nullptr,
                         eng::Analytics* analytics = nullptr,
                         std::unique_ptr<eng::StoreMedium> storeMedium = nullptr);
    ~GameSession();

    // Loads the start scene; false (with a message in error) when --scene names none, when the
    // settings path holds a file that is no settings store, when --fresh-store would seed a
    // store that exists, or when --store-trace could not be opened.
    bool Start(std::string& error);
    // Ends the session: the engine goes first (the scene's last writes included), then the
    // store closes. False when changes kept in memory while saving was paused (a full disk)
    // could not be written and are lost: the run then exits non-zero. Safe to call twice; the
    // destructor ends a session not ended yet.
    bool End();

    eng::Engine& Engine() { return *engine_; }
    eng::SettingsStore& Store() { return store_; }
    eng::CountingHaptics& Haptics() { return haptics_; }
    eng::RecordingAnalytics& Analytics() { return *analytics_; }
    eng::TouchTracker& Touches() { return touches_; }
    const BankLedger& Ledger() const { return *ledger_; }

private:
    AppOptions options_;
    eng::SettingsStore store_;
    eng::CountingHaptics haptics_;
    std::unique_ptr<eng::RecordingAnalytics> analytics_;
    eng::TouchTracker touches_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::UiSystem> ui_;   // the interface of every scene, in every host
    std::unique_ptr<BankLedger> ledger_;  // the bank's changes, for the report
    bool storeExisted_ = true;            // the store's file was there before this session
    bool ownsLogFile_ = false;            // opened paperfall.log beside the store
    bool ended_ = false;
    bool saved_ = true;                   // End kept every change
    const TracingStoreMedium* trace_ = nullptr;   // --store-trace's, owned by the store
};

// The folder that holds the settings store file (for the log and events files beside it).
std::string FolderOf(const std::string& path);

}  // namespace app
