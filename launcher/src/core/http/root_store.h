// The client's root certificates, read into one certificate store that every new TLS
// connection takes by reference. Handing curl the PEM text instead makes it copy the whole
// set for every request, even one that reuses a connection, and read it again for every
// connection.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>

namespace qm::http {

class RootStore {
public:
    // `pem` must outlive the store. It is read on the first TLS connection, not before, so
    // that a client that never needs it costs nothing at start.
    explicit RootStore(std::string_view pem) : pem_(pem) {}

    // Makes the TLS context (OpenSSL's SSL_CTX) trust these roots and no others. False when
    // the text holds no certificate or one that cannot be read: nothing is trusted then.
    bool install_into(void* tls_context) const;

private:
    struct Free {
        void operator()(void* store) const noexcept;
    };
    void read() const;

    std::string_view pem_;
    mutable std::once_flag read_once_;
    mutable std::unique_ptr<void, Free> store_;  // null when the text could not be read
};

}  // namespace qm::http
