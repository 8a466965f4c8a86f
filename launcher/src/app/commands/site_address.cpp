/*
 * Turns a website address into that of its games.js: it normalises the text, checks scheme and
 * host on the parsed URL, then edits that URL in place, so a port it carries survives.
 */
#include "app/commands/site_address.h"

#include "base/url.h"
#include "core/url/web_address.h"

namespace qm {

Result<std::string> games_script_address(std::string_view site_url) {
    const Error invalid = make_error("The website address is not valid");
    const Error not_https = make_error("The website address must use https");

    while (site_url.ends_with('/')) site_url.remove_suffix(1);
    // Every other scheme parses as an address too, and is then no https.
    auto normalised = normalise_web_address(site_url);
    if (!normalised.ok()) return normalised.error().code == WebAddressError::NotWeb ? not_https : invalid;

    auto url = Url::parse(*normalised);
    if (!url) return invalid;
    const auto scheme = url->get(Url::Part::Scheme);
    const auto host = url->get(Url::Part::Host);
    if (!scheme || !host) return invalid;
    const bool local = *host == "localhost" || *host == "127.0.0.1";
    if (*scheme != "https" && !(*scheme == "http" && local)) return not_https;

    bool cleared = true;
    // After one failed clear the && skips the rest, and the address is refused rather than
    // returned half stripped.
    for (Url::Part drop : {Url::Part::User, Url::Part::Password, Url::Part::Options, Url::Part::Query,
                           Url::Part::Fragment})
        cleared = cleared && url->clear(drop);
    if (!cleared || !url->set(Url::Part::Path, "/games.js")) return invalid;
    auto address = url->get(Url::Part::Whole);
    if (!address) return invalid;
    return *address;
}

}  // namespace qm
