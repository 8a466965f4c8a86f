// Sets or clears environment variables for one test and restores them afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace qm::platform::testing {

class ScopedEnv {
public:
    ScopedEnv& set(const std::string& name, std::optional<std::string> value) {
        // Only the first call for a name saves. With X at 1, setting 2 and then 3 must still
        // restore 1, not 2.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            // No value means the variable was unset, which differs from set but empty. The text is
            // copied because a later setenv may invalidate what getenv returned.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        apply(name, value);
        return *this;
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) apply(name, value);
    }

private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace qm::platform::testing
