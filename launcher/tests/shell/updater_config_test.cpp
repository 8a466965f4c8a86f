// The "updater" object of the shell configuration as this build fills it in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "shell/updater/base64_text.h"
#include "shell/updater/minisign.h"
#include "shell/updater/updater.h"

namespace qm::shell {
namespace {

nlohmann::json updater_config() {
    std::ifstream in(QM_TEST_SHELL_CONFIG);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return nlohmann::json::parse(text).at("plugins").at("updater");
}

TEST(UpdaterConfig, HoldsTheFeedTheKeyAndTheInstallModeAndNothingElse) {
    const auto config = updater_config();
    std::vector<std::string> keys;
    for (const auto& [key, value] : config.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"endpoints", "pubkey", "windows"}));

    ASSERT_EQ(config.at("endpoints").size(), 1u);
    const auto feed = config.at("endpoints")[0].get<std::string>();
    EXPECT_TRUE(feed.starts_with("https://")) << feed;
    EXPECT_TRUE(feed.ends_with("/downloads/latest.json")) << feed;
    EXPECT_EQ(config.at("windows"), nlohmann::json({{"installMode", "passive"}}));
    // The key id in the comment line is printed without leading zeros, so the length varies.
    const auto key_file = decode_base64(config.at("pubkey").get<std::string>());
    ASSERT_TRUE(key_file) << "the key is Base64";
    EXPECT_TRUE(parse_minisign_key(*key_file)) << *key_file;

    auto settings = read_updater_settings(config, "0.6.0", "/nowhere/quillmarsh-launcher");
    EXPECT_TRUE(settings) << settings.error().message;
}

}  // namespace
}  // namespace qm::shell
