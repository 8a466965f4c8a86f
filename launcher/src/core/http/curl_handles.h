// The launcher's one wrapper of libcurl: owners for its handles and the one mapping of its
// result codes to the launcher's error kinds. Only .cpp files include <curl/curl.h>; the
// rest of the launcher sees these types and never a raw curl handle.
#pragma once

#include <memory>

#include "base/result.h"

struct curl_slist;

namespace qm::http::curl {

// curl's handles are opaque (void*) in its own headers, so plain pointers stand for them.
struct EasyCleanup { void operator()(void* easy) const noexcept; };
struct MultiCleanup { void operator()(void* multi) const noexcept; };
struct SlistCleanup { void operator()(curl_slist* list) const noexcept; };

using Easy = std::unique_ptr<void, EasyCleanup>;
using Multi = std::unique_ptr<void, MultiCleanup>;
using Slist = std::unique_ptr<curl_slist, SlistCleanup>;

Result<Easy> make_easy();
Result<Multi> make_multi();

// DNS answers and TLS sessions shared by every transfer of one client, with the locks that
// let transfers on several threads use them at once. Connections are not shared here: curl
// does not support one connection cache across concurrent threads.
class Share {
public:
    static Result<std::unique_ptr<Share>> make();
    ~Share();
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

    void* handle() const { return handle_; }

private:
    struct Locks;
    Share(void* handle, std::unique_ptr<Locks> locks);

    void* handle_;
    std::unique_ptr<Locks> locks_;
};

// The one place where a curl result code becomes a launcher error: its kind, with curl's
// detailed message when there is one and its generic text otherwise.
Error error_from_code(int curl_code, const char* detail);

}  // namespace qm::http::curl
