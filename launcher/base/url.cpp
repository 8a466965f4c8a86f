/*
 * Turns calls on a Url into calls on the libcurl handle it owns. parse() makes the handle and
 * fills it from the text; get(), set() and clear() then pass their part through curl_part() and
 * reduce curl's result codes to an empty optional or a bool. Owning the handle through a
 * unique_ptr makes a Url movable but not copyable.
 */
#include "base/url.h"

#include <curl/curl.h>

namespace qm {

namespace {

CURLUPart curl_part(Url::Part part) {
    switch (part) {
        case Url::Part::Whole: return CURLUPART_URL;
        case Url::Part::Scheme: return CURLUPART_SCHEME;
        case Url::Part::User: return CURLUPART_USER;
        case Url::Part::Password: return CURLUPART_PASSWORD;
        case Url::Part::Options: return CURLUPART_OPTIONS;
        case Url::Part::Host: return CURLUPART_HOST;
        case Url::Part::Path: return CURLUPART_PATH;
        case Url::Part::Query: return CURLUPART_QUERY;
        case Url::Part::Fragment: return CURLUPART_FRAGMENT;
    }
    // Reached only by a value that is none of the enumerators.
    return CURLUPART_URL;
}

}  // namespace

void Url::Free::operator()(Curl_URL* handle) const { curl_url_cleanup(handle); }

std::optional<Url> Url::parse(const std::string& text, Encoding encoding) {
    Url url(curl_url());
    // curl_url() gives null when memory runs out, which the caller sees as it sees a text that is
    // no address.
    if (!url.handle_) return std::nullopt;
    const unsigned int flags = encoding == Encoding::PercentEncode ? CURLU_URLENCODE : 0;
    if (curl_url_set(url.handle_.get(), CURLUPART_URL, text.c_str(), flags) != CURLUE_OK) return std::nullopt;
    return url;
}

std::optional<std::string> Url::get(Part part) const {
    char* text = nullptr;
    if (curl_url_get(handle_.get(), curl_part(part), &text, 0) != CURLUE_OK || !text) return std::nullopt;
    // curl allocated this string, so it is copied before curl_free() takes it back.
    std::string out = text;
    curl_free(text);
    return out;
}

bool Url::set(Part part, const std::string& value) {
    return curl_url_set(handle_.get(), curl_part(part), value.c_str(), 0) == CURLUE_OK;
}

bool Url::clear(Part part) { return curl_url_set(handle_.get(), curl_part(part), nullptr, 0) == CURLUE_OK; }

}  // namespace qm
