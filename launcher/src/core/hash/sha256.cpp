/*
 * Streams bytes through an OpenSSL digest context and renders the result as lowercase hex. Updates
 * may come in pieces of any size; hex_digest finalizes the context, so it is called once, after
 * the last update.
 */
#include "core/hash/sha256.h"

#include <cassert>

namespace qm {

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
    const bool ok = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
    assert(ok && "SHA-256 is always available");
    (void)ok;
}

void Sha256::update(const void* data, std::size_t size) { EVP_DigestUpdate(ctx_.get(), data, size); }
void Sha256::update(std::string_view bytes) { update(bytes.data(), bytes.size()); }

std::string Sha256::hex_digest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx_.get(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        // High half first: the byte 0x3f becomes "3f".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

}  // namespace qm
