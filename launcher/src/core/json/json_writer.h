// The one writer of the launcher's JSON files: pretty text, written durably.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/folder_write_lock.h"
#include "base/result.h"

namespace qm::json {

// Two-space indentation, a line feed before each member, no final line break; {} when empty.
std::string pretty(const nlohmann::ordered_json& value);
// A string as pretty() writes it, quotes included, for a writer that makes such text itself.
void append_quoted(std::string& out, std::string_view text);

// pretty()'s text made piece by piece, for a writer that has no tree of its value (a tree of a
// large release holds several times the memory of the release). The pieces may go into
// different strings, one part of a long text after another.
class PrettyText {
public:
    void open_object(std::string& out) { open(out, '{'); }
    void open_array(std::string& out) { open(out, '['); }
    void close_object(std::string& out) { close(out, '}'); }
    void close_array(std::string& out) { close(out, ']'); }
    // A member's name inside an object; its value comes next.
    void key(std::string& out, std::string_view name) {
        next_item(out);
        append_quoted(out, name);
        out += ": ";
        after_key_ = true;
    }
    void text(std::string& out, std::string_view value) {
        next_item(out);
        append_quoted(out, value);
    }
    void number(std::string& out, std::uint64_t value) {
        next_item(out);
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    // A value already written as JSON, such as a signed or fractional number.
    void raw(std::string& out, std::string_view json) {
        next_item(out);
        out += json;
    }

private:
    void next_item(std::string& out) {
        if (after_key_) {
            after_key_ = false;
            return;
        }
        if (depth_ == 0) return;
        out += first_ ? "\n" : ",\n";
        first_ = false;
        out.append(2 * depth_, ' ');
    }
    void open(std::string& out, char bracket) {
        next_item(out);
        out += bracket;
        ++depth_;
        first_ = true;
    }
    // An empty container stays on one line.
    void close(std::string& out, char bracket) {
        --depth_;
        if (!first_) {
            out += '\n';
            out.append(2 * depth_, ' ');
        }
        out += bracket;
        first_ = false;
    }

    std::size_t depth_ = 0;
    bool first_ = true;
    bool after_key_ = false;
};

// pretty() of the value, written with write_text_atomic.
Result<void> write_json_atomic(const std::filesystem::path& target, const nlohmann::ordered_json& value);
// The same for a caller that already holds the lock of the target's folder.
Result<void> write_json_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                               const nlohmann::ordered_json& value);

}  // namespace qm::json
