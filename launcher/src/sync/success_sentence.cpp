/*
 * Builds the sentence for a successful sync, choosing its wording by the kind of outcome and the
 * noun by the number of changed files.
 */
#include "sync/success_sentence.h"

#include "sync/size_text.h"

namespace qm::sync {

std::string success_sentence(std::string_view title, const SyncOutcome& outcome) {
    const std::string name(title);
    // Only exactly 1 takes the singular, so a count of 0 reads "0 changed files".
    const std::string files = outcome.changed == 1 ? "file" : "files";
    const std::string changed = std::to_string(outcome.changed);
    switch (outcome.kind) {
        case OutcomeKind::Installed: return name + " is installed. Ready to play.";
        case OutcomeKind::Updated:
            return name + " is updated to " + outcome.version + " (" + changed + " changed " + files + ", " +
                   size_text(outcome.bytes) + ").";
        case OutcomeKind::Verified: return name + ": every file checked and correct.";
        case OutcomeKind::Repaired: break;
    }
    return name + ": " + changed + " damaged or missing " + files + " restored.";
}

}  // namespace qm::sync
