// paperfall: the desktop entry point. Opens the game window, or runs headless with --headless.
#include <cstdio>

#include "app/common/AppOptions.h"
#include "app/common/HeadlessMain.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "paperfall: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (!options.headless) {
        std::fprintf(stderr, "paperfall: this build has no game window yet; running headless (--headless)\n");
        options.headless = true;
    }
    return app::RunHeadless(options);
}
