#include "core/url/web_address.h"

#include <algorithm>
#include <utility>

#include "base/ascii_case.h"
#include "base/url.h"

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

    auto url = Url::parse(text, Url::Encoding::PercentEncode);
    if (!url) return make_error(std::string(kInvalid));
    const auto host = url->get(Url::Part::Host);
    if (!host || host->empty()) return make_error(std::string(kInvalid));
    // Host names compare without letter case; the written form uses lower case.
    if (!url->set(Url::Part::Host, ascii_lower(*host))) return make_error(std::string(kInvalid));
    auto written = url->get(Url::Part::Whole);
    if (!written) return make_error(std::string(kInvalid));
    return std::move(*written);
}

}  // namespace qm
