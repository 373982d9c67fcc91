// A scratch folder for one settings store test, removed afterwards, and whole-file reads and
// writes for making and checking journals by hand.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace eng::test {

// Makes a uniquely named directory when constructed and deletes it with its contents when
// destroyed. Tests build paths inside it with operator/, and the free functions read or overwrite
// a whole file as raw bytes.
class StoreTestFolder {
public:
    StoreTestFolder() {
        std::string pattern = testing::TempDir() + "pf_store_XXXXXX";
        // mkdtemp fills in the X characters in place, so the pattern has to be a writable string.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~StoreTestFolder() {
        std::error_code ignored;
        // Owner rights come back first, so a folder that a test made read-only can still be
        // emptied; the error codes keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    StoreTestFolder(const StoreTestFolder&) = delete;
    StoreTestFolder& operator=(const StoreTestFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened reads as an empty string, just like an empty file.
    out << in.rdbuf();
    return out.str();
}

inline void WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace eng::test
