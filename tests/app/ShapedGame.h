// One game on a fresh store at a screen size, driven by taps on named interface elements: the
// fixture of the tests that judge the interface as the layout dump lists it (where elements
// lie, how their text reads).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/common/AppOptions.h"
#include "app/common/GameSession.h"
#include "engine/frame/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiSystem.h"

namespace app::test {

class ShapedGame {
public:
    // extraArgs: more of the command line (for example {"--safe-area", "0,132,0,0"}).
    ShapedGame(int width, int height, const std::string& store, const std::vector<std::string>& fresh,
               std::vector<std::string> extraArgs = {}) {
        std::vector<std::string> args = {"paperfall", "--headless", "--settings", store, "--width",
                                         std::to_string(width), "--height", std::to_string(height)};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        for (const std::string& f : fresh) args.insert(args.end(), {"--fresh-store", f});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::string error;
        EXPECT_TRUE(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options_, error)) << error;
        session_ = std::make_unique<app::GameSession>(options_);
        EXPECT_TRUE(session_->Start(error)) << error;
        host_ = std::make_unique<eng::HeadlessHost>(session_->Engine(), session_->Touches());
    }

    void Run(uint64_t frames) { host_->Run(frames); }
    // The timed touches of a script, fed as the frames come (the script must outlive the runs).
    void Play(eng::InputScript& script) { host_->SetScript(&script); }
    std::vector<eng::UiElement> Elements() const { return eng::ListUiElements(*session_->Engine().Find<eng::UiSystem>()); }
    // Taps the middle of the first element that takes touches whose path ends with suffix;
    // false when none is shown.
    bool Tap(const std::string& suffix) {
        for (const eng::UiElement& e : Elements())
            if (e.touch && e.path.size() >= suffix.size() &&
                e.path.compare(e.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                session_->Touches().Press(0, e.rect.Center());
                Run(2);
                session_->Touches().Release(0, e.rect.Center());
                Run(2);
                return true;
            }
        return false;
    }
    eng::Engine& Engine() const { return session_->Engine(); }

private:
    app::AppOptions options_;
    std::unique_ptr<app::GameSession> session_;
    std::unique_ptr<eng::HeadlessHost> host_;
};

}  // namespace app::test
