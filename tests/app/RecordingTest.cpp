// The autoplay's recording file: read back as written, refused when from another version or
// damaged, with one line saying which.
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/common/Recording.h"

namespace {

namespace fs = std::filesystem;

std::string Write(const fs::path& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path.string();
}

}  // namespace

TEST(Recording, ReadsBackWhatWasWrittenAndRefusesAnotherVersionOrADamagedFile) {
    const fs::path folder = fs::temp_directory_path() / ("paperfall-recording-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const app::Recording made{app::GameVersion, 7, 1234, 3, "tap 30 0.500000 0.500000\ndown 40 0.5 0.25\nup 60\n"};
    const std::string good = app::RecordingText(made);

    app::Recording back;
    std::string error;
    ASSERT_TRUE(app::LoadRecording(Write(folder / "good", good), back, error)) << error;
    EXPECT_EQ(back.seed, 7u);
    EXPECT_EQ(back.frames, 1234u);
    EXPECT_EQ(back.levels, 3);
    EXPECT_EQ(back.touches, made.touches);

    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find(app::GameVersion), std::string(app::GameVersion).size(), "paperfall-0");
    std::string touched = good;
    touched[touched.rfind("60")] = '7';
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"version", otherVersion, "was made by paperfall-0"},
        {"touched", touched, "do not match their checksum"},
        {"cut", good.substr(0, good.size() - 4), "do not match their checksum"},
        {"header", "# paperfall autoplay recording\n# version x seed\n", "header does not read"},
        {"script", made.touches, "is not an autoplay recording"},
        {"empty", "", "is not an autoplay recording"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(app::LoadRecording(Write(folder / c.name, c.text), back, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
    EXPECT_FALSE(app::LoadRecording((folder / "missing").string(), back, error));
    fs::remove_all(folder);
}
