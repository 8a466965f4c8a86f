// The network commands as the page calls them: through the dispatcher, answered from tasks.
#include <optional>

#include "app/dispatch_command.h"
#include "network_command_test.h"
#include "shell/shell.h"
#include "support/recording_sink.h"
#include "test_app.h"

namespace qm {
namespace {

// Adds a shell handle and one installed game to the network fixture, so that a test can send a
// command by name and read the text the page would get.
class NetworkDispatch : public testing::NetworkCommandTest {
protected:
    void SetUp() override {
        NetworkCommandTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the lines below would use a state that may be null.
        if (HasFatalFailure()) return;
        handle = testing::test_app_handle();
        ASSERT_TRUE(handle);
        // dispatch_command receives only the call and the handle, so the launcher state has to be
        // attached to the handle before the first dispatch.
        handle->manage(state);
        // This only records the game in memory. No file named start is written to the install
        // folder, and the launch_game row about the missing start file depends on that.
        install({.game_id = "moss-harbor", .title = "Moss Harbor", .version = "1.0.0", .executable = "start",
                 .install_path = (dir / "games" / "moss-harbor").string()});
    }

    testing::Answer call(std::string name, nlohmann::json args) {
        auto sink = std::make_shared<testing::RecordingSink>();
        shell::Call call{std::move(name), std::move(args), shell::Responder(sink)};
        EXPECT_TRUE(dispatch_command(call, *handle));
        // The answer comes from a task, so the test has to wait for it before it looks at the
        // count.
        auto answer = sink->wait();
        EXPECT_TRUE(answer) << "no answer";
        EXPECT_EQ(sink->count(), 1);
        return answer.value_or(testing::Answer{});
    }

    std::optional<shell::AppHandle> handle;
};

TEST_F(NetworkDispatch, EachCommandReachesItsBodyAndAnswersOnce) {
    // Only the start of each text is compared, as the rest depends on the studio's data. Successes
    // arrive as JSON, so the catalog script begins with a quotation mark, while failures are plain
    // sentences.
    const struct {
        const char* name;
        nlohmann::json args;
        bool ok;
        const char* starts_with;
        const char* why;
    } cases[] = {
        {"fetch_games", nlohmann::json::object(), true, R"([{"accent":)", "the list, keys sorted"},
        {"fetch_releases", {{"gameId", "moss-harbor"}}, true, R"([{"date":)", "releases, keys sorted"},
        {"fetch_site_catalog", {{"siteUrl", studio().url("/")}}, true, R"("// The studio's games)", "a JSON string"},
        {"update_size", {{"gameId", "moss-harbor"}, {"token", nullptr}}, true, R"({"downloadBytes":)", "one value"},
        {"update_size", {{"gameId", "tidewright"}}, false, "This game is not installed", "update_size's own body"},
        {"launch_game", {{"gameId", "tidewright"}, {"token", "t"}}, false, "This game is not installed", "launch_game's own body"},
        {"launch_game", {{"gameId", "moss-harbor"}}, false, "\"start\" is missing. Use Repair to restore it.", "the start file is checked before the token"},
        {"launch_game", {{"token", "t"}}, false, "invalid args `gameId` for command `launch_game`", "gameId first"},
        {"fetch_site_catalog", {{"siteUrl", 3}}, false, "invalid args `siteUrl` for command `fetch_site_catalog`", "argument error"},
    };
    for (const auto& c : cases) {
        const auto answer = call(c.name, c.args);
        EXPECT_EQ(answer.ok, c.ok) << c.why << ": " << answer.text;
        EXPECT_TRUE(answer.text.starts_with(c.starts_with)) << c.why << ": " << answer.text << "\n" << log_text();
    }
}

}  // namespace
}  // namespace qm
