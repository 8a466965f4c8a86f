// SHA-256 of data given piece by piece, written as the launcher's records write checksums.
#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace qm {

class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    void update(const void* data, std::size_t size);
    // The 32 bytes of the digest; ends the hashing.
    std::array<unsigned char, 32> digest();
    // The digest as 64 lowercase hexadecimal digits.
    std::string hex_digest();

private:
    struct Free {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx_;
};

}  // namespace qm
