/*
 * Checks the gate that every call from the page passes before a handler sees it. A call must come
 * from the launcher's own page and carry the right key; a name with a colon, such as
 * window:minimize, must also be granted and then offered by its group, while a name without one
 * goes to the command handler. GateFixture builds a gate with handlers that log what they serve,
 * and route sends one message through it and returns the answer. The tests compare both, so a
 * refusal also proves that no handler served the call.
 */
#include "shell/call_gate.h"

#include <gtest/gtest.h>

#include "support/recording_sink.h"

namespace qm::shell {
namespace {

using qm::testing::Answer;
using qm::testing::rejected;
using qm::testing::resolved;

// The wrong key in the cases below differs from this one in its last digit only, so a comparison
// that stops early would let it through.
constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr const char* kPage = "quillmarsh://localhost/index.html";

// A launcher with one command, a window group offering one operation, and a dialog group that
// offers nothing; the window is granted two of the window operations and the dialog one.
struct GateFixture {
    // Filled by the handlers in the order they serve; it stays empty when a call is refused.
    std::vector<std::string> served;

    // The handlers capture this, so the fixture must outlive the gate and stay where it is.
    CallGate gate() {
        auto commands = [this](const std::string& name, nlohmann::json args, Responder& responder) {
            // Returning false without answering tells the gate that there is no such command, and
            // the gate then rejects the call itself. A handler that returns true has answered.
            if (name != "get_settings") return false;
            served.push_back(name + " " + args.dump());
            responder.resolve({{"installDir", "/games"}});
            return true;
        };
        // The transparent std::less<> lets the map be searched with a string_view, without
        // building a string first.
        std::map<std::string, CallGate::OperationRoute, std::less<>> groups;
        groups["window"] = [this](std::string_view operation, const nlohmann::json&, Responder& responder) {
            // window:maximize is granted below but gets false here, which is how the tests reach
            // the "is not available" answer.
            if (operation != "minimize") return false;
            served.push_back("window:minimize");
            responder.resolve(nullptr);
            return true;
        };
        // A group that exists but declines everything must give the same answer as an operation
        // its group lacks.
        groups["dialog"] = [](std::string_view, const nlohmann::json&, Responder&) { return false; };
        return CallGate(IpcKey::from_text(kKey), {"window:minimize", "window:maximize", "dialog:message"},
                        std::move(commands), std::move(groups));
    }
};

// Sends one message and checks that it got exactly one answer. With none, an empty Answer is
// returned, so the caller's comparison can report the mismatch instead of reading an absent value.
Answer route(CallGate& gate, std::string_view page, const nlohmann::json& message) {
    auto sink = std::make_shared<qm::testing::RecordingSink>();
    gate.route(page, message, Responder(sink));
    EXPECT_EQ(sink->count(), 1) << "every call is answered exactly once";
    return sink->answer().value_or(Answer{});
}

nlohmann::json call(std::string name, std::string key = kKey) {
    // nlohmann::json turns a list made up of pairs that each start with a string into an object,
    // so this is a message with three members.
    return {{"key", std::move(key)}, {"name", std::move(name)}, {"args", nlohmann::json::object()}};
}

struct GateCase {
    const char* why;
    std::string page;
    nlohmann::json message;
    Answer answer;
    std::vector<std::string> served;
};

// The messages show how far a call got: window:close stops at the grant with "is not allowed",
// while window:maximize passes it and ends with "is not available" because its group declines.
TEST(CallGate, AdmitsOnlyOwnPageWithKeyAndGrant) {
    const GateCase cases[] = {
        {"a granted operation that its group offers is served", kPage, call("window:minimize"), resolved("null"),
         {"window:minimize"}},
        {"an operation not granted to the window is refused before any handler", kPage, call("window:close"),
         rejected("Shell operation window:close is not allowed"), {}},
        {"an operation nobody knows is never granted", kPage, call("fs:read_file"),
         rejected("Shell operation fs:read_file is not allowed"), {}},
        {"a granted operation whose group does not offer it", kPage, call("window:maximize"),
         rejected("Shell operation window:maximize is not available"), {}},
        {"a granted operation whose group exists but offers nothing", kPage, call("dialog:message"),
         rejected("Shell operation dialog:message is not available"), {}},
        {"a name without a colon is a command and needs no grant", kPage, call("get_settings"),
         resolved(R"({"installDir":"/games"})"), {"get_settings {}"}},
        {"a command the handler does not have", kPage, call("format_disk"), rejected("Command format_disk not found"),
         {}},
        {"a wrong key is refused whatever the name", kPage, call("get_settings", "00112233445566778899aabbccddeefe"),
         rejected("IPC call refused: invalid key"), {}},
        {"a key prefix is not the key", kPage, call("get_settings", "00112233"),
         rejected("IPC call refused: invalid key"), {}},
        {"a message without a key", kPage, {{"name", "get_settings"}}, rejected("IPC call refused: invalid key"), {}},
        {"a foreign origin is refused even with the key", "https://evil.example/index.html", call("get_settings"),
         rejected("IPC call refused: the page is not the launcher's own"), {}},
        {"a look-alike host on our scheme is foreign", "quillmarsh://localhost.evil.example/", call("get_settings"),
         rejected("IPC call refused: the page is not the launcher's own"), {}},
        {"a page without an address (not loaded) is foreign", "", call("get_settings"),
         rejected("IPC call refused: the page is not the launcher's own"), {}},
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps one row's served calls out of the next.
        GateFixture fixture;
        CallGate gate = fixture.gate();
        EXPECT_EQ(route(gate, c.page, c.message), c.answer) << c.why;
        EXPECT_EQ(fixture.served, c.served) << c.why;
    }
}

// These calls come from the right page, and those that are objects carry the right key, so only
// their shape can be the reason for the refusal. The array holds the key as well, but a list has
// no named members to read it from.
TEST(CallGate, RefusesMalformedMessagesWithOneLine) {
    const struct {
        const char* why;
        nlohmann::json message;
        Answer answer;
    } cases[] = {
        {"not an object", nlohmann::json::array({kKey, "get_settings"}),
         rejected("IPC call refused: malformed message")},
        {"a name that is not text", {{"key", kKey}, {"name", 7}}, rejected("IPC call refused: the call has no name")},
        {"an empty name", {{"key", kKey}, {"name", ""}}, rejected("IPC call refused: the call has no name")},
        {"arguments that are not an object", {{"key", kKey}, {"name", "get_settings"}, {"args", {1, 2}}},
         rejected("Arguments of get_settings must be an object")},
    };
    for (const auto& c : cases) {
        GateFixture fixture;
        CallGate gate = fixture.gate();
        EXPECT_EQ(route(gate, kPage, c.message), c.answer) << c.why;
        EXPECT_TRUE(fixture.served.empty()) << c.why;
    }
}

TEST(CallGate, MissingOrNullArgumentsReachTheHandlerAsAnEmptyObject) {
    // The type is spelled out for both elements because a range-for over a braced list has to
    // deduce one common type.
    for (const nlohmann::json& message : {nlohmann::json{{"key", kKey}, {"name", "get_settings"}},
                                          nlohmann::json{{"key", kKey}, {"name", "get_settings"}, {"args", nullptr}}}) {
        GateFixture fixture;
        CallGate gate = fixture.gate();
        EXPECT_TRUE(route(gate, kPage, message).ok) << message.dump();
        // The handler logs its arguments as JSON text, so "{}" shows that it got an object and not
        // null.
        EXPECT_EQ(fixture.served, std::vector<std::string>{"get_settings {}"}) << message.dump();
    }
}

}  // namespace
}  // namespace qm::shell
