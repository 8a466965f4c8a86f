/*
 * Reads minisign key files and checks signature files against a key and the signed data. Both
 * kinds of file are cut into lines, and their Base64 is decoded into fixed layouts that are read
 * by offset once the length is known to be right. Verification makes two Ed25519 checks with the
 * same key, first over the data or its hash, then over the file signature joined with the trusted
 * comment, and succeeds only when both pass.
 */
#include "shell/updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/updater/base64_text.h"

namespace qm::shell {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";
constexpr std::size_t kSignatureBytes = crypto_sign_BYTES;  // 64

// Lines without their ends; a final line end is optional and "\r\n" is read as one.
std::vector<std::string_view> lines_of(std::string_view text) {
    // These views point into the caller's text, which must outlive them.
    std::vector<std::string_view> lines;
    // "a\r\nb\n" gives "a" and "b": nothing is left after the last line end, so no empty third
    // line appears. A further "\n" would add an empty line and fail the callers' exact line
    // counts.
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

const unsigned char* bytes_of(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

Result<void> ready() {
    // Safe to call from several threads; later calls return at once.
    if (sodium_init() < 0) return make_error("the signature library could not start");
    return {};
}

}  // namespace

Result<MinisignKey> parse_minisign_key(std::string_view key_file) {
    const auto lines = lines_of(key_file);
    if (lines.size() != 2 || !lines[0].starts_with(kUntrusted))
        return make_error("The update key is not a minisign public key file");
    auto decoded = decode_base64(lines[1]);
    // The length must be exactly 42 bytes, because the copies below take bytes 2 to 9 as the id
    // and 10 to 41 as the key without checking again.
    if (!decoded || decoded->size() != 2 + 8 + 32 || !decoded->starts_with("Ed"))
        return make_error("The update key is not a minisign Ed25519 public key");
    MinisignKey key;
    std::copy_n(decoded->begin() + 2, 8, key.id.begin());
    std::copy_n(decoded->begin() + 10, 32, key.key.begin());
    return key;
}

Result<void> verify_minisign(const MinisignKey& key, std::string_view signature_file, std::string_view data) {
    QM_TRY_VOID(ready());
    const auto lines = lines_of(signature_file);
    if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
        return make_error("The update signature is not a minisign signature file");
    QM_TRY(const std::string signature, decode_base64(lines[1]));
    QM_TRY(const std::string global, decode_base64(lines[3]));
    // The first block must be 74 bytes (2 + 8 + 64) and the second 64; the fixed offsets below
    // rely on this.
    if (signature.size() != 2 + 8 + kSignatureBytes || global.size() != kSignatureBytes)
        return make_error("The update signature has the wrong length");
    // A matching id proves nothing by itself; this test only gives a clearer error than a failed
    // signature would. The cast matters where char is signed: the byte 0x80 would otherwise
    // compare as -128 against 128.
    if (!std::equal(key.id.begin(), key.id.end(), signature.begin() + 2, signature.begin() + 10,
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
        return make_error("The update is signed with another key");

    const std::string_view algorithm = std::string_view(signature).substr(0, 2);
    const auto* file_signature = bytes_of(signature) + 10;
    int failed = -1;
    if (algorithm == "ED") {
        // The signature covers this 64-byte unkeyed digest, so the full maximum length is needed;
        // a shorter BLAKE2b output would be a different hash, not a prefix of this one.
        unsigned char digest[crypto_generichash_BYTES_MAX];
        crypto_generichash(digest, sizeof digest, bytes_of(data), data.size(), nullptr, 0);
        failed = crypto_sign_verify_detached(file_signature, digest, sizeof digest, key.key.data());
    } else if (algorithm == "Ed") {
        failed = crypto_sign_verify_detached(file_signature, bytes_of(data), data.size(), key.key.data());
    } else {
        return make_error("The update signature uses an unknown algorithm");
    }
    if (failed != 0) return make_error("The update's signature does not match the downloaded file");

    // The signed message is the raw 64 signature bytes and then the comment without its prefix or
    // line end: "trusted comment: v2" gives 64 + 2 = 66 bytes.
    std::string signed_comment(reinterpret_cast<const char*>(file_signature), kSignatureBytes);
    signed_comment += lines[2].substr(kTrusted.size());
    if (crypto_sign_verify_detached(bytes_of(global), bytes_of(signed_comment), signed_comment.size(),
                                    key.key.data()) != 0)
        return make_error("The update signature's trusted comment has been altered");
    return {};
}

}  // namespace qm::shell
