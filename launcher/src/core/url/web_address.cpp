#include "core/url/web_address.h"

#include <algorithm>
#include <utility>

#include "base/ascii_case.h"
#include "base/url.h"

namespace qm {

namespace {

Error refused(WebAddressError kind) {
    return Error{kind == WebAddressError::NotWeb ? "Only web addresses can be opened" : "That address is not valid",
                 kind};
}

class Category final : public std::error_category {
public:
    const char* name() const noexcept override { return "web address"; }
    std::string message(int code) const override { return refused(static_cast<WebAddressError>(code)).message; }
};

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

const std::error_category& web_address_category() {
    static const Category category;
    return category;
}

std::error_code make_error_code(WebAddressError kind) { return {static_cast<int>(kind), web_address_category()}; }

Result<std::string> normalise_web_address(std::string_view given) {
    std::string text = strip(given);

    // The scheme decides between "not valid" and "not a web address" before anything else.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !is_alpha(text[0]) ||
        !std::all_of(text.begin(), text.begin() + static_cast<long>(colon), is_scheme_char))
        return refused(WebAddressError::Invalid);
    const std::string scheme = ascii_lower(std::string_view(text).substr(0, colon));
    if (scheme != "http" && scheme != "https") return refused(WebAddressError::NotWeb);
    // Web addresses need an authority; "http:example.com" is not one.
    if (text.compare(colon, 3, "://") != 0) return refused(WebAddressError::Invalid);

    auto url = Url::parse(text, Url::Encoding::PercentEncode);
    if (!url) return refused(WebAddressError::Invalid);
    const auto host = url->get(Url::Part::Host);
    if (!host || host->empty()) return refused(WebAddressError::Invalid);
    // Host names compare without letter case; the written form uses lower case.
    if (!url->set(Url::Part::Host, ascii_lower(*host))) return refused(WebAddressError::Invalid);
    auto written = url->get(Url::Part::Whole);
    if (!written) return refused(WebAddressError::Invalid);
    return std::move(*written);
}

}  // namespace qm
