#include <utility>

#include "app/commands/catalogue_commands.h"
#include "app/commands/server_exchange.h"
#include "app/commands/site_address.h"
#include "core/http/http_error.h"
#include "core/http/status_text.h"
#include "platform/path_text.h"

namespace qm {

namespace {

// Reading stops just past this; lossy decoding never makes a text shorter, so a body over it
// can only decode to a text over it.
constexpr std::size_t kGamesScriptLimit = 2 * 1024 * 1024;

}  // namespace

Result<std::string> fetch_site_catalog(AppState& state, std::string_view site_url) {
    QM_TRY(std::string address, games_script_address(site_url));
    const Exchange got = exchange(*state.http_client, {.url = std::move(address), .timeout = kServerCallLimit},
                                  kGamesScriptLimit);
    switch (got.outcome) {
        case Exchange::Outcome::NotSent:
            return make_error("Cannot reach the Quillmarsh website");
        case Exchange::Outcome::BadStatus:
            return make_error("The Quillmarsh website answered with " + status_text(got.status));
        case Exchange::Outcome::BodyUnreadable:
            if (http::kind_of(got.error) == http::ErrorKind::BodyTooLarge)
                return make_error("The website's game list is too large");
            return got.error;
        case Exchange::Outcome::Answered:
            break;
    }
    std::string text = lossy_utf8(got.body);
    if (text.size() > kGamesScriptLimit) return make_error("The website's game list is too large");
    return text;
}

}  // namespace qm
