// What the two kinds of build make of the one configuration file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/build_config.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

std::string without_final_newlines(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool connects_to(const shell::Config& config, const std::string& source) {
    auto connect = std::ranges::find(config.csp, std::string("connect-src"), &shell::CspDirective::first);
    return connect != config.csp.end() && std::ranges::count(connect->second, source) == 1;
}

TEST(BuildConfig, AReleasedBuildTrustsNoExtraCertificateAndDropsTheDevelopmentSource) {
    auto config = build_config(shell::AssetTable{}, BuildKind::Release);
    ASSERT_TRUE(config.ok()) << config.error().message;
    EXPECT_EQ(config->trusted_certificates, std::vector<shell::HostCertificate>{});
    EXPECT_FALSE(connects_to(*config, "http://localhost:8080"));
}

TEST(BuildConfig, ALocalBuildHasItsWebViewTrustTheStandInStudiosCertificateForLocalhostAlone) {
    auto config = build_config(shell::AssetTable{}, BuildKind::Local);
    ASSERT_TRUE(config.ok()) << config.error().message;
    ASSERT_EQ(config->trusted_certificates.size(), 1u);
    const shell::HostCertificate& trusted = config->trusted_certificates.front();
    EXPECT_EQ(trusted.host, "localhost");
    // The certificate the stand-in serves now: a build that embedded an older one would leave
    // every request of the page refused.
    const std::string kept = testing::read_file(QM_TEST_STAND_IN_CERTIFICATE);
    ASSERT_NE(kept.find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    EXPECT_EQ(without_final_newlines(trusted.pem), without_final_newlines(kept));
    EXPECT_TRUE(connects_to(*config, "http://localhost:8080"));
}

}  // namespace
}  // namespace qm
