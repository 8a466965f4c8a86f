#include "sync/file_address.h"

#include <curl/curl.h>

#include <memory>
#include <vector>

namespace qm::sync {

namespace {

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextFree {
    void operator()(char* text) const { curl_free(text); }
};

// WHATWG URL, path percent-encode set of a special URL, plus '/' and '%' and '\' since each
// piece is one whole segment.
void append_segment(std::string& path, std::string_view segment) {
    if (segment == "." || segment == "..") return;
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (path != "/") path.push_back('/');
    for (const char ch : segment) {
        const auto c = static_cast<unsigned char>(ch);
        const bool escape = c < 0x20 || c >= 0x7F || c == ' ' || c == '"' || c == '`' || c == '#' || c == '<' ||
                            c == '>' || c == '?' || c == '{' || c == '}' || c == '/' || c == '%' || c == '\\';
        if (escape) {
            path.push_back('%');
            path.push_back(kHex[c >> 4]);
            path.push_back(kHex[c & 15]);
        } else {
            path.push_back(ch);
        }
    }
}

}  // namespace

std::optional<std::string> file_address(std::string_view server, std::string_view game_id, std::string_view version,
                                        std::string_view manifest_path) {
    std::unique_ptr<CURLU, UrlFree> url(curl_url());
    if (!url) return std::nullopt;
    const std::string text(server);
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    char* raw_path = nullptr;
    if (curl_url_get(url.get(), CURLUPART_PATH, &raw_path, 0) != CURLUE_OK) return std::nullopt;
    std::string path(std::unique_ptr<char, TextFree>(raw_path).get());
    if (path.empty() || path.front() != '/') return std::nullopt;
    if (path.size() > 1 && path.back() == '/') path.pop_back();

    append_segment(path, "files");
    append_segment(path, game_id);
    append_segment(path, version);
    std::size_t start = 0;
    while (true) {
        const auto slash = manifest_path.find('/', start);
        append_segment(path, manifest_path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // The address is put together here: curl would write the escapes with lower-case digits.
    auto part = [&](CURLUPart which) -> std::optional<std::string> {
        char* raw = nullptr;
        if (curl_url_get(url.get(), which, &raw, 0) != CURLUE_OK) return std::nullopt;
        return std::string(std::unique_ptr<char, TextFree>(raw).get());
    };
    const auto query = part(CURLUPART_QUERY);
    const auto fragment = part(CURLUPART_FRAGMENT);
    if (curl_url_set(url.get(), CURLUPART_PATH, "/", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_QUERY, nullptr, 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK)
        return std::nullopt;
    auto origin = part(CURLUPART_URL);
    if (!origin || origin->empty() || origin->back() != '/') return std::nullopt;
    origin->pop_back();
    std::string out = *origin + path;
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

}  // namespace qm::sync
