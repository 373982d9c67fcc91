// Wiring of one run.
#include "app/common/GameSession.h"

#include "app/common/DemoStoreMedium.h"

#include <filesystem>

#include <charconv>

#include "content/Content.h"
#include "content/sound/SoundClips.h"
#include "engine/audio/AudioSystem.h"
#include "content/scenes/SceneList.h"
#include "engine/core/Log.h"
#include "engine/core/Stats.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/FileStoreMedium.h"
#include "app/common/StoreTrace.h"

namespace app {

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

GameSession::GameSession(const AppOptions& options, eng::Haptics* haptics, eng::Analytics* analytics,
                         std::unique_ptr<eng::StoreMedium> storeMedium)
    : options_(options) {
    eng::Log::SetVerbose(options.verbose);
    eng::Stats::Reset();   // the counts a report gives are this session's alone
    // A demo scene pays into a bank of its own: the player's save is never opened for it.
    if (content::IsDemoScene(options.scene)) storeMedium = std::make_unique<DemoStoreMedium>();
    if (storeMedium) {
        store_.Open(std::move(storeMedium));
        storeExisted_ = store_.KeyCount() > 0;   // a demo's store starts empty: --fresh-store seeds it
        analytics_ = std::make_unique<eng::RecordingAnalytics>();
    } else {
        std::string settings = options.settingsPath.empty() ? eng::DefaultSettingsPath() : options.settingsPath;
        // The store's own lines (a damaged save, a read-only one) come before the log file can
        // open beside it: they are held until then.
        eng::Log::HoldLines();
        std::error_code missing;
        storeExisted_ = std::filesystem::exists(settings, missing);
        if (options.storeTracePath.empty())
            store_.Open(settings);
        else {
            auto trace = std::make_unique<TracingStoreMedium>(std::make_unique<eng::FileStoreMedium>(settings),
                                                              options.storeTracePath);
            trace_ = trace.get();
            store_.Open(std::move(trace));
        }
        if (store_.FoundForeignFile()) {
            // Someone else's file: Start refuses it in one line, and nothing goes beside it.
            eng::Log::DiscardHeld();
            analytics_ = std::make_unique<eng::RecordingAnalytics>();
        } else if (store_.HoldsFile()) {
            std::string folder = FolderOf(settings);
            eng::Log::OpenFile(folder + "/paperfall.log");
            ownsLogFile_ = true;
            analytics_ = std::make_unique<eng::RecordingAnalytics>(folder + "/events.jsonl");
        } else {
            // Not a folder of ours (the store path is a device or a folder): nothing goes there.
            eng::Log::ReleaseHeld();
            analytics_ = std::make_unique<eng::RecordingAnalytics>();
        }
    }

    touches_.SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    touches_.SetSafeInsets(options.safeArea);
    eng::EngineServices services;
    services.store = &store_;
    services.haptics = haptics ? haptics : &haptics_;
    services.analytics = analytics ? analytics : analytics_.get();
    services.input = &touches_;
    services.seed = options.seed;
    engine_ = std::make_unique<eng::Engine>(services);
    eng::PhysicsWorld::Install(*engine_);   // owned by the physics layer; first subsystem, so its
                                            // constraints are placed before anything draws
    ui_ = std::make_unique<eng::UiSystem>(*engine_);
    ledger_ = std::make_unique<BankLedger>(*engine_);
    // Silent and counting until a host opens a sound device. A headless run that keeps no sound
    // mixes none (its plays are counted all the same) and so needs no clips.
    eng::AudioSystem& audio = eng::AudioSystem::Install(*engine_);
    if (options.headless && options.audioOutPath.empty()) audio.CountOnly(true);
    content::DefineSounds(audio);
    eng::Engine* engine = engine_.get();
    analytics_->SetClock([engine] { return engine->Time().time; });
    content::RegisterScenes(*engine_);
}

GameSession::~GameSession() { End(); }

bool GameSession::End() {
    if (ended_) return saved_;
    ended_ = true;
    eng::PhysicsWorld::Uninstall(*engine_);
    eng::AudioSystem::Uninstall(*engine_);
    ui_.reset();
    ledger_.reset();
    engine_.reset();
    saved_ = store_.Close();
    if (ownsLogFile_) eng::Log::CloseFile();   // a later session's lines go beside its own store
    else eng::Log::Flush();
    return saved_;
}

bool GameSession::Start(std::string& error) {
    if (store_.FoundForeignFile()) {
        error = "'" + eng::PrintableExcerpt(store_.Path(), 200) +
                "' is not a settings store (it does not begin as one); left it as it is, name another file with "
                "--settings";
        return false;
    }
    if (trace_ && !trace_->OpenError().empty()) {
        error = "--store-trace " + eng::PrintableExcerpt(options_.storeTracePath, 200) + ": cannot write it (" +
                trace_->OpenError() + ")";
        return false;
    }
    if (!options_.freshStore.empty()) {
        if (storeExisted_) {
            error = "--fresh-store seeds new stores only, and '" + eng::PrintableExcerpt(store_.Path(), 200) +
                    "' already exists";
            return false;
        }
        ApplyFreshStore(options_.freshStore, store_);
    }
    int index = 0;
    if (!options_.scene.empty()) {
        index = content::FindScene(*engine_, options_.scene);
        if (index < 0) {
            error = "no scene named '" + eng::PrintableExcerpt(options_.scene, 60) + "'; scenes: " +
                    content::SceneNames(*engine_);
            return false;
        }
    }
    content::OpenFirstScene(*engine_, index);
    return true;
}

}  // namespace app
