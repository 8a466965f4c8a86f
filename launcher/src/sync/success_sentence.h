#pragma once

#include <string>
#include <string_view>

#include "sync/sync_progress.h"

namespace qm::sync {

// The sentence of the final "done" event, by the kind of outcome:
// "Moss is updated to 1.2 (3 changed files, 1.5 MB)."
std::string success_sentence(std::string_view title, const SyncOutcome& outcome);

}  // namespace qm::sync
