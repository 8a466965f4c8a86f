/*
 * Turns the JSON text of an update feed into a release description for one platform. The version,
 * notes and date come from the top level, while the address and signature come from the platform's
 * entry when the feed has platforms, and otherwise from the top level too. The first missing or
 * wrongly typed value ends the parse with an error that names it.
 */
#include "shell/updater/update_feed.h"

#include <nlohmann/json.hpp>

namespace qm::shell {

namespace {

Result<std::string> required_text(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return make_error(std::string("the update feed has no ") + key);
    if (!found->is_string()) return make_error(std::string("the update feed's ") + key + " is not a text");
    return found->get<std::string>();
}

// A missing key and an explicit null both give no value; another type is still an error, so a
// wrong feed is not mistaken for one without notes.
Result<std::optional<std::string>> optional_text(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::optional<std::string>();
    if (!found->is_string()) return make_error(std::string("the update feed's ") + key + " is not a text");
    return std::optional<std::string>(found->get<std::string>());
}

}  // namespace

Result<UpdateRelease> parse_update_feed(std::string_view text, std::string_view platform) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // line tests.
    const auto feed = nlohmann::json::parse(text, nullptr, false);
    if (feed.is_discarded() || !feed.is_object()) return make_error("the update feed is not a JSON object");

    UpdateRelease release;
    QM_TRY(release.version, required_text(feed, "version"));
    QM_TRY(release.notes, optional_text(feed, "notes"));
    QM_TRY(release.pub_date, optional_text(feed, "pub_date"));

    // Points into feed, so nothing is copied. Once platforms is present there is no fallback: an
    // entry without a url fails even if the top level has one.
    const nlohmann::json* download = &feed;
    if (auto platforms = feed.find("platforms"); platforms != feed.end()) {
        if (!platforms->is_object()) return make_error("the update feed's platforms is not an object");
        auto entry = platforms->find(std::string(platform));
        if (entry == platforms->end())
            return make_error("the update feed has no release for " + std::string(platform));
        if (!entry->is_object())
            return make_error("the update feed's entry for " + std::string(platform) + " is not an object");
        download = &*entry;
    }
    QM_TRY(release.url, required_text(*download, "url"));
    QM_TRY(release.signature, required_text(*download, "signature"));
    return release;
}

}  // namespace qm::shell
