#include "sync/file_address.h"

#include "base/hex.h"
#include "base/url.h"

namespace qm::sync {

namespace {

// WHATWG URL, path percent-encode set of a special URL, plus '/' and '%' and '\' since each
// piece is one whole segment.
void append_segment(std::string& path, std::string_view segment) {
    if (segment == "." || segment == "..") return;
    if (path != "/") path.push_back('/');
    for (const char ch : segment) {
        const auto c = static_cast<unsigned char>(ch);
        const bool escape = c < 0x20 || c >= 0x7F || c == ' ' || c == '"' || c == '`' || c == '#' || c == '<' ||
                            c == '>' || c == '?' || c == '{' || c == '}' || c == '/' || c == '%' || c == '\\';
        if (escape) {
            path.push_back('%');
            append_hex(path, c, HexCase::Upper);
        } else {
            path.push_back(ch);
        }
    }
}

}  // namespace

std::optional<std::string> file_address(std::string_view server, std::string_view game_id, std::string_view version,
                                        std::string_view manifest_path) {
    auto url = Url::parse(std::string(server));
    if (!url) return std::nullopt;
    // No path at all fails as an empty one does.
    std::string path = url->get(Url::Part::Path).value_or("");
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
    const auto query = url->get(Url::Part::Query);
    const auto fragment = url->get(Url::Part::Fragment);
    if (!url->set(Url::Part::Path, "/") || !url->clear(Url::Part::Query) || !url->clear(Url::Part::Fragment))
        return std::nullopt;
    auto origin = url->get(Url::Part::Whole);
    if (!origin || origin->empty() || origin->back() != '/') return std::nullopt;
    origin->pop_back();
    std::string out = *origin + path;
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

}  // namespace qm::sync
