/*
 * Generates the key as hex text and checks presented keys against it.
 */
#include "shell/ipc_key.h"

#include <openssl/crypto.h>

#include <array>
#include <cstddef>

#include "base/hex.h"
#include "platform/random_bytes.h"

namespace qm::shell {

Result<IpcKey> IpcKey::generate() {
    std::array<std::byte, 16> bytes{};
    QM_TRY_VOID(platform::fill_random(bytes));
    std::string text;
    for (std::byte byte : bytes) append_hex(text, std::to_integer<unsigned char>(byte));
    return IpcKey(std::move(text));
}

// An empty key matches nothing, not even an empty text. The length check must also come first
// because the comparison reads text_.size() bytes from both sides.
bool IpcKey::matches(std::string_view presented) const {
    // The length is no secret: every key has 32 digits.
    if (presented.size() != text_.size() || text_.empty()) return false;
    return CRYPTO_memcmp(presented.data(), text_.data(), text_.size()) == 0;
}

}  // namespace qm::shell
