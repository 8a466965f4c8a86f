#include "app/commands/site_address.h"

#include <curl/curl.h>

#include <memory>

#include "core/url/web_address.h"

namespace qm {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

Result<std::string> part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return make_error("");
    std::string out = text;
    curl_free(text);
    return out;
}

}  // namespace

Result<std::string> games_script_address(std::string_view site_url) {
    const Error invalid = make_error("The website address is not valid");
    const Error not_https = make_error("The website address must use https");

    while (site_url.ends_with('/')) site_url.remove_suffix(1);
    // Every other scheme parses as an address too, and is then no https.
    auto normalised = normalise_web_address(site_url);
    if (!normalised.ok()) return normalised.error().message == "Only web addresses can be opened" ? not_https : invalid;

    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, normalised->c_str(), 0) != CURLUE_OK) return invalid;
    auto scheme = part(url.get(), CURLUPART_SCHEME);
    auto host = part(url.get(), CURLUPART_HOST);
    if (!scheme.ok() || !host.ok()) return invalid;
    const bool local = host.value() == "localhost" || host.value() == "127.0.0.1";
    if (scheme.value() != "https" && !(scheme.value() == "http" && local)) return not_https;

    bool cleared = true;
    for (CURLUPart drop : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT})
        cleared = cleared && curl_url_set(url.get(), drop, nullptr, 0) == CURLUE_OK;
    if (!cleared || curl_url_set(url.get(), CURLUPART_PATH, "/games.js", 0) != CURLUE_OK) return invalid;
    auto address = part(url.get(), CURLUPART_URL);
    if (!address.ok()) return invalid;
    return address.value();
}

}  // namespace qm
