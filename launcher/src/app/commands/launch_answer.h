// What the launcher reads from the API server's answer to a launch request.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace qm {

// The ticket exactly as sent: a text of 1 to 8191 bytes. A ticket with NUL or another control
// character could not travel in the game's environment unchanged, so it counts as unreadable.
Result<std::string> launch_ticket(const nlohmann::json& answer);

// Why the server refused a launch, for a status outside 200 to 299.
std::string launch_refusal(int status, const nlohmann::json& answer);

// True exactly for the JSON string "not_owned".
bool is_not_owned(const nlohmann::json& code);

}  // namespace qm
