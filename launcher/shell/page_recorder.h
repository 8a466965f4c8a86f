// The page's record for the end-to-end tests, added by the build that they drive.
#pragma once

#include <string_view>

namespace qm::shell {

// Records every content-security-policy violation of the page into
// window.__QM_CSP_VIOLATIONS__, and every uncaught error, unhandled rejection and
// console.error call into window.__QM_PAGE_ERRORS__ ({kind, message}).
std::string_view page_recorder_script();

}  // namespace qm::shell
