#include "core/url/web_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "base/ascii_case.h"

namespace qm {

namespace {

constexpr std::string_view kInvalid = "That address is not valid";
constexpr std::string_view kNotWeb = "Only web addresses can be opened";

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_scheme_char(char c) { return is_alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// URL standard: leading and trailing C0 controls and spaces are dropped, tabs and line
// breaks removed anywhere.
std::string strip(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    std::string out;
    for (char c : text)
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

}  // namespace

Result<std::string> normalise_web_address(std::string_view given) {
    std::string text = strip(given);

    // The scheme decides between "not valid" and "not a web address" before anything else.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !is_alpha(text[0]) ||
        !std::all_of(text.begin(), text.begin() + static_cast<long>(colon), is_scheme_char))
        return make_error(std::string(kInvalid));
    const std::string scheme = ascii_lower(std::string_view(text).substr(0, colon));
    if (scheme != "http" && scheme != "https") return make_error(std::string(kNotWeb));
    // Web addresses need an authority; "http:example.com" is not one.
    if (text.compare(colon, 3, "://") != 0) return make_error(std::string(kInvalid));

    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url) return make_error(std::string(kInvalid));
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_URLENCODE) != CURLUE_OK)
        return make_error(std::string(kInvalid));
    char* raw_host = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &raw_host, 0) != CURLUE_OK || !raw_host || !*raw_host) {
        curl_free(raw_host);
        return make_error(std::string(kInvalid));
    }
    // Host names compare without letter case; the written form uses lower case.
    const std::string host = ascii_lower(raw_host);
    curl_free(raw_host);
    if (curl_url_set(url.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK) return make_error(std::string(kInvalid));
    char* written = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &written, 0) != CURLUE_OK || !written)
        return make_error(std::string(kInvalid));
    std::string out = written;
    curl_free(written);
    return out;
}

}  // namespace qm
