/*
 * Renders the configured directives into one policy string, widening script-src with the hashes of
 * the asset table and of the page being served.
 */
#include <string>

#include "shell/config.h"

namespace qm::shell {

std::string content_security_policy(const Config& config, std::string_view page) {
    // Page hashes are looked up under a leading slash: "index.html" becomes "/index.html", while
    // "/index.html" stays as it is.
    std::string page_path = page.starts_with('/') ? std::string(page) : "/" + std::string(page);
    const PageHashes* page_hashes = config.assets.hashes_for(page_path);

    std::string policy;
    for (const auto& [directive, sources] : config.csp) {
        if (!policy.empty()) policy += "; ";
        policy += directive;
        for (const auto& source : sources) policy += " " + source;
        if (directive != "script-src") continue;
        // The policy admits exactly the scripts the build produced, nothing injected later.
        for (auto hash : config.assets.script_hashes) policy.append(" ").append(hash);
        if (page_hashes != nullptr) {
            for (auto hash : page_hashes->inline_script_hashes) policy.append(" ").append(hash);
        }
    }
    return policy;
}

}  // namespace qm::shell
