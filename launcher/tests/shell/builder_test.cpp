/*
 * Checks what Builder::build accepts. Each refusal starts from a configuration known to be usable,
 * spoils one thing in it or in the builder, and expects build to return an error with an exact
 * message. The last test registers the launcher's plugins and reads the configuration back through
 * the app's handle.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config_fixture.h"
#include "shell/shell.h"
#include "shell/updater/updater_plugin.h"

namespace qm::shell {
namespace {

// One byte, because C++ has no arrays of length zero; the tests need the page to be present, not
// its contents.
constexpr unsigned char kNoBytes[] = {0};
constexpr Asset kIndexOnly[] = {{"/index.html", kNoBytes}};

// Parses the shared fixture with an asset table holding /index.html, the page its window names, so
// build finds no fault until a case adds one.
Config usable_config() {
    auto config = parse_config(testing::kSmallConfig, AssetTable{kIndexOnly, {}, {}}, DevSources::Keep);
    EXPECT_TRUE(config.ok()) << config.error().message;
    return std::move(config).value();
}

// Claims whatever group it is given and handles no operation: the refusals under test depend on
// the group name alone.
class NamedPlugin final : public Plugin {
public:
    explicit NamedPlugin(std::string group) : group_(std::move(group)) {}
    std::string_view group() const override { return group_; }
    bool handle(std::string_view, const nlohmann::json&, Responder&, const AppHandle&) override { return false; }

private:
    std::string group_;
};

TEST(Builder, RefusesAContextItCannotRun) {
    const struct {
        const char* why;
        std::function<void(Config&, Builder&)> spoil;
        const char* message;
    } cases[] = {
        {"a window without a label", [](Config& c, Builder&) { c.window.label.clear(); },
         "the configuration declares no window"},
        {"a page the assets do not hold", [](Config& c, Builder&) { c.window.url = "missing.html"; },
         "the page missing.html of the window main is not among the assets"},
        {"a plugin claiming a group the shell answers itself",
         [](Config&, Builder& b) { b.plugin(std::make_unique<NamedPlugin>("window")); },
         "two handlers claim the shell operations of the group window"},
        {"two plugins of one group",
         [](Config&, Builder& b) { b.plugin(dialog_plugin()).plugin(std::make_unique<NamedPlugin>("dialog")); },
         "two handlers claim the shell operations of the group dialog"},
    };
    for (const auto& c : cases) {
        Builder builder;
        Config config = usable_config();
        // Runs before build and gets both objects, since some faults lie in the configuration and
        // others in the registered plugins.
        c.spoil(config, builder);
        auto app = builder.build(std::move(config));
        // Stops the test here, because there is an error to read only when build failed.
        ASSERT_FALSE(app.ok()) << c.why;
        EXPECT_EQ(app.error().message, c.message) << c.why;
    }
}

TEST(Builder, BuildsWithTheLauncherPluginsAndHandsOverTheContext) {
    Builder builder;
    builder.plugin(dialog_plugin()).plugin(updater_plugin(UpdateFetch{})).plugin(process_plugin());
    auto app = builder.build(usable_config());
    ASSERT_TRUE(app.ok()) << app.error().message;
    // Both values come from the fixture's JSON, so they show that the configuration moved into
    // build is the one the app serves.
    EXPECT_EQ(app->handle().config().identifier, "com.example.fixture");
    EXPECT_EQ(app->handle().config().window.url, "index.html");
}

}  // namespace
}  // namespace qm::shell
