#include "core/json/strict_json.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

namespace qm::json {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Builds the tree from the parser's events, as far as the shape keeps it; returning false
// stops the parser at once.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TreeBuilder(const Shape& shape) : root_shape_(&shape) {}

    Value root;
    std::string failure;
    int deepest = 0;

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
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // The parser's own message may quote the offending bytes, which need not be UTF-8.
        if (failure.empty()) failure = "invalid JSON at byte " + std::to_string(position);
        return false;
    }

private:
    // An open container: `value` is null when it is dropped, and then so is all inside it.
    struct Frame {
        Value* value = nullptr;
        const Shape* shape = nullptr;  // how its children are kept
        std::size_t index = 0;         // array: elements met so far
        std::uint64_t seen = 0;        // Record object: the fields met
        bool full = false;             // Record object: a field came twice; nothing more is kept
        std::unique_ptr<Value> pending;  // Each: the element being built
        std::string pending_key;
        std::size_t hand_to = kNone;  // an element of the Each container at this depth
    };

    // Where a new value goes, by which shape, and whether it is an element to hand over.
    struct Place {
        Value* slot = nullptr;
        const Shape* shape = nullptr;
        std::size_t hand_to = kNone;
    };

    bool fail(std::string message) {
        failure = std::move(message);
        return false;
    }

    static Value* append(Frame& parent, std::string key) {
        if (parent.value->kind == Value::Kind::Array) return &parent.value->items.emplace_back();
        return &parent.value->members.emplace_back(Member{std::move(key), Value{}}).value;
    }

    Place place() {
        if (stack_.empty()) return {&root, root_shape_, kNone};
        Frame& parent = stack_.back();
        if (!parent.value) return {};
        const bool array = parent.value->kind == Value::Kind::Array;
        std::string key = array ? std::string() : std::move(pending_key_);
        switch (parent.shape->keep) {
            case Shape::Keep::Whole: return {append(parent, std::move(key)), &kWholeShape, kNone};
            case Shape::Keep::Scalar: return {};
            case Shape::Keep::Record: {
                const auto fields = parent.shape->fields;
                if (array) {
                    const std::size_t index = parent.index++;
                    if (index < fields.size()) return {append(parent, {}), fields[index].shape, kNone};
                    ++parent.value->dropped_items;
                    return {};
                }
                if (parent.full) return {};
                std::size_t index = 0;
                while (index < fields.size() && fields[index].key != key) ++index;
                if (index == fields.size()) return {};
                const std::uint64_t bit = std::uint64_t{1} << index;
                if (parent.seen & bit) {
                    // The record reader stops at this member, whatever it holds.
                    parent.full = true;
                    return {append(parent, std::move(key)), &kScalarShape, kNone};
                }
                parent.seen |= bit;
                return {append(parent, std::move(key)), fields[index].shape, kNone};
            }
            case Shape::Keep::Each:
                parent.pending = std::make_unique<Value>();
                parent.pending_key = std::move(key);
                return {parent.pending.get(), parent.shape->each, stack_.size() - 1};
        }
        return {};
    }

    void hand_over(std::size_t depth) {
        Frame& each = stack_[depth];
        if (each.shape->take) each.shape->take(std::move(each.pending_key), std::move(*each.pending));
        each.pending.reset();
    }

    bool open(Value::Kind kind) {
        if (static_cast<int>(stack_.size()) >= kMaxDepth)
            return fail("nesting is deeper than " + std::to_string(kMaxDepth) + " levels");
        const Place at = place();
        Frame frame;
        if (at.slot) {
            at.slot->kind = kind;
            frame.value = at.slot;
            frame.shape = at.shape;
            frame.hand_to = at.hand_to;
        }
        stack_.push_back(std::move(frame));
        deepest = std::max(deepest, static_cast<int>(stack_.size()));
        return true;
    }

    bool close() {
        const std::size_t hand_to = stack_.back().hand_to;
        stack_.pop_back();
        if (hand_to != kNone) hand_over(hand_to);
        return true;
    }

    bool add(Value v) {
        const Place at = place();
        if (!at.slot) return true;
        *at.slot = std::move(v);
        if (at.hand_to != kNone) hand_over(at.hand_to);
        return true;
    }

    const Shape* root_shape_;
    // Pointers stay valid: a container only grows while it is the innermost open one, and an
    // element being built for hand-over lives on its own.
    std::vector<Frame> stack_;
    std::string pending_key_;
};

// Follows the parser's events for their depth alone.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string failure;
    int deepest = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        if (failure.empty()) failure = "invalid JSON at byte " + std::to_string(position);
        return false;
    }

private:
    bool fail(std::string message) {
        failure = std::move(message);
        return false;
    }
    bool open() {
        if (depth_ >= kMaxDepth) return fail("nesting is deeper than " + std::to_string(kMaxDepth) + " levels");
        deepest = std::max(deepest, ++depth_);
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
};

}  // namespace

Result<void> check_strict(std::string_view text, int max_nesting) {
    if (text.starts_with("\xEF\xBB\xBF")) return make_error("a byte-order mark is not allowed");
    DepthCheck check;
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &check, nlohmann::json::input_format_t::json,
                                        /*strict=*/true);
    if (!ok) return make_error(check.failure.empty() ? "invalid JSON" : check.failure);
    if (check.deepest > max_nesting)
        return make_error("nesting is deeper than " + std::to_string(max_nesting) + " levels");
    return {};
}

Result<Value> parse_strict(std::string_view text) { return parse_strict(text, kWholeShape); }

Result<Value> parse_strict(std::string_view text, const Shape& shape, int max_nesting) {
    // The parser would skip a byte-order mark on its own; the files must not have one.
    if (text.starts_with("\xEF\xBB\xBF")) return make_error("a byte-order mark is not allowed");

    TreeBuilder builder(shape);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                        nlohmann::json::input_format_t::json, /*strict=*/true);
    if (!ok) return make_error(builder.failure.empty() ? "invalid JSON" : builder.failure);
    if (builder.deepest > max_nesting)
        return make_error("nesting is deeper than " + std::to_string(max_nesting) + " levels");
    return std::move(builder.root);
}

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
    return "value";
}

}  // namespace qm::json
