/*
 * Collects header lines into name and value pairs and notes whether a usable Location is among
 * them. Each status line discards what came before, so after several blocks take() yields the
 * headers of the last one. take() also leaves the object empty for another answer.
 */
#include "core/http/header_block.h"

#include <string>
#include <utility>

#include "base/ascii_case.h"

namespace qm::http {
namespace {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool is_location(std::string_view name) { return equals_ignoring_ascii_case(name, "location"); }

}  // namespace

HeaderBlock::Line HeaderBlock::add(std::string_view line) {
    if (line.starts_with("HTTP/")) {
        headers_.clear();
        has_location_ = false;
        return Line::Header;
    }
    const std::string_view content = trim(line);
    if (content.empty()) return Line::End;
    // RFC 9112 §5.2: a line folded onto the one before continues that header's value.
    if ((line.front() == ' ' || line.front() == '\t') && !headers_.empty()) {
        // "A: x" followed by "  y" gives the value "x y".
        headers_.back().value.append(" ").append(content);
        return Line::Header;
    }
    const auto colon = content.find(':');
    // A line without a colon is skipped and does not end the block.
    if (colon == std::string_view::npos) return Line::Header;
    // Only the first colon separates, so an address in the value keeps its own.
    Header header{std::string(trim(content.substr(0, colon))), std::string(trim(content.substr(colon + 1)))};
    if (is_location(header.name) && !header.value.empty()) has_location_ = true;
    headers_.push_back(std::move(header));
    return Line::Header;
}

Headers HeaderBlock::take() {
    has_location_ = false;
    return std::exchange(headers_, {});
}

}  // namespace qm::http
