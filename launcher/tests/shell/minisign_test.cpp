/*
 * Checks the updater's signature verification against signatures made by the real minisign program
 * at test time. The fixture makes two key pairs and configures only the first, then a table of
 * cases signs a file, damages either the data or the signature text, and looks for the expected
 * reason. Further tests cover downloads of the wrong length and the reading of public key files.
 */
#include "shell/updater/minisign.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "minisign_cli.h"
#include "shell/updater/base64_text.h"
#include "support/temp_folder.h"

namespace qm::shell {
namespace {

using testing::KeyPair;
using testing::SignatureKind;

enum class Signer { Own, Other };
// Each kind of damage is done after signing. FlipFileByte changes the data being checked, the
// others change the signature text.
enum class Tamper { None, FlipFileByte, EditTrustedComment, TruncateBase64, RelabelAsLegacy, DropGlobalSignature };

struct SignatureCase {
    SignatureKind kind;
    Signer signer;
    Tamper tamper;
    const char* error;  // a part of the expected failure; none when the signature holds
    const char* why;
};

const SignatureCase kSignatures[] = {
    {SignatureKind::Prehashed, Signer::Own, Tamper::None, nullptr, "a valid prehashed signature"},
    {SignatureKind::Legacy, Signer::Own, Tamper::None, nullptr, "a valid legacy signature"},
    {SignatureKind::Prehashed, Signer::Own, Tamper::FlipFileByte, "does not match",
     "one flipped byte in the file, prehashed"},
    {SignatureKind::Legacy, Signer::Own, Tamper::FlipFileByte, "does not match", "one flipped byte in the file, legacy"},
    {SignatureKind::Prehashed, Signer::Own, Tamper::EditTrustedComment, "trusted comment",
     "the trusted comment is covered by the global signature"},
    {SignatureKind::Prehashed, Signer::Other, Tamper::None, "another key", "another key's id"},
    {SignatureKind::Prehashed, Signer::Own, Tamper::TruncateBase64, "not valid Base64",
     "the signature line cut short"},
    {SignatureKind::Prehashed, Signer::Own, Tamper::RelabelAsLegacy, "does not match",
     "a prehashed signature passed off as one over the raw file"},
    {SignatureKind::Prehashed, Signer::Own, Tamper::DropGlobalSignature, "not a minisign signature file",
     "without the trusted comment and its signature"},
};

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Puts back the line end that getline removed, so a signature that is not tampered with comes out
// as it went in.
std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// A signature file has four lines: an untrusted comment, the signature in Base64, the trusted
// comment, and the global signature in Base64. The indexes below count from 0.
std::string tamper_signature(const std::string& signature, Tamper tamper) {
    auto lines = split_lines(signature);
    switch (tamper) {
        case Tamper::EditTrustedComment: lines[2] += " (edited)"; break;
        // The line encodes 74 bytes in 100 characters. Removing 3 leaves 97, which is not a
        // multiple of four and so not complete Base64.
        case Tamper::TruncateBase64: lines[1].resize(lines[1].size() - 3); break;
        case Tamper::RelabelAsLegacy: {
            // Only the second byte changes, so the length and the key id stay right and the case
            // gets as far as the signature check. There the signature, made over a hash of the
            // file, is tested against the raw file.
            auto raw = decode_base64(lines[1]).value();
            raw[1] = 'd';  // "ED" -> "Ed"
            lines[1] = testing::encode_base64(raw);
            break;
        }
        case Tamper::DropGlobalSignature: lines.resize(2); break;
        // None and FlipFileByte leave the text alone; the test flips the byte in the data itself.
        default: break;
    }
    return join_lines(lines);
}

class Minisign : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so every test has fresh keys. A failed ASSERT here
    // keeps the test body from running with empty keys.
    void SetUp() override {
        auto own = testing::make_key_pair(folder_.path(), "own");
        auto other = testing::make_key_pair(folder_.path(), "other");
        ASSERT_TRUE(own && other) << "the minisign CLI could not make key pairs";
        own_ = *own;
        other_ = *other;
        // Only the public key of `own` becomes the configured key, which makes anything signed
        // with `other` a signature by a foreign key.
        auto key = parse_minisign_key(qm::testing::read_file(own_.public_key));
        ASSERT_TRUE(key) << key.error().message;
        key_ = *key;
    }

