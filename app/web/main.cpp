// The web page's entry point: wires a game session to the browser's storage, vibration,
// console, touches and animation frames, then returns; the frame loop runs on afterwards.
#include <string>

#include <emscripten.h>

#include "app/web/WebApp.h"
#include "engine/core/Log.h"
#include "engine/platform/web/LocalStorageMedium.h"

namespace app {
namespace {

WebApp* running = nullptr;

// Tells the page why the game cannot run, in place of the canvas.
EM_JS(void, PfShowFailure, (const char* message), {
    var text = UTF8ToString(message);
    if (typeof Module.showFailure === "function") Module.showFailure(text);
    else console.error(text);
});

constexpr const char* SettingsKey = "paperfall.settings";

}  // namespace

WebApp* RunningWebApp() { return running; }

}  // namespace app

int main() {
    using namespace app;
    AppOptions options;
    options.verbose = true;  // the browser"s console is the web build"s log
    auto* web = new WebApp;  // lives as long as the page
    web->session = std::make_unique<GameSession>(options, &web->haptics, &web->analytics,
                                                 std::make_unique<eng::LocalStorageMedium>(SettingsKey));
    eng::Engine& engine = web->session->Engine();
    web->host = std::make_unique<eng::WebHost>(engine, web->session->Touches(), "#canvas");
    if (!web->host->CreateGlContext()) {
        PfShowFailure("This browser cannot show the game: it has no WebGL 2.");
        return 1;
    }
    web->view = std::make_unique<FallbackView>(engine);
    engine.AddSubsystem(*web->view);
    web->host->SetResizeHandler([view = web->view.get()](int width, int height) { view->SetSize(width, height); });
    web->haptics.Prepare();

    std::string error;
    if (!web->session->Start(error)) {
        eng::Log::Line("web: %s", error.c_str());
        PfShowFailure(error.c_str());
        return 1;
    }
    running = web;
    web->host->Start();
    return 0;
}
