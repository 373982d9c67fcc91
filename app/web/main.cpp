// The web page's entry point: wires a game session to the browser's storage, vibration,
// console, touches and animation frames, then returns; the frame loop runs on afterwards.
// The game opens at its boot scene; the page address may choose another start scene:
// index.html?scene=NAME (a shipped scene, e.g. engine-demo).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <emscripten.h>

#include "app/common/DemoStoreMedium.h"
#include "app/web/WebApp.h"
#include "content/Content.h"
#include "content/scenes/SceneList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/web/BrowserAudio.h"
#include "engine/core/Log.h"
#include "engine/platform/web/LocalStorageMedium.h"
#include "engine/platform/web/ReducedMotion.h"

namespace app {
namespace {

WebApp* running = nullptr;

// Tells the page why the game cannot run, in place of the canvas.
EM_JS(void, PfShowFailure, (const char* message), {
    var text = UTF8ToString(message);
    if (typeof Module.showFailure === "function") Module.showFailure(text);
    else console.error(text);
});

// The "scene" parameter of the page address, empty when absent; its UTF-8 size goes into
// size, since the value may hold a NUL ("?scene=engine-demo%00anything").
EM_JS(char*, PfSceneParameter, (int* size), {
    var value = "";
    try {
        value = new URLSearchParams(window.location.search).get("scene") || "";
    } catch (e) {
    }
    var bytes = lengthBytesUTF8(value);
    var out = _malloc(bytes + 1);
    stringToUTF8(value, out, bytes + 1);
    HEAP32[size >> 2] = bytes;
    return out;
});

constexpr const char* SettingsKey = "paperfall.settings";

// The scene the address names; empty for the first scene of the build, as the phone app starts.
std::string StartScene() {
    int size = 0;
    char* chosen = PfSceneParameter(&size);
    std::string scene = chosen ? std::string(chosen, static_cast<std::size_t>(size)) : "";
    free(chosen);
    return scene;
}

// A write that failed (storage full) is kept in memory only. Before the page may go away, the
// store is closed, which writes one compact copy of everything, and opened again; values the
// copy did not keep are set again. A tab that does not own the save never writes it.
void SaveSettingsBeforeLeaving() {
    eng::SettingsStore& store = running->session->Store();
    if (store.IsPersistent() || !eng::LocalStorageMedium::PageOwnsSave()) return;
    struct Saved {
        std::string key;
        eng::SettingsStore::Kind kind;
        int32_t i;
        float f;
        std::string s;
    };
    std::vector<Saved> saved;
    store.ForEach([&](std::string_view key, eng::SettingsStore::Kind kind, int32_t i, float f, std::string_view s) {
        saved.push_back({std::string(key), kind, i, f, std::string(s)});
    });
    eng::Log::Line("web: %zu settings were kept in memory; saving them before the page goes away", saved.size());
    store.Close();
    store.Open(std::make_unique<eng::LocalStorageMedium>(SettingsKey));
    for (const Saved& v : saved) {
        switch (v.kind) {
            case eng::SettingsStore::Kind::Int: store.SetInt(v.key, v.i); break;
            case eng::SettingsStore::Kind::Float: store.SetFloat(v.key, v.f); break;
            case eng::SettingsStore::Kind::String: store.SetString(v.key, v.s); break;
        }
    }
}

}  // namespace

WebApp* RunningWebApp() { return running; }

}  // namespace app

int main() {
    using namespace app;
    AppOptions options;
    options.verbose = true;  // the browser's console is the web build's log
    auto* web = new WebApp;  // lives as long as the page
    std::string scene = StartScene();
    // A demo scene plays on a store that keeps nothing: the player's save is never touched.
    std::unique_ptr<eng::StoreMedium> medium;
    if (content::IsDemoScene(scene)) medium = std::make_unique<DemoStoreMedium>();
    else medium = std::make_unique<eng::LocalStorageMedium>(SettingsKey);
    web->session = std::make_unique<GameSession>(options, &web->haptics, &web->analytics, std::move(medium));
    eng::Engine& engine = web->session->Engine();
    web->analytics.SetClock([&engine] { return engine.Time().time; });
    web->host = std::make_unique<eng::WebHost>(engine, web->session->Touches(), "#canvas");
    if (!web->host->CreateGlContext()) {
        PfShowFailure("This browser cannot show the game: it has no WebGL 2.");
        return 1;
    }
    std::string error;
    web->renderer = std::make_unique<eng::RenderSystem>(engine);
    if (!web->renderer->Initialize(error)) {
        eng::Log::Line("web: the renderer cannot start: %s", error.c_str());
        PfShowFailure(("The game cannot draw here: " + error).c_str());
        return 1;
    }
    web->renderer->PaintImagesAhead();
    eng::Log::Line("web: %s", web->renderer->ContextDescription().c_str());

    int index = scene.empty() ? 0 : content::FindScene(engine, scene);
    if (index < 0) {
        // The address is outside text: shown cut and with odd bytes escaped.
        error = "no scene named '" + eng::PrintableExcerpt(scene, 60) + "'; scenes: " + content::SceneNames(engine);
        eng::Log::Line("web: %s", error.c_str());
        PfShowFailure(error.c_str());
        return 1;
    }
    engine.AddSubsystem(*web->renderer);
    web->host->SetResizeHandler([web](int width, int height) { web->renderer->SetTarget(width, height, 0); });
    web->host->SetHiddenHandler([] { SaveSettingsBeforeLeaving(); });
    web->haptics.Prepare();
    eng::FollowReducedMotionSetting();
    // The page's audio context starts suspended; the first touch lets it play.
    if (eng::AudioSystem* audio = engine.Find<eng::AudioSystem>(); audio && audio->UseOutput(web->speakers))
        eng::ResumeAudioOnFirstTouch();
    content::OpenFirstScene(engine, index);
    running = web;
    web->host->Start();
    return 0;
}