    qm::testing::TempFolder folder_;
    KeyPair own_, other_;
    MinisignKey key_;
};

TEST_F(Minisign, AcceptsOnlyAnUntouchedSignatureByTheConfiguredKey) {
    std::string data(100'000, '\0');
    // i * 7 alone would repeat every 256 bytes. The i / 251 part shifts the pattern: byte 0 is 0,
    // while byte 256 is 1792 + 1, which is 1 after the cast.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
    const auto file = folder_ / "release.bin";
    qm::testing::write_file(file, data);

    for (const auto& row : kSignatures) {
        auto signed_text = testing::sign_file(row.signer == Signer::Own ? own_ : other_, file, row.kind);
        ASSERT_TRUE(signed_text) << row.why;
        std::string checked = data;
        // The flip is made in a copy, so the file on disk stays as written and the next row signs
        // the same bytes again.
        if (row.tamper == Tamper::FlipFileByte) checked[54'321] ^= 0x01;
        auto verified = verify_minisign(key_, tamper_signature(*signed_text, row.tamper), checked);
        if (!row.error) {
            EXPECT_TRUE(verified) << row.why << ": " << verified.error().message;
        } else {
            ASSERT_FALSE(verified) << row.why;
            // Looks for a part of the message, so that each case is known to fail for its own
            // reason and not for some other one.
            EXPECT_NE(verified.error().message.find(row.error), std::string::npos)
                << row.why << ": " << verified.error().message;
        }
    }
}

TEST_F(Minisign, ChecksTheWholeFileAndNothingMore) {
    const std::string data = "the launcher, version 0.7.0\n";
    const auto file = folder_ / "release.bin";
    qm::testing::write_file(file, data);
    auto signature = testing::sign_file(own_, file, SignatureKind::Prehashed).value();
    // The signature covers 28 bytes. The rows offer 27, 29 and 0 of them, and a difference in
    // length alone must be enough for a refusal.
    const struct {
        std::string bytes;
        const char* why;
    } rows[] = {
        {data.substr(0, data.size() - 1), "a download cut short by one byte"},
        {data + "x", "a download with one byte too many"},
        {"", "an empty download"},
    };
    for (const auto& row : rows) EXPECT_FALSE(verify_minisign(key_, signature, row.bytes)) << row.why;
}

TEST(MinisignKey, ReadsOnlyAnEd25519PublicKeyFile) {
    // These 56 characters stand for 42 bytes: 2 for the algorithm, 8 for the key id and 32 for the
    // key. Cut to 52 characters the line is still valid Base64 but holds only 39 bytes, so that
    // row tests the length. The "EX" row has the full 42 bytes and is wrong in its algorithm
    // alone.
    const std::string key_line = "RWQo1aX6/Urpc+5+IgUixVWsVT7YwBDcLwTJYGHWP+tPhiQ608OQLrVg";
    const struct {
        std::string text;
        bool valid;
        const char* why;
    } rows[] = {
        {"untrusted comment: minisign public key 73E94AFDFAA5D528\n" + key_line + "\n", true, "a key file"},
        {"untrusted comment: k\r\n" + key_line + "\r\n", true, "a key file with CRLF line ends"},
        {key_line + "\n", false, "the key line alone"},
        {"comment: k\n" + key_line + "\n", false, "a first line that is not an untrusted comment"},
        {"untrusted comment: k\n" + key_line.substr(0, 52) + "\n", false, "a key line cut short"},
        {"untrusted comment: k\n" + key_line + "\nextra\n", false, "a third line"},
        {"untrusted comment: k\n" + testing::encode_base64("EX" + std::string(40, 'k')) + "\n", false,
         "an algorithm other than Ed"},
    };
    for (const auto& row : rows) EXPECT_EQ(parse_minisign_key(row.text).ok(), row.valid) << row.why;

    auto key = parse_minisign_key(rows[0].text).value();
    // The id is the 8 bytes after "Ed", stored little-endian: 73E94AFDFAA5D528 reversed.
    const std::array<std::uint8_t, 8> id{0x28, 0xD5, 0xA5, 0xFA, 0xFD, 0x4A, 0xE9, 0x73};
    EXPECT_EQ(key.id, id);
}

}  // namespace
}  // namespace qm::shell
