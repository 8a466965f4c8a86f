// The real minisign CLI, for signatures made at test time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace qm::shell::testing {

struct KeyPair {
    std::filesystem::path public_key;
    std::filesystem::path secret_key;
};

enum class SignatureKind { Prehashed, Legacy };

// A new key pair without a password, in `folder` under `name`.pub and `name`.key.
Result<KeyPair> make_key_pair(const std::filesystem::path& folder, std::string_view name);

// The text of the signature file for `file`.
Result<std::string> sign_file(const KeyPair& keys, const std::filesystem::path& file, SignatureKind kind,
                              std::string_view trusted_comment = "test release");

std::string encode_base64(std::string_view bytes);

}  // namespace qm::shell::testing
