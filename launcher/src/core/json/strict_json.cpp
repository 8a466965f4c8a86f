/*
 * Runs nlohmann's event parser over a text with one of two handlers. DepthCheck only counts
 * nesting and keeps the failure message; TreeBuilder inherits that and also assembles a Value
 * tree, with a stack of the containers still open. Both go through run(), so parse_strict and
 * check_strict refuse broken text in the same words.
 */
#include "core/json/strict_json.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

namespace qm::json {

namespace {

// Follows the parser's events for their depth; returning false stops the parser at once.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string failure;
    // The greatest depth reached, kept because depth_ is back at 0 once the text is read; run()
    // compares it with the caller's limit.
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
        // The parser's own message may quote the offending bytes, which need not be UTF-8.
        if (failure.empty()) failure = "invalid JSON at byte " + std::to_string(position);
        return false;
    }

protected:
    bool fail(std::string message) {
        failure = std::move(message);
        return false;
    }
    bool open() {
        // Tested before counting, so 128 levels pass and the 129th stops the parser. The bound
        // also limits the tree, whose destructor recurses through nested values.
        if (depth_ >= kMaxDepth) return fail("nesting is deeper than " + std::to_string(kMaxDepth) + " levels");
        deepest = std::max(deepest, ++depth_);
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

private:
    int depth_ = 0;
};

// Builds the whole tree from the parser's events.
class TreeBuilder : public DepthCheck {
public:
    // Complete only after a successful parse; a failed one leaves whatever was built up to the
    // error.
    Value root;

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
        // Written from the parsed number, so -0 becomes "0", the same name PullReader gives it.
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
    // Keeps the parser's own token, so 1e2 stays "1e2" in messages. Integers beyond 64 bits arrive
    // here as well.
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
    bool start_object(std::size_t) override { return enter(Value::Kind::Object); }
    bool key(string_t& k) override {
        // Held until the member's value starts; place() then moves it into the new Member, before
        // a nested object can bring keys of its own.
        pending_key_ = std::move(k);
        return true;
    }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(Value::Kind::Array); }
    bool end_array() override { return leave(); }

private:
    // Makes the slot for the next value: the root when nothing is open, else a new last element or
    // member of the innermost container. Each call appends, so it must run exactly once per value.
    // Repeated keys become separate members, which lets read_record find them.
    Value* place() {
        if (stack_.empty()) return &root;
        Value& parent = *stack_.back();
        if (parent.kind == Value::Kind::Array) return &parent.items.emplace_back();
        return &parent.members.emplace_back(Member{std::move(pending_key_), Value{}}).value;
    }
    bool enter(Value::Kind kind) {
        // The depth is checked first, so a refused container adds nothing to the tree.
        if (!open()) return false;
        Value* slot = place();
        // Set before any child arrives, because place() reads the parent's kind to choose between
        // items and members.
        slot->kind = kind;
        stack_.push_back(slot);
        return true;
    }
    bool leave() {
        // Only the pointer goes; the finished container stays where it is in its parent.
        stack_.pop_back();
        return close();
    }
    bool add(Value v) {
        *place() = std::move(v);
        return true;
    }

    // Pointers stay valid: a container only grows while it is the innermost open one.
    std::vector<Value*> stack_;
    std::string pending_key_;
};

Result<void> run(std::string_view text, DepthCheck& events, int max_nesting) {
    // The parser would skip a byte-order mark on its own; the files must not have one.
    if (text.starts_with("\xEF\xBB\xBF")) return make_error("a byte-order mark is not allowed");
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &events, nlohmann::json::input_format_t::json,
                                              /*strict=*/true);
    if (!ok) return make_error(events.failure.empty() ? "invalid JSON" : events.failure);
    // Limits below kMaxDepth are applied only once the whole text has parsed, so a syntax error
    // outranks them: with a limit of 2, [[[ is reported as invalid JSON and [[[]]] as too deep.
    if (events.deepest > max_nesting)
        return make_error("nesting is deeper than " + std::to_string(max_nesting) + " levels");
    return {};
}

}  // namespace

Result<Value> parse_strict(std::string_view text) {
    TreeBuilder builder;
    QM_TRY_VOID(run(text, builder, kMaxDepth));
    return std::move(builder.root);
}

// A max_nesting above kMaxDepth has no effect, since open() already stops the parser there.
Result<void> check_strict(std::string_view text, int max_nesting) {
    DepthCheck check;
    return run(text, check, max_nesting);
}

// The wording has to match PullReader's name_value, so that a record error reads the same
// whichever reader found it. Scalars show their value, as in integer `5`; containers are named by
// kind only, which keeps the message short however much they hold.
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
