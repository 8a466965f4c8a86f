/*
 * Checks the way of a call from the page to a command: reading its arguments, finding the command
 * by name, and answering exactly once. The argument tests hand JSON straight to the args helpers
 * and compare the value or the whole error line. The dispatch tests load an application state into
 * a handle and send calls through dispatch_command, with a recording sink behind the responder to
 * count the answers. Quick commands must have answered when dispatch returns, while network
 * commands answer later from their own tasks, so those tests wait on the sink first.
 */
#include <atomic>
#include <thread>

#include "app/commands/args.h"
#include "support/recording_sink.h"
#include "support/temp_folder.h"
#include "support/watchdog.h"

namespace qm {
namespace {

// Null is treated differently by the two kinds of helper: a required text reports it as a wrong
// type, an optional one takes it as absent, the same as a missing key. An empty text is neither
// and stays a value.
TEST(CommandArguments, ErrorsNameTheKeyTheCommandAndTheReason) {
    const nlohmann::json args = {{"gameId", 5}, {"token", nullptr}, {"verify", "yes"}, {"empty", ""}};
    struct Case {
        Result<std::string> got;
        const char* expected;  // the text, or the error line
        const char* why;
    };
    // The prefix keeps a text that is present apart from the word "absent": an empty text gives
    // "text:".
    auto text = [](const Result<std::optional<std::string>>& r) -> Result<std::string> {
        if (!r.ok()) return r.error();
        return r.value() ? "text:" + *r.value() : std::string("absent");
    };
    // r.value() alone tells whether a flag was given, not what it is; an optional that holds false
    // still counts as present, so the second dereference reads the flag itself.
    auto flag = [](const Result<std::optional<bool>>& r) -> Result<std::string> {
        if (!r.ok()) return r.error();
        return r.value() ? std::string(*r.value() ? "true" : "false") : std::string("absent");
    };
    const Case cases[] = {
        {args::required_text("pause_sync", nlohmann::json::object(), "gameId"),
         "invalid args `gameId` for command `pause_sync`: command pause_sync missing required key gameId", "missing key"},
        {args::required_text("pause_sync", args, "gameId"),
         "invalid args `gameId` for command `pause_sync`: invalid type: integer `5`, expected a string", "wrong type"},
        {args::required_text("open_url", {{"url", nullptr}}, "url"),
         "invalid args `url` for command `open_url`: invalid type: null, expected a string", "null is no text"},
        {text(args::optional_text("update_size", args, "token")), "absent", "null means absent"},
        {text(args::optional_text("update_size", nlohmann::json::object(), "token")), "absent", "missing means absent"},
        {text(args::optional_text("update_size", args, "empty")), "text:", "an empty text is a text"},
        {text(args::optional_text("update_size", {{"token", 7}}, "token")),
         "invalid args `token` for command `update_size`: invalid type: integer `7`, expected a string", "a number token"},
        {flag(args::optional_bool("start_sync", args, "verify")),
         "invalid args `verify` for command `start_sync`: invalid type: string \"yes\", expected a boolean", "a string verify"},
        {flag(args::optional_bool("start_sync", {{"verify", nullptr}}, "verify")), "absent", "null verify"},
        {flag(args::optional_bool("start_sync", {{"verify", true}, {"state", 1}}, "verify")), "true", "extra keys ignored"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.ok() ? c.got.value() : c.got.error().message, c.expected) << c.why;
}

TEST(CommandArguments, SettingsAreReadByTheRecordRules) {
    const struct {
        nlohmann::json args;
        const char* error;  // nullptr: accepted
        const char* why;
    } cases[] = {
        {{{"settings", {{"installDir", "/g"}}}}, nullptr, "an object"},
        {{{"settings", {"https://x"}}}, nullptr, "an array of one element"},
        {nlohmann::json::object(),
         "invalid args `settings` for command `save_settings`: command save_settings missing required key settings", "missing"},
        {{{"settings", nullptr}},
         "invalid args `settings` for command `save_settings`: invalid type: null, expected struct Settings", "null"},
        {{{"settings", {{"autoUpdate", 1}}}},
         "invalid args `settings` for command `save_settings`: invalid type: integer `1`, expected a boolean", "wrong field type"},
    };
    for (const auto& c : cases) {
        auto s = args::settings("save_settings", c.args);
        if (!c.error) {
            EXPECT_TRUE(s.ok()) << c.why;
        } else {
            // Stops here on an unexpected success, because s.error() below needs a failed result.
            ASSERT_FALSE(s.ok()) << c.why;
            EXPECT_EQ(s.error().message, c.error) << c.why;
        }
    }
}

}  // namespace
}  // namespace qm

#include "app/dispatch_command.h"
#include "app/setup_app.h"
#include "shell/shell.h"
#include "test_app.h"

namespace qm {
namespace {

// Gives each test a fresh application state under a temporary folder, reached through a handle as
// dispatch_command expects.
class DispatchTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        handle = testing::test_app_handle();
        ASSERT_TRUE(handle);
        // Both the data folder and the home lookup point into the temporary folder, so the state
        // does not take them from the user's own.
        auto state = load_app_state(dir / "data", [&]() -> Result<std::filesystem::path> { return dir / "home"; });
        ASSERT_TRUE(state.ok());
        // dispatch_command gets only the call and the handle, so the state has to be attached to
        // the handle before the first dispatch.
        handle->manage(state.value());
    }

