#pragma once

#include <string>
#include <vector>

// Every text one edit away from `base`: each byte dropped, replaced or preceded by one of the
// bytes that matter to a JSON reader. Two readers of one format must agree on all of them.
inline std::vector<std::string> one_edit_away(const std::string& base) {
    const std::string bytes =
        std::string("\"\\,:{}[]019-.eE+ntu/ \n\t\r\f\x01\x7F\x80\xBF\xC2\xC3\xE0\xED\xF0\xF4\xFF") + '\0';
    std::vector<std::string> texts;
    for (std::size_t at = 0; at <= base.size(); ++at) {
        if (at < base.size()) texts.push_back(base.substr(0, at) + base.substr(at + 1));
        for (const char b : bytes) {
            texts.push_back(base.substr(0, at) + b + base.substr(at));
            if (at < base.size()) texts.push_back(base.substr(0, at) + b + base.substr(at + 1));
        }
    }
    return texts;
}
