#include "core/http/root_store.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <climits>

namespace qm::http {

void RootStore::Free::operator()(void* store) const noexcept { X509_STORE_free(static_cast<X509_STORE*>(store)); }

void RootStore::read() const {
    if (pem_.size() > INT_MAX) return;
    ERR_clear_error();
    std::unique_ptr<void, Free> store(X509_STORE_new());
    std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(pem_.data(), static_cast<int>(pem_.size())),
                                                    &BIO_free);
    if (!store || !input) return;
    int added = 0;
    while (true) {
        std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr),
                                                          &X509_free);
        if (!cert) break;
        if (X509_STORE_add_cert(static_cast<X509_STORE*>(store.get()), cert.get()) != 1) return;
        ++added;
    }
    // Reading stops at the end of the text or at a block it cannot read: only the end will do.
    const unsigned long last = ERR_peek_last_error();
    const bool at_end = ERR_GET_LIB(last) == ERR_LIB_PEM && ERR_GET_REASON(last) == PEM_R_NO_START_LINE;
    ERR_clear_error();
    if (at_end && added > 0) store_ = std::move(store);
}

bool RootStore::install_into(void* tls_context) const {
    std::call_once(read_once_, [this] { read(); });
    if (!store_) return false;
    // The context takes a reference of its own.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(tls_context), static_cast<X509_STORE*>(store_.get()));
    return true;
}

}  // namespace qm::http
