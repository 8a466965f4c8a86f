// A fresh folder under the system's temporary folder, removed with everything in it when it
// goes; and the small file helpers the tests share.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace qm::testing {

class TempFolder {
public:
    // The name starts with the running test's, so that a folder a crash leaves is traceable.
    TempFolder() {
        std::string name = "qm-";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
        std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests' names
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        else
            ADD_FAILURE() << "cannot make a temporary folder " << pattern;
    }
    ~TempFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        // A test may have taken the write bits away from the folder itself.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A test with a fresh folder of its own in `dir`.
class TempFolderTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path dir = folder.path();
};

inline void write_file(const std::filesystem::path& p, std::string_view text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The file's bytes; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace qm::testing
