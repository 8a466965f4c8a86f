// Setting a lane's easy handle up for one request: the client's settings, the request's
// own parts, and the callbacks through which curl reports back to the transfer.
#include <curl/curl.h>
#include <sys/socket.h>

#include "core/http/http_error.h"
#include "core/http/transfer.h"

namespace qm::http {

static_assert(CURL_ERROR_SIZE <= 256, "curl's error text must fit Transfer::error_text_");

// curl calls these with the Transfer that configure() registered.
struct TransferCallbacks {
    static size_t header(char* data, size_t size, size_t count, void* self) {
        static_cast<Transfer*>(self)->header_line({data, size * count});
        return size * count;
    }

    static size_t body(char* data, size_t size, size_t count, void* self) {
        return static_cast<Transfer*>(self)->body_bytes({data, size * count}) ? size * count : CURL_WRITEFUNC_PAUSE;
    }

    // The connection is ready and the request is about to be sent: the answer's wait begins.
    // Each hop of a redirect chain comes here once; coming again with no answer to the last
    // request is curl's resend, which is refused.
    static int request_ready(void* self, char*, char*, int, int) {
        auto* transfer = static_cast<Transfer*>(self);
        if (transfer->request_sent_ && !transfer->answer_begun_) {
            transfer->refused_resend_ = true;
            return CURL_PREREQFUNC_ABORT;
        }
        transfer->request_sent_ = true;
        transfer->answer_begun_ = false;
        transfer->read_clock_running_ = true;
        transfer->touch();
        return CURL_PREREQFUNC_OK;
    }

    // A new connection is being set up; the connect timeout governs until it is ready.
    static int resolving(void*, void*, void* self) {
        static_cast<Transfer*>(self)->read_clock_running_ = false;
        return 0;
    }

    static CURLcode tls_context(CURL*, void* context, void* roots) {
        return static_cast<const RootStore*>(roots)->install_into(context) ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
    }

    // Also keeps connections out of the programs the launcher starts: curl's own sockets
    // would be inherited.
    static curl_socket_t open_socket(void* self, curlsocktype, curl_sockaddr* address) {
        static_cast<Transfer*>(self)->read_clock_running_ = false;
        const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        return fd < 0 ? CURL_SOCKET_BAD : fd;
    }
};

Result<void> Transfer::configure() {
    CURL* easy = lane_.easy.get();
    const ClientConfig& config = core_->config;

    curl_slist* list = nullptr;
    bool listed = true;
    auto add_header = [&](const std::string& line) {
        curl_slist* longer = listed ? curl_slist_append(list, line.c_str()) : nullptr;
        if (longer != nullptr) list = longer;
        listed = longer != nullptr;
    };
    for (const Header& header : request_.headers) {
        // "Name;" is curl's way to send a header with an empty value.
        add_header(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
    }
    if (request_.bearer_token) add_header("Authorization: Bearer " + *request_.bearer_token);
    header_list_.reset(list);
    if (!listed) return make_error(ErrorKind::Other, "out of memory while listing the request headers");

    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, request_.url.c_str());
    set(CURLOPT_SHARE, core_->share->handle());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, error_text_.data());
    // The first address may be http where a caller allows it; a redirect may only lead to https.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, config.max_redirects);
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_USERAGENT, config.user_agent.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config.connect_timeout.count()));
    if (request_.timeout) set(CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeout->count()));
    set(CURLOPT_MAXAGE_CONN, static_cast<long>(config.idle_connection_lifetime.count()));
    set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // Only the compiled-in roots: no system file or folder of certificates may add to them.
    // The store replaces whatever curl set up, for a server's and for a proxy's connection.
    set(CURLOPT_CAINFO, static_cast<char*>(nullptr));
    set(CURLOPT_CAPATH, static_cast<char*>(nullptr));
    set(CURLOPT_PROXY_CAINFO, static_cast<char*>(nullptr));
    set(CURLOPT_PROXY_CAPATH, static_cast<char*>(nullptr));
    set(CURLOPT_SSL_CTX_FUNCTION, &TransferCallbacks::tls_context);
    set(CURLOPT_SSL_CTX_DATA, &core_->roots);
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_HTTPHEADER, header_list_.get());
    set(CURLOPT_HEADERFUNCTION, &TransferCallbacks::header);
    set(CURLOPT_HEADERDATA, this);
    // Only a hint: curl refuses a new size while it still holds the buffer of an earlier
    // exchange on this handle, and then reads in smaller steps.
    (void)curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, Transfer::kReceiveBuffer);
    set(CURLOPT_WRITEFUNCTION, &TransferCallbacks::body);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_PREREQFUNCTION, &TransferCallbacks::request_ready);
    set(CURLOPT_PREREQDATA, this);
    set(CURLOPT_RESOLVER_START_FUNCTION, &TransferCallbacks::resolving);
    set(CURLOPT_RESOLVER_START_DATA, this);
    set(CURLOPT_OPENSOCKETFUNCTION, &TransferCallbacks::open_socket);
    set(CURLOPT_OPENSOCKETDATA, this);
    if (request_.method == Method::Post) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        set(CURLOPT_POSTFIELDS, request_.body.data());
    }
    if (code != CURLE_OK) return curl::error_from_code(code, nullptr);
    return {};
}

}  // namespace qm::http
