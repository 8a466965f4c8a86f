/*
 * Hashes the bytes with SHA-256, then Base64-encodes the raw digest, not its hex text, and wraps
 * it as a quoted CSP source.
 */
#include "assets/csp_hash.h"

#include <openssl/evp.h>

#include "base/sha256.h"

namespace qm::assets {

Result<std::string> csp_sha256(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    const auto digest = hash.digest();

    // EVP_EncodeBlock writes padded standard Base64 and a terminating NUL.
    unsigned char base64[4 * ((std::tuple_size_v<decltype(digest)> + 2) / 3) + 1];
    // A 32-byte digest gives 44 characters; the returned length leaves out the NUL.
    const int length = EVP_EncodeBlock(base64, digest.data(), static_cast<int>(digest.size()));
    return "'sha256-" + std::string(reinterpret_cast<const char*>(base64), static_cast<std::size_t>(length)) + "'";
}

}  // namespace qm::assets
