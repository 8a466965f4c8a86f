// Minisign public keys and signatures (Ed25519), checked with libsodium.
//
// A key file is an untrusted comment line and the Base64 of "Ed", the 8-byte key id and the
// 32-byte key. A signature file is an untrusted comment line, the Base64 of the algorithm
// ("ED": over the BLAKE2b-512 of the file; "Ed": over the file itself), the key id and the
// 64-byte signature, a "trusted comment: " line, and the Base64 of a signature over the
// file signature followed by the trusted comment, so that the comment cannot be edited.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/result.h"

namespace qm::shell {

struct MinisignKey {
    std::array<std::uint8_t, 8> id{};
    std::array<std::uint8_t, 32> key{};
};

Result<MinisignKey> parse_minisign_key(std::string_view key_file);

// Succeeds only when `signature_file` is a signature by `key` of exactly `data`.
Result<void> verify_minisign(const MinisignKey& key, std::string_view signature_file, std::string_view data);

}  // namespace qm::shell
