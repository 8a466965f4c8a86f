/*
 * Interprets the server's reply to a launch request: launch_ticket takes the ticket from an
 * accepted one, launch_refusal words the reason for a refused one. Both look fields up through
 * member, so an answer of any shape, even null, is handled without an exception.
 */
#include "app/commands/launch_answer.h"

#include <algorithm>

#include "core/http/status_text.h"

namespace qm {

namespace {

constexpr std::size_t kMaxTicketBytes = 8191;

// A missing key, or a step through a value that is no object, gives null.
const nlohmann::json& member(const nlohmann::json& value, const char* key) {
    // Static, so the returned reference stays valid after the call. A found member instead refers
    // into value, which must outlive its use.
    static const nlohmann::json null;
    if (!value.is_object()) return null;
    auto found = value.find(key);
    return found == value.end() ? null : *found;
}

bool is_control(char c) {
    // Without the cast, a UTF-8 byte such as 0xC3 could be negative and pass as a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace

bool is_not_owned(const nlohmann::json& code) { return code.is_string() && code.get_ref<const std::string&>() == "not_owned"; }

Result<std::string> launch_ticket(const nlohmann::json& answer) {
    const nlohmann::json& ticket = member(answer, "ticket");
    const Error unreadable = make_error("The Quillmarsh server sent an answer this launcher cannot read");
    if (!ticket.is_string()) return unreadable;
    const auto& text = ticket.get_ref<const std::string&>();
    if (text.empty() || text.size() > kMaxTicketBytes || std::any_of(text.begin(), text.end(), is_control))
        return unreadable;
    return text;
}

std::string launch_refusal(int status, const nlohmann::json& answer) {
    const nlohmann::json& error = member(answer, "error");
    const nlohmann::json& message = member(error, "message");
    // The order matters: 401 ignores any message sent. A 403 blames ownership when its code is
    // not_owned or it has no text message; a 403 with another code and the message "Closed"
    // returns "Closed".
    if (status == 401) return "Your session has ended. Sign in again to play.";
    if (status == 403 && (!message.is_string() || is_not_owned(member(error, "code"))))
        return "You don't own this game. Buy it to play it.";
    if (message.is_string()) return message.get<std::string>();
    return "The Quillmarsh server answered with " + status_text(status);
}

}  // namespace qm
