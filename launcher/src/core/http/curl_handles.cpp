/*
 * Creates and frees curl handles, sets up the share that several threads use, and turns curl's
 * result codes into launcher errors. Each factory runs the global setup first and passes its
 * failure on before it touches a handle. A share carries an array of mutexes, and curl reaches
 * them through two callbacks whose user pointer is that array.
 */
#include "core/http/curl_handles.h"

#include <curl/curl.h>

#include <array>
#include <cassert>
#include <mutex>
#include <string>

#include "core/http/http_error.h"

namespace qm::http::curl {
namespace {

// curl_global_init is not safe to run while other threads use curl; a function-local static
// runs it once, before the first handle of the process exists.
Result<void> global_init() {
    // The result is kept with the static, so a failed setup is not tried again: every later call
    // reports the same error.
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) return error_from_code(code, nullptr);
    return {};
}

// Groups curl's codes by what failed, so that callers need not know them. A code not listed, such
// as CURLE_OUT_OF_MEMORY, becomes Other.
ErrorKind kind_for(CURLcode code) {
    switch (code) {
        case CURLE_URL_MALFORMAT:
        case CURLE_BAD_FUNCTION_ARGUMENT:
            return ErrorKind::InvalidRequest;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return ErrorKind::RefusedScheme;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return ErrorKind::Resolve;
        case CURLE_COULDNT_CONNECT:
            return ErrorKind::Connect;
        case CURLE_PROXY:
            return ErrorKind::Proxy;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return ErrorKind::Tls;
        // curl reports a connect limit and an overall limit with this same code, so the kind alone
        // does not tell them apart.
        case CURLE_OPERATION_TIMEDOUT:
            return ErrorKind::Timeout;
        case CURLE_TOO_MANY_REDIRECTS:
            return ErrorKind::TooManyRedirects;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return ErrorKind::ConnectionLost;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_RANGE_ERROR:
            return ErrorKind::BadResponse;
        default:
            return ErrorKind::Other;
    }
}

}  // namespace

Error error_from_code(int curl_code, const char* detail) {
    const auto code = static_cast<CURLcode>(curl_code);
    // An empty detail counts as none, because curl's error buffer can stay empty after a failure.
    std::string text = detail != nullptr && *detail != '\0' ? detail : curl_easy_strerror(code);
    return make_error(kind_for(code), std::move(text));
}

void EasyCleanup::operator()(void* easy) const noexcept { curl_easy_cleanup(easy); }
void MultiCleanup::operator()(void* multi) const noexcept { curl_multi_cleanup(multi); }
void SlistCleanup::operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }

Result<Easy> make_easy() {
    QM_TRY_VOID(global_init());
    Easy easy{curl_easy_init()};
    if (!easy) return make_error(ErrorKind::Other, "could not create a curl handle");
    return easy;
}

Result<Multi> make_multi() {
    QM_TRY_VOID(global_init());
    Multi multi{curl_multi_init()};
    if (!multi) return make_error(ErrorKind::Other, "could not create a curl multi handle");
    return multi;
}

// Defined only here, so that the header needs no curl constant for the array's size.
struct Share::Locks {
    std::array<std::mutex, CURL_LOCK_DATA_LAST> by_data;
};

namespace {

using LockArray = std::array<std::mutex, CURL_LOCK_DATA_LAST>;

// One lock per kind of shared data, as curl asks.
void lock_share(CURL*, curl_lock_data data, curl_lock_access, void* locks) {
    // The kind of data is used directly as the array index, so it must be below the array's size.
    assert(data < CURL_LOCK_DATA_LAST);
    (*static_cast<LockArray*>(locks))[data].lock();
}

void unlock_share(CURL*, curl_lock_data data, void* locks) {
    assert(data < CURL_LOCK_DATA_LAST);
    (*static_cast<LockArray*>(locks))[data].unlock();
}

}  // namespace

// Sets the lock callbacks and their user pointer before any data is marked as shared. Each step
// runs only if the ones before it succeeded, so `code` ends up holding the first failure.
Result<std::unique_ptr<Share>> Share::make() {
    QM_TRY_VOID(global_init());
    CURLSH* handle = curl_share_init();
    if (handle == nullptr) return make_error(ErrorKind::Other, "could not create a curl share handle");
    // From here the Share owns the handle, so an early return below cleans it up too.
    std::unique_ptr<Share> share{new Share(handle, std::make_unique<Locks>())};
    // The address stays valid when the Share's pointer is moved, because the Locks object is on
    // the heap. Its type must match the LockArray that the callbacks cast back to.
    CURLSHcode code = curl_share_setopt(handle, CURLSHOPT_USERDATA, &share->locks_->by_data);
    if (code == CURLSHE_OK) code = curl_share_setopt(handle, CURLSHOPT_LOCKFUNC, lock_share);
    if (code == CURLSHE_OK) code = curl_share_setopt(handle, CURLSHOPT_UNLOCKFUNC, unlock_share);
    if (code == CURLSHE_OK) code = curl_share_setopt(handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    if (code == CURLSHE_OK) code = curl_share_setopt(handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    if (code != CURLSHE_OK) return make_error(ErrorKind::Other, curl_share_strerror(code));
    return share;
}

Share::Share(void* handle, std::unique_ptr<Locks> locks) : handle_(handle), locks_(std::move(locks)) {}

Share::~Share() {
    // Every easy handle that used the share has been cleaned up before the client goes.
    [[maybe_unused]] const CURLSHcode code = curl_share_cleanup(handle_);
    // Cleanup fails while an easy handle still uses the share. The mutexes outlive this body, as
    // members are destroyed after it, so curl can still take its locks during cleanup.
    assert(code == CURLSHE_OK);
}

}  // namespace qm::http::curl