    // Dispatches one call; the sink sees whatever answer it gets.
    std::pair<bool, std::shared_ptr<testing::RecordingSink>> dispatch(std::string name, nlohmann::json args) {
        // Shared between the responder and the returned pair, so a test can still read the answers
        // after the call itself is gone.
        auto sink = std::make_shared<testing::RecordingSink>();
        shell::Call call{std::move(name), std::move(args), shell::Responder(sink)};
        const bool handled = dispatch_command(call, *handle);
        // Read before the helper's own rejection below, which would otherwise be counted as an
        // answer from dispatch_command.
        const int answered_before_return = sink->count();
        if (!handled) {
            EXPECT_EQ(answered_before_return, 0) << "an unhandled call is left for the shell to answer";
            call.responder.reject("(answered by the test)");
        }
        return {handled, sink};
    }

    std::optional<shell::AppHandle> handle;
};

// Each refused name is a near miss for a looser match: ignoring case would accept "Get_settings",
// and trimming would accept "get_settings ".
TEST_F(DispatchTest, MatchesNamesByteForByte) {
    const struct {
        const char* name;
        bool handled;
        const char* why;
    } cases[] = {
        {"get_settings", true, "exact"},
        {"Get_settings", false, "letter case differs"},
        {"get_setting", false, "one letter short"},
        {"get_settings ", false, "trailing space"},
        {"window:minimize", false, "a shell operation is not a command"},
        {"", false, "empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(dispatch(c.name, nlohmann::json::object()).first, c.handled) << c.why;
}

TEST_F(DispatchTest, QuickCommandsAnswerOnceBeforeReturning) {
    auto [handled, sink] = dispatch("get_settings", {{"state", "ignored"}});
    ASSERT_TRUE(handled);
    // Counted before wait(), which would also let a late answer pass.
    EXPECT_EQ(sink->count(), 1);
    auto answer = sink->wait();
    ASSERT_TRUE(answer && answer->ok);
    // An nlohmann::json object would sort its keys and put "autoUpdate" first, so this text has to
    // be written in the record's own order.
    EXPECT_TRUE(answer->text.starts_with(R"({"serverUrl":")")) << "keys in record order, compact: " << answer->text;
    EXPECT_NE(answer->text.find(R"(","autoUpdate":true})"), std::string::npos) << answer->text;

    // The missing gameId makes this fail, and a failure too has to be exactly one answer.
    auto [h2, missing] = dispatch("pause_sync", nlohmann::json::object());
    auto rejected = missing->wait();
    ASSERT_TRUE(rejected);
    EXPECT_FALSE(rejected->ok);
    EXPECT_EQ(missing->count(), 1);

    auto [h3, list] = dispatch("get_installed", nlohmann::json::object());
    EXPECT_EQ(list->wait()->text, "[]");
}

TEST_F(DispatchTest, NetworkCommandsAnswerOnceFromTheirTasks) {
    // Declared first so that it spans every wait below; the loop on use_count has no limit of its
    // own.
    testing::Watchdog watchdog("NetworkCommandsAnswerOnceFromTheirTasks");
    // Two equal calls overlap, and each must get its own answer. Whether the games could be
    // fetched is left open, so the test needs no server.
    auto [h1, first] = dispatch("fetch_games", nlohmann::json::object());
    auto [h2, second] = dispatch("fetch_games", nlohmann::json::object());
    auto [h3, bad_token] = dispatch("update_size", {{"gameId", "moss"}, {"token", 5}});
    for (auto* sink : {first.get(), second.get(), bad_token.get()}) {
        ASSERT_TRUE(sink->wait()) << "every accepted call is answered";
    }
    EXPECT_EQ(bad_token->wait()->text,
              "invalid args `token` for command `update_size`: invalid type: integer `5`, expected a string");
    // Once no responder holds a call's sink any more, no later answer can come.
    for (const auto* sink : {&first, &second, &bad_token})
        while (sink->use_count() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // These counts are final because the test now holds the only pointer to each sink. Read
    // straight after wait(), they could miss a second answer still on its way.
    EXPECT_EQ(first->count(), 1);
    EXPECT_EQ(second->count(), 1);
    EXPECT_EQ(bad_token->count(), 1);
}

}  // namespace
}  // namespace qm
