// A scratch folder for one app test, removed afterwards, and whole-file text reads and writes.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <unistd.h>

namespace app::test {

class AppTestFolder {
public:
    explicit AppTestFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("paperfall-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~AppTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    AppTestFolder(const AppTestFolder&) = delete;
    AppTestFolder& operator=(const AppTestFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteText(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// One of the app tests' kept files (tests/app/NAME: touch scripts, kept reports), whole; a file
// that cannot be opened fails the test that asked for it.
inline std::string ReadInput(const char* name) {
    const std::string path = std::string(PF_TEST_INPUTS) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot open " << path;
        return {};
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace app::test
