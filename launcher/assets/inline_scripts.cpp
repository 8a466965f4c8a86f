/*
 * Scans the page once from left to right, moving from one '<' to the next. When a script start tag
 * is found, its attributes are read to learn where the tag ends and whether it has a src, and the
 * text up to the end tag is then kept or passed over. The helpers work on offsets into the same
 * view, and text is copied only for the scripts that are returned.
 */
#include "assets/inline_scripts.h"

#include <cstddef>

#include "base/ascii_case.h"

namespace qm::assets {
namespace {

constexpr std::string_view whitespace = " \t\n\f\r";

// `at` must not exceed the text's size, or substr throws. A prefix longer than what remains simply
// does not match.
bool starts_with_nocase(std::string_view text, std::size_t at, std::string_view prefix) {
    return starts_with_ignoring_ascii_case(text.substr(at), prefix);
}

std::size_t find_nocase(std::string_view text, std::size_t from, std::string_view needle) {
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at)
        if (starts_with_nocase(text, at, needle)) return at;
    return std::string_view::npos;
}

bool is_space(char c) { return whitespace.find(c) != std::string_view::npos; }

struct StartTag {
    std::size_t end = std::string_view::npos;  // just past the closing '>'; npos when unclosed
    bool has_src = false;
};

// Reads the attributes of a start tag whose name ends at `at`.
StartTag read_start_tag(std::string_view html, std::size_t at) {
    StartTag tag;
    // Values are consumed whole, so a '>' inside quotes, as in data-x="a>b", does not end the tag.
    while (at < html.size()) {
        while (at < html.size() && (is_space(html[at]) || html[at] == '/')) ++at;
        if (at >= html.size()) break;
        if (html[at] == '>') {
            tag.end = at + 1;
            return tag;
        }
        const std::size_t name_start = at;
        while (at < html.size() && !is_space(html[at]) && html[at] != '=' && html[at] != '>' && html[at] != '/')
            ++at;
        const std::string_view name = html.substr(name_start, at - name_start);
        // Compares the whole name, so "data-src" does not count, while a bare src without a value
        // does.
        if (name.size() == 3 && starts_with_nocase(name, 0, "src")) tag.has_src = true;

        while (at < html.size() && is_space(html[at])) ++at;
        // An attribute without a value: `at` already stands on the next name, '/' or '>', which
        // the top of the loop handles.
        if (at >= html.size() || html[at] != '=') continue;
        ++at;
        while (at < html.size() && is_space(html[at])) ++at;
        if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
            const std::size_t close = html.find(html[at], at + 1);
            // An unclosed quote swallows the rest of the page, which leaves tag.end at npos.
            at = close == std::string_view::npos ? html.size() : close + 1;
        } else {
            while (at < html.size() && !is_space(html[at]) && html[at] != '>') ++at;
        }
    }
    return tag;
}

std::string normalise_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // "\r\n" becomes one line break, while "\r\r" becomes two.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

}  // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
    std::vector<std::string> scripts;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        if (html.substr(at).starts_with("<!--")) {
            const std::size_t close = html.find("-->", at + 4);
            if (close == std::string_view::npos) break;
            at = close + 3;
            continue;
        }
        // "<script" has 7 characters. The character after it must end the name, so "<scripts>" is
        // not taken; the size is compared first because the page may stop right there.
        const std::size_t name_end = at + 7;
        const bool is_script = starts_with_nocase(html, at, "<script") &&
                               (name_end == html.size() || is_space(html[name_end]) ||
                                html[name_end] == '>' || html[name_end] == '/');
        if (!is_script) {
            ++at;
            continue;
        }
        const StartTag tag = read_start_tag(html, name_end);
        // A tag cut off by the end of the text makes no element.
        if (tag.end == std::string_view::npos) break;
        // Script text runs to the first end tag, whatever it looks like inside.
        std::size_t text_end = find_nocase(html, tag.end, "</script");
        // A script that is never closed runs to the end of the page.
        if (text_end == std::string_view::npos) text_end = html.size();
        if (!tag.has_src) scripts.push_back(normalise_line_breaks(html.substr(tag.end, text_end - tag.end)));
        // Resumes at the end tag, so a "<script" inside the text just passed is not scanned as
        // another element, with or without src.
        at = text_end;
    }
    return scripts;
}

}  // namespace qm::assets
