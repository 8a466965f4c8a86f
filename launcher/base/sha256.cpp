/*
 * Feeds bytes into one OpenSSL digest context that the constructor starts, update() extends and
 * digest() finishes. hex_digest() ends the hashing as well, because it goes through digest(), so
 * one object gives its result once, in one form or the other.
 */
#include "base/sha256.h"

#include <cassert>

#include "base/hex.h"

namespace qm {

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
    const bool ok = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
    assert(ok && "SHA-256 is always available");
    (void)ok;
}

void Sha256::update(const void* data, std::size_t size) { EVP_DigestUpdate(ctx_.get(), data, size); }
void Sha256::update(std::string_view bytes) { update(bytes.data(), bytes.size()); }

std::array<unsigned char, 32> Sha256::digest() {
    std::array<unsigned char, 32> out{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx_.get(), out.data(), &length);
    assert(length == out.size());
    return out;
}

std::string Sha256::hex_digest() {
    std::string out;
    out.reserve(64);
    // digest() runs once, before the first pass, and its array lives until the loop ends.
    for (const unsigned char byte : digest()) append_hex(out, byte);
    return out;
}

}  // namespace qm
