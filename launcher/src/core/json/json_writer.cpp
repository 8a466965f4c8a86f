#include "core/json/json_writer.h"

#include <charconv>
#include <cstdint>

#include "core/json/plain_bytes.h"
#include "platform/durable_write.h"

namespace qm::json {

namespace {

std::string library_dump(const nlohmann::ordered_json& value) {
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Printable ASCII other than the quote and the backslash is written as it is; any other
// string goes to the library, whose escaping and replacement of invalid UTF-8 rule.
void put_string(std::string& out, std::string_view text) {
    const char* end = text.data() + text.size();
    if (skip_plain_bytes(text.data(), end) != end) {
        out += library_dump(nlohmann::ordered_json(std::string(text)));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

// The library's pretty form, written straight into one string: its own writer goes through
// a character at a time, which is most of the cost of saving a large game's metadata. False
// for what is left to the library whole (binary values never appear in the launcher's files).
bool put_pretty(PrettyText& writer, std::string& out, const nlohmann::ordered_json& value) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::object:
            writer.open_object(out);
            for (const auto& [key, member] : value.get_ref<const nlohmann::ordered_json::object_t&>()) {
                writer.key(out, key);
                if (!put_pretty(writer, out, member)) return false;
            }
            writer.close_object(out);
            return true;
        case Type::array:
            writer.open_array(out);
            for (const auto& item : value.get_ref<const nlohmann::ordered_json::array_t&>())
                if (!put_pretty(writer, out, item)) return false;
            writer.close_array(out);
            return true;
        case Type::string: writer.text(out, value.get_ref<const std::string&>()); return true;
        case Type::number_unsigned: writer.number(out, value.get<std::uint64_t>()); return true;
        case Type::number_integer: {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, value.get<std::int64_t>()).ptr;
            writer.raw(out, std::string_view(digits, static_cast<std::size_t>(end - digits)));
            return true;
        }
        case Type::boolean: writer.raw(out, value.get<bool>() ? "true" : "false"); return true;
        case Type::null: writer.raw(out, "null"); return true;
        case Type::number_float: writer.raw(out, library_dump(value)); return true;
        default: return false;
    }
}

std::size_t digit_count(std::uint64_t number) {
    std::size_t count = 1;
    for (; number >= 10; number /= 10) ++count;
    return count;
}

// The length put_pretty will make, or near it where escapes or fractions differ, so that the
// text of a large game's metadata is made in one allocation rather than copied while it grows.
std::size_t pretty_length(const nlohmann::ordered_json& value, std::size_t indent) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::object: {
            const auto& members = value.get_ref<const nlohmann::ordered_json::object_t&>();
            if (members.empty()) return 2;
            std::size_t length = 3 + indent + 1 + (members.size() - 1) * 2;
            for (const auto& [key, member] : members)
                length += indent + 2 + key.size() + 4 + pretty_length(member, indent + 2);
            return length;
        }
        case Type::array: {
            const auto& items = value.get_ref<const nlohmann::ordered_json::array_t&>();
            if (items.empty()) return 2;
            std::size_t length = 3 + indent + 1 + (items.size() - 1) * 2;
            for (const auto& item : items) length += indent + 2 + pretty_length(item, indent + 2);
            return length;
        }
        case Type::string: return value.get_ref<const std::string&>().size() + 2;
        case Type::number_unsigned: return digit_count(value.get<std::uint64_t>());
        case Type::number_integer: return 20;
        default: return 5;
    }
}

}  // namespace

void append_quoted(std::string& out, std::string_view text) { put_string(out, text); }

std::string pretty(const nlohmann::ordered_json& value) {
    std::string out;
    out.reserve(pretty_length(value, 0));
    PrettyText writer;
    if (!put_pretty(writer, out, value)) return library_dump(value);
    return out;
}

Result<void> write_json_atomic(const std::filesystem::path& target, const nlohmann::ordered_json& value) {
    return write_text_atomic(target, pretty(value));
}

Result<void> write_json_locked(const FolderWriteLock& lock, const std::filesystem::path& target,
                               const nlohmann::ordered_json& value) {
    return write_text_locked(lock, target, pretty(value));
}

}  // namespace qm::json
