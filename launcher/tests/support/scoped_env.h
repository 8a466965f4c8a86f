// Sets and clears environment variables for one test and restores them afterwards. Use it
// only while the test runs no other thread: the environment is not thread-safe.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::testing {

class ScopedEnv {
public:
    using Changes = std::vector<std::pair<std::string, std::optional<std::string>>>;

    ScopedEnv() = default;
    // Each pair is a variable and its value for the test; no value clears it.
    explicit ScopedEnv(const Changes& changes) {
        for (const auto& [name, value] : changes) set(name, value);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first, it->second);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    ScopedEnv& set(const std::string& name, const std::optional<std::string>& value) {
        bool seen = false;
        for (const auto& saved : saved_) seen = seen || saved.first == name;
        if (!seen) {
            const char* before = std::getenv(name.c_str());
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        }
        apply(name, value);
        return *this;
    }

private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

    Changes saved_;  // each variable's value before its first change
};

}  // namespace qm::testing
