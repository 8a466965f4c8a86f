/*
 * Parses JSON text into a Value tree and words values for error messages. parse_strict runs
 * nlohmann's event parser over the text, and TreeBuilder puts each new value into the innermost
 * open container, or into root when none is open. A handler that returns false ends the parse,
 * with the reason in failure. A builder serves one parse, since nothing resets its state.
 */
#include "lib/json/strict_json.h"

#include <nlohmann/json.hpp>

namespace qm::json {

namespace {

// Builds the tree from the parser's events; returning false stops the parser at once.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    Value root;
    std::string failure;

    bool null() override { return add(Value{}); }
    bool boolean(bool b) override {
        Value v;
        v.kind = Value::Kind::Boolean;
        v.boolean = b;
        return add(std::move(v));
    }
    bool number_integer(number_integer_t n) override {
        // The parser reports only values with a minus sign here; "-0" included.
        Value v;
        // For this kind number stays 0; the value is found in text alone.
        v.kind = Value::Kind::Negative;
        v.text = std::to_string(n);
        return add(std::move(v));
    }
    bool number_unsigned(number_unsigned_t n) override {
        Value v;
        v.kind = Value::Kind::Unsigned;
        v.number = n;
        v.text = std::to_string(n);
        return add(std::move(v));
    }
    // Keeps the source text, so 1.10 stays 1.10. An integer too large for 64 bits also arrives
    // here: 18446744073709551616 becomes a Fraction, not an Unsigned.
    bool number_float(number_float_t, const string_t& s) override {
        Value v;
        v.kind = Value::Kind::Fraction;
        v.text = s;
        return add(std::move(v));
    }
    bool string(string_t& s) override {
        Value v;
        v.kind = Value::Kind::String;
        v.text = std::move(s);
        return add(std::move(v));
    }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return open(Value::Kind::Object); }
    bool key(string_t& k) override {
        pending_key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value::Kind::Array); }
    bool end_array() override { return close(); }
    // Also called for text left over after the first value, since the parse is strict. A reason
    // already set is kept.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // The parser's own message may quote the offending bytes, which need not be UTF-8.
        if (failure.empty()) failure = "invalid JSON at byte " + std::to_string(position);
        return false;
    }

private:
    bool fail(std::string message) {
        failure = std::move(message);
        return false;
    }

    bool open(Value::Kind kind) {
        // The stack holds the containers now open, so 128 nested levels pass and the 129th is
        // refused. Scalars do not count.
        if (static_cast<int>(stack_.size()) >= kMaxDepth)
            return fail("nesting is deeper than " + std::to_string(kMaxDepth) + " levels");
        Value v;
        v.kind = kind;
        // The container is placed while still empty and filled through this pointer, so its
        // children go straight into the tree.
        Value* slot = place(std::move(v));
        stack_.push_back(slot);
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    bool add(Value v) {
        place(std::move(v));
        return true;
    }

    // Returns the value's address inside the tree, which open needs for the stack.
    Value* place(Value v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Value* parent = stack_.back();
        if (parent->kind == Value::Kind::Array) {
            parent->items.push_back(std::move(v));
            return &parent->items.back();
        }
        // Members are appended without a search, so a repeated key gives two entries in source
        // order. The key is moved out here, before an inner object can overwrite pending_key_ with
        // its own.
        parent->members.emplace_back(std::move(pending_key_), std::move(v));
        return &parent->members.back().second;
    }

    // Pointers stay valid: a container only grows while it is the innermost open one.
    std::vector<Value*> stack_;
    std::string pending_key_;
};

}  // namespace

Result<Value> parse_strict(std::string_view text) {
    // The parser would skip a byte-order mark on its own; the files must not have one.
    if (text.starts_with("\xEF\xBB\xBF")) return make_error("a byte-order mark is not allowed");

    TreeBuilder builder;
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                        nlohmann::json::input_format_t::json, /*strict=*/true);
    if (!ok) return make_error(builder.failure.empty() ? "invalid JSON" : builder.failure);
    return std::move(builder.root);
}

// Strings and numbers are shown with their text; containers give only their type, so an array of
// any length is "sequence".
std::string describe(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null: return "null";
        case Value::Kind::Boolean: return value.boolean ? "boolean `true`" : "boolean `false`";
        case Value::Kind::Unsigned: return "integer `" + value.text + "`";
        case Value::Kind::Negative: return "integer `" + value.text + "`";
        case Value::Kind::Fraction: return "floating point `" + value.text + "`";
        case Value::Kind::String: return "string \"" + value.text + "\"";
        case Value::Kind::Array: return "sequence";
        case Value::Kind::Object: return "map";
    }
    // Reached only when kind holds a number outside the enumeration.
    return "value";
}

}  // namespace qm::json
