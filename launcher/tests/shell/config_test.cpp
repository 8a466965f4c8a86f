/*
 * Checks parse_config from both sides. One test reads the launcher's own configuration and pins
 * the values it yields, two more feed in spoiled or unreadable text and compare the whole error
 * message, and the last follows a development source into the policy. The spoiled cases start from
 * one small valid configuration and change a single thing in it, so a message can be traced to
 * that change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config_fixture.h"
#include "shell/config.h"

namespace qm::shell {
namespace {

using nlohmann::json;

// The file path, version and identifier come from build macros, so those follow the build. The
// sizes, counts and names below are written out by hand: a change to the window or the permissions
// in the configuration has to be repeated here.
TEST(ParseContext, ReadsTheRealConfiguration) {
    auto parsed = parse_config(testing::read_text(QM_TEST_SHELL_CONFIG), testing::fixture_assets(), DevSources::Keep);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    EXPECT_EQ(parsed->product_name, "Quillmarsh Launcher");
    EXPECT_EQ(parsed->version, QM_VERSION);
    EXPECT_EQ(parsed->identifier, QM_TEST_IDENTIFIER);

    const WindowConfig& window = parsed->window;
    EXPECT_EQ(window.label, "main");
    EXPECT_EQ(window.url, "index.html");
    EXPECT_EQ(window.title, "Quillmarsh Launcher");
    EXPECT_EQ(std::make_pair(window.width, window.height), std::make_pair(1280, 800));
    EXPECT_EQ(std::make_pair(window.min_width, window.min_height), std::make_pair(980, 640));
    EXPECT_TRUE(window.center);
    EXPECT_FALSE(window.decorations);
    EXPECT_TRUE(window.resizable && window.maximizable && window.minimizable && window.closable);
    EXPECT_TRUE(window.visible && window.focus);
    EXPECT_FALSE(window.zoom_hotkeys);
    EXPECT_FALSE(window.devtools);

    ASSERT_EQ(parsed->grants.size(), 1u) << "only the main window is granted anything";
    // The size check above does not say which window holds the grants. at() throws when "main" is
    // absent, which fails the test as well.
    const auto& granted = parsed->grants.at("main");
    EXPECT_EQ(granted.size(), 104u);
    std::map<std::string, int> per_group;
    // The group is the text before the first colon, so "window:close" adds one to "window". A name
    // without a colon would be counted whole as a group of its own and show up as an unexpected
    // key.
    for (const auto& name : granted) ++per_group[name.substr(0, name.find(':'))];
    // Comparing whole maps catches a new or lost group as well as a changed count. The twelve
    // counts add up to the 104 checked above, so adding one permission means changing both
    // numbers.
    EXPECT_EQ(per_group, (std::map<std::string, int>{{"app", 8}, {"dialog", 3}, {"event", 4}, {"image", 5},
                                                     {"menu", 22}, {"path", 8}, {"process", 1}, {"resources", 1},
                                                     {"tray", 12}, {"updater", 4}, {"webview", 4}, {"window", 32}}));
    // Counts alone would still hold if one operation were swapped for another of the same group,
    // so the operations the page depends on are also checked by name.
    for (const char* used : {"event:listen", "event:unlisten", "window:minimize", "window:toggle_maximize",
                             "window:close", "window:start_dragging", "window:internal_toggle_maximize", "dialog:open",
                             "app:version", "updater:check", "updater:download_and_install", "process:restart"})
        EXPECT_TRUE(granted.contains(used)) << used << " is called by the page";
    // The single "process" entry is taken by process:restart, and the counts above have no "fs" or
    // "shell" group. Naming the three here gives a clearer failure than a wrong count would.
    for (const char* never : {"process:exit", "fs:read_file", "shell:open"})
        EXPECT_FALSE(granted.contains(never)) << never << " must stay refused";

    // nlohmann reads a braced list of pairs that start with a text as an object, so the expected
    // value is {"installMode": "passive"}. Equality also refuses any further key beside it.
    EXPECT_EQ(parsed->updater.at("windows"), json({{"installMode", "passive"}}));
    EXPECT_EQ(parsed->updater.at("endpoints").size(), 1u);
    EXPECT_TRUE(parsed->updater.at("pubkey").is_string());
    // The hashes come from fixture_assets(), passed in as the second argument, and not from the
    // configuration text.
    EXPECT_EQ(parsed->assets.script_hashes.size(), 2u) << "the parsed owns the table it was given";
}

TEST(ParseContext, FailsOnMalformedConfigurationWithOneLine) {
    // The rows tell a missing key from a value of the wrong kind: erasing productName gives "is
    // missing", while a number as version gives "must be a non-empty text". The rows lean on the
    // contents of the small configuration. For instance, minWidth 900 only fails while the width
    // there stays below 900, and the repeated directive is named default-src because that one
    // comes first.
    const struct {
        const char* why;
        // Edits a parsed copy of the small configuration in place. Working on the JSON value keeps
        // the result well-formed, so the failure comes from the checks on its content and not from
        // the JSON parser.
        std::function<void(json&)> spoil;
        const char* message;
    } cases[] = {
        {"no product name", [](json& c) { c.erase("productName"); },
         "Invalid shell configuration: productName is missing"},
        {"version of the wrong type", [](json& c) { c["version"] = 6; },
         "Invalid shell configuration: version must be a non-empty text"},
        {"an unsubstituted placeholder as identifier", [](json& c) { c["identifier"] = "@QM_IDENTIFIER@"; },
         "Invalid shell configuration: identifier must be a reverse-domain name such as com.example.launcher"},
        {"an identifier that climbs out of the data folder", [](json& c) { c["identifier"] = "../etc"; },
         "Invalid shell configuration: identifier must be a reverse-domain name such as com.example.launcher"},
        {"no window", [](json& c) { c["app"]["windows"] = json::array(); },
         "Invalid shell configuration: app.windows must list exactly one window"},
        {"two windows", [](json& c) { c["app"]["windows"].push_back(c["app"]["windows"][0]); },
         "Invalid shell configuration: app.windows must list exactly one window"},
        {"a window without a label", [](json& c) { c["app"]["windows"][0].erase("label"); },
         "Invalid shell configuration: app.windows[0].label is missing"},
        {"a width that is not a whole number", [](json& c) { c["app"]["windows"][0]["width"] = 800.5; },
         "Invalid shell configuration: app.windows[0].width must be a positive whole number of pixels"},
        {"a minimum above the size", [](json& c) { c["app"]["windows"][0]["minWidth"] = 900; },
         "Invalid shell configuration: app.windows[0] is smaller than its minimum size"},
        {"a flag that is not a boolean", [](json& c) { c["app"]["windows"][0]["decorations"] = "no"; },
         "Invalid shell configuration: app.windows[0].decorations must be true or false"},
        {"no policy", [](json& c) { c["app"]["security"].erase("csp"); },
         "Invalid shell configuration: app.security.csp is missing"},
        {"a directive that is not a pair", [](json& c) { c["app"]["security"]["csp"][1] = "script-src 'self'"; },
         "Invalid shell configuration: app.security.csp[1] must be a [directive, [sources]] pair"},
        {"sources that are not texts", [](json& c) { c["app"]["security"]["csp"][0][1] = json::array({1}); },
         "Invalid shell configuration: app.security.csp[0][1] must be a list of texts"},
        {"a directive named twice",
         [](json& c) { c["app"]["security"]["csp"].push_back(c["app"]["security"]["csp"][0]); },
         "Invalid shell configuration: app.security.csp names default-src twice"},
        {"a malformed development policy",
         [](json& c) { c["app"]["security"]["devCsp"] = json::array({json::array({"connect-src"})}); },
         "Invalid shell configuration: app.security.devCsp[0] must be a [directive, [sources]] pair"},
        {"a permission without a group",
         [](json& c) { c["app"]["security"]["capabilities"][0]["permissions"].push_back("minimize"); },
         "Invalid shell configuration: app.security.capabilities[0].permissions holds \"minimize\", which is not "
         "group:operation"},
        {"a capability without windows", [](json& c) { c["app"]["security"]["capabilities"][0].erase("windows"); },
         "Invalid shell configuration: app.security.capabilities[0].windows is missing"},
        {"an updater setting that is not an object", [](json& c) { c["plugins"] = {{"updater", "on"}}; },
         "Invalid shell configuration: plugins.updater must be an object"},
    };
    for (const auto& c : cases) {
        // Parsed anew for each row, so that the damage done by one row does not carry over into
        // the next.
        json config = json::parse(testing::kSmallConfig);
        c.spoil(config);
        // parse_config takes text, so the spoiled value is written out again first. The asset
        // table can stay empty because the expected failures all concern the configuration itself.
        auto parsed = parse_config(config.dump(), AssetTable{}, DevSources::Keep);
        // Stops at the first row that is wrongly accepted, since the next line reads an error that
        // a successful result does not have.
        ASSERT_FALSE(parsed.ok()) << c.why;
        // The full message is compared, including the path with its index, such as
        // app.security.csp[0][1]. Rewording a message in the parser means changing its row here.
        EXPECT_EQ(parsed.error().message, c.message) << c.why;
    }
}

// These texts are handed over as they are, because broken JSON cannot be produced by dumping a
// JSON value. The first three fail as syntax, among them a complete object followed by more text.
// The array is valid JSON and gets the other message, since the top level has to be an object.
TEST(ParseContext, FailsOnTextThatIsNotAConfiguration) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Invalid shell configuration: text is not valid JSON"},
        {"{\"productName\": \"x\",", "Invalid shell configuration: text is not valid JSON"},
        {"{} trailing", "Invalid shell configuration: text is not valid JSON"},
        {"[1, 2]", "Invalid shell configuration: text must be a JSON object"},
    };
    // The text itself labels a failing row. For the empty text that label is blank, so a failure
    // without a label means the first row.
    for (const auto& c : cases) {
        auto parsed = parse_config(c.text, AssetTable{}, DevSources::Keep);
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.error().message, c.message) << c.text;
    }
}

// The small configuration has no img-src in its main policy, so the development source has no
// directive to join. It becomes a directive of its own after the existing ones, whereas a
// development source for connect-src is added to the sources already there.
TEST(ParseContext, DevelopmentSourcesForANewDirectiveAreAppendedAtTheEnd) {
    json config = json::parse(testing::kSmallConfig);
    config["app"]["security"]["devCsp"].push_back(json::array({"img-src", json::array({"http://localhost:1420"})}));
    auto parsed = parse_config(config.dump(), AssetTable{}, DevSources::Keep);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    // back() checks the place as well as the content: the directives of the main policy have to
    // keep their order in front of the new one.
    EXPECT_EQ(parsed->csp.back(), CspDirective("img-src", {"http://localhost:1420"}));
}

}  // namespace
}  // namespace qm::shell
