// What every sentence that names a path from a server or the disk must do with it: quote
// it, escape what would break or reorder the sentence, and cut it after about 200 bytes.
// The odd paths here are the cases: a long one and one with control and format characters.
#pragma once

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace qm::testing {

inline const std::string kRightToLeft = "\xE2\x80\xAE";  // U+202E, reverses what follows it on screen

// Segments of at most 200 bytes, `bytes` long in all.
inline std::string long_path(std::size_t bytes, char letter) {
    std::string out;
    while (out.size() < bytes) {
        if (!out.empty()) out += '/';
        out += std::string(std::min<std::size_t>(200, bytes - out.size()), letter);
    }
    return out;
}

// A name with C0 controls and U+202E, as a folder on the disk may have it.
inline std::string control_name() { return "ctl\x01\x1b" + kRightToLeft + "gpj"; }

enum class OddPath { Long, Control };

inline const char* describe(OddPath odd) { return odd == OddPath::Long ? ", a long path" : ", a path with controls"; }

// `words`: the sentence up to the path; `path`: the path it names, unescaped.
inline void expect_shown_path(const std::string& message, const std::string& words, const std::string& path,
                              OddPath odd) {
    std::size_t plain = 0;  // the bytes up to the first one that is shown escaped
    while (plain < std::min<std::size_t>(path.size(), 20) && path[plain] >= 0x20 && path[plain] < 0x7F) ++plain;
    EXPECT_TRUE(message.starts_with(words + "\"" + path.substr(0, plain))) << message.substr(0, 300);
    if (odd == OddPath::Long) {
        EXPECT_GT(path.size(), 3000u);
        EXPECT_NE(message.find("\xE2\x80\xA6\""), std::string::npos) << "visibly cut: " << message.substr(0, 300);
        // The words, about 200 bytes of path, and what follows the path.
        EXPECT_LE(message.size(), words.size() + 210 + 200) << message.substr(0, 300);
        return;
    }
    for (const char c : message)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << "a raw control in: " << message;
    EXPECT_EQ(message.find(kRightToLeft), std::string::npos) << message;
    EXPECT_NE(message.find("\\u202e"), std::string::npos) << message;
    if (path.find(control_name()) != std::string::npos) {
        EXPECT_NE(message.find("ctl\\x01\\x1b\\u202egpj"), std::string::npos) << message;
    }
}

}  // namespace qm::testing
