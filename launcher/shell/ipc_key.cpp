#include "shell/ipc_key.h"

#include <openssl/crypto.h>

#include <array>
#include <cstddef>

#include "platform/random_bytes.h"

namespace qm::shell {

Result<IpcKey> IpcKey::generate() {
    std::array<std::byte, 16> bytes{};
    QM_TRY_VOID(platform::fill_random(bytes));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::byte byte : bytes) {
        auto value = std::to_integer<unsigned>(byte);
        text += kDigits[value >> 4];
        text += kDigits[value & 0xF];
    }
    return IpcKey(std::move(text));
}

bool IpcKey::matches(std::string_view presented) const {
    // The length is no secret: every key has 32 digits.
    if (presented.size() != text_.size() || text_.empty()) return false;
    return CRYPTO_memcmp(presented.data(), text_.data(), text_.size()) == 0;
}

}  // namespace qm::shell
