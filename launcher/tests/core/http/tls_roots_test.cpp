// Which servers the client trusts: only those whose certificate chains up to the roots
// compiled into the program (or, in these tests, to the roots a test gives it).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/studio_test.h"

namespace qm::http::testing {

using namespace qm::testing;
namespace {

std::string file_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using TlsRoots = StudioTest;

TEST_F(TlsRoots, RefusesAServerOfAnAuthorityOutsideTheRoots) {
    // The compiled-in roots know the Mozilla set and the build's own test authority, but not
    // the fresh authority this studio was started with.
    auto answer = client(launcher_client_config()).fetch({.url = studio().url("/hello")}, 1024);
    ASSERT_FALSE(answer.ok()) << log_text();
    EXPECT_EQ(kind_of(answer.error()), ErrorKind::Tls) << answer.error().message;
    EXPECT_TRUE(requests().empty()) << "no request may follow a failed handshake" << log_text();
}

TEST_F(TlsRoots, TrustsOnlyTheRootsItWasGiven) {
    ClientConfig other = config();
    auto stranger = Studio::start();
    ASSERT_TRUE(stranger.ok()) << stranger.error().message;
    other.root_certificates = (*stranger)->authority_pem();

    auto answer = client(other).fetch({.url = studio().url("/hello")}, 1024);
    ASSERT_FALSE(answer.ok()) << log_text();
    EXPECT_EQ(kind_of(answer.error()), ErrorKind::Tls) << answer.error().message;
    EXPECT_TRUE((*stranger)->stop().ok());
}

TEST_F(TlsRoots, RootsThatCannotBeReadTrustNoServer) {
    const std::string authority = studio().authority_pem();
    const auto body = authority.find('\n') + 1;
    const struct {
        std::string roots;
        bool trusted;
        const char* why;
    } cases[] = {
        {authority + "\nnotes between certificates are fine\n", true, "text around the blocks"},
        {"not a certificate", false, "no certificate at all"},
        {authority.substr(0, body + (authority.size() - body) / 2), false, "a certificate cut in half"},
        {authority + "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", false,
         "a good root followed by a broken one"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        ASSERT_TRUE(studio().reset().ok());
        ClientConfig settings = config();
        settings.root_certificates = row.roots;
        auto answer = client(settings).fetch({.url = studio().url("/hello")}, 1024);
        if (row.trusted) {
            EXPECT_TRUE(answer.ok()) << answer.error().message << log_text();
            continue;
        }
        ASSERT_FALSE(answer.ok()) << log_text();
        EXPECT_EQ(kind_of(answer.error()), ErrorKind::Tls) << answer.error().message;
        EXPECT_TRUE(requests().empty()) << log_text();
    }
}

TEST_F(TlsRoots, CompiledRootsHoldTheSystemSet) {
    const std::string system_roots = file_text(QM_SYSTEM_ROOTS_FILE);
    ASSERT_NE(system_roots.find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    EXPECT_NE(embedded_root_certificates().find(system_roots), std::string_view::npos)
        << "the embedded roots must hold " QM_SYSTEM_ROOTS_FILE " whole";
    EXPECT_EQ(launcher_client_config().root_certificates, embedded_root_certificates());
}

#ifdef QM_TEST_AUTHORITY_PEM_FILE
// Local and test builds talk to the stand-in studio of the source tree, whose authority the
// build compiled in.
TEST_F(TlsRoots, LocalBuildTrustsTheStandInStudiosAuthority) {
    const std::filesystem::path pem = QM_TEST_AUTHORITY_PEM_FILE;
    EXPECT_NE(embedded_root_certificates().find(file_text(QM_TEST_AUTHORITY_PEM_FILE)), std::string_view::npos);

    // The authority lives in <state>/authority/ca.pem.
    auto local = Studio::start(pem.parent_path().parent_path());
    ASSERT_TRUE(local.ok()) << local.error().message;
    auto answer = client(launcher_client_config()).fetch({.url = (*local)->url("/hello")}, 1024);
    ASSERT_TRUE(answer.ok()) << answer.error().message << (*local)->log_text();
    EXPECT_EQ(answer->status, 200);
    EXPECT_TRUE((*local)->stop().ok());
}
#endif

}  // namespace
}  // namespace qm::http::testing
