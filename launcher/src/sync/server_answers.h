// What the manifest request and the file downloads share about the API server's answers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/http/request.h"
#include "core/http/response.h"
#include "sync/sync_error.h"

namespace qm::sync {

// The most of a manifest answer that is read into memory, and of an error answer's body.
inline constexpr std::size_t kManifestBodyLimit = 64 * 1024 * 1024;
inline constexpr std::size_t kErrorBodyLimit = 64 * 1024;

// The session token as a bearer credential; the client keeps it out of its diagnostics.
http::Request with_token(http::Request request, const std::optional<std::string>& token);

// A 403 names the game as not owned only with the quoted word "not_owned" in its body;
// any other refusal, or a body that cannot be read, means the session is no good.
SyncError classify_forbidden(http::Response& answer);

}  // namespace qm::sync
