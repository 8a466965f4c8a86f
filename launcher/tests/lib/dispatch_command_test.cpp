/*
 * Checks how the `args` functions take a command's arguments out of a JSON object, and the exact
 * error line a caller gets when one is unfit. Each refusal has the same shape: the key, the
 * command, then the reason, which is either a missing key or the type found against the type
 * expected. Plain texts and flags are folded into strings so that one table can hold them all;
 * settings have a table of their own, as they go through the record rules.
 */
#include <atomic>

#include "lib/commands/args.h"
#include "recording_responder.h"
#include "temp_folder.h"

namespace qm {
namespace {

TEST(CommandArguments, ErrorsNameTheKeyTheCommandAndTheReason) {
    // One object serves many cases; each call looks up its own key, so the unfit values under the
    // other keys must not disturb it.
    const nlohmann::json args = {{"gameId", 5}, {"token", nullptr}, {"verify", "yes"}, {"empty", ""}};
    struct Case {
        Result<std::string> got;
        const char* expected;  // the text, or the error line
        const char* why;
    };
    // Folds three outcomes into one string. The `text:` prefix keeps an empty text, which gives
    // `text:`, apart from a missing or null one, which gives `absent`.
    auto text = [](const Result<std::optional<std::string>>& r) -> Result<std::string> {
        if (!r.ok()) return r.error();
        return r.value() ? "text:" + *r.value() : std::string("absent");
    };
    // The same for a flag, where false and absent must stay distinct.
    auto flag = [](const Result<std::optional<bool>>& r) -> Result<std::string> {
        if (!r.ok()) return r.error();
        return r.value() ? std::string(*r.value() ? "true" : "false") : std::string("absent");
    };
    // Null depends on the function: a required text refuses it as a wrong type, while the optional
    // ones treat it like a missing key.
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
    // A refusal and a value are compared through the same string, and the error texts are unlike
    // any value expected here, so a wrong verdict fails too.
    for (const auto& c : cases) EXPECT_EQ(c.got.ok() ? c.got.value() : c.got.error().message, c.expected) << c.why;
}

TEST(CommandArguments, SettingsAreReadByTheRecordRules) {
    // Null settings are present but of the wrong type, so their error differs from that of a
    // missing key.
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
            // Must stop here on an accepted value, as the next line reads the error.
            ASSERT_FALSE(s.ok()) << c.why;
            EXPECT_EQ(s.error().message, c.error) << c.why;
        }
    }
}

}  // namespace
}  // namespace qm
