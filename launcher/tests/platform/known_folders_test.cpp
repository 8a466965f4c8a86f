/*
 * Sets the environment row by row and checks the home, data and cache folders worked out from it,
 * then does without HOME altogether.
 */
#include "platform/known_folders.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace qm::platform {
namespace {

TEST(KnownFolders, FollowXdgVariablesOnlyWhenAbsolute) {
    const struct {
        // nullopt stands for a variable that is not set, "" for one set to nothing; the last row
        // pairs a relative value with an empty one, and both end at the defaults.
        std::optional<std::string> xdg_data, xdg_cache;
        const char* data;
        const char* cache;
        const char* why;
    } cases[] = {
        {std::nullopt, std::nullopt, "/home/you/.local/share", "/home/you/.cache", "unset: the defaults under HOME"},
        {"/srv/data", "/srv/cache", "/srv/data", "/srv/cache", "absolute values are used as they are"},
        {"relative/data", "", "/home/you/.local/share", "/home/you/.cache",
         "relative and empty values are invalid and ignored"},
    };
    for (const auto& c : cases) {
        testing::ScopedEnv env;
        env.set("HOME", "/home/you").set("XDG_DATA_HOME", c.xdg_data).set("XDG_CACHE_HOME", c.xdg_cache);
        EXPECT_EQ(data_dir().value(), c.data) << c.why;
        EXPECT_EQ(cache_dir().value(), c.cache) << c.why;
        EXPECT_EQ(home_dir().value(), "/home/you") << c.why;
    }
}

TEST(KnownFolders, WithoutHomeFallsBackToTheAccount) {
    testing::ScopedEnv env;
    // XDG_DATA_HOME goes as well, so that the data folder has to be built on the home found
    // without HOME.
    env.set("HOME", std::nullopt).set("XDG_DATA_HOME", std::nullopt);
    auto home = home_dir();
    ASSERT_TRUE(home.ok()) << home.error().message;
    // The account's home differs between machines, so only its form is checked here, and the data
    // folder is compared with whatever was found.
    EXPECT_TRUE(home->is_absolute());
    EXPECT_EQ(data_dir().value(), *home / ".local/share");
}

}  // namespace
}  // namespace qm::platform
