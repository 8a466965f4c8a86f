/*
 * Carries an update from the configuration to the replaced executable. Settings are read first,
 * with the key and current version already parsed; a check then asks the feeds in order and yields
 * a release only when it is newer. Installing downloads that release into memory, verifies the
 * signature over those bytes and only then hands them to the file replacement. Network access goes
 * through the fetch function passed in, and both kinds of body are read piece by piece under a
 * size limit.
 */
#include "shell/updater/updater.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "shell/updater/base64_text.h"
#include "shell/updater/executable_swap.h"

namespace qm::shell {

namespace {

using Clock = std::chrono::steady_clock;

bool is_https(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    return url.size() > scheme.size() && starts_with_ignoring_ascii_case(url, scheme);
}

Result<std::string> read_feed(const std::string& url, const UpdateFetch& fetch, std::chrono::milliseconds timeout,
                              std::size_t limit) {
    if (!is_https(url)) return make_error("The update feed must be an https address");
    QM_TRY(auto answer, fetch(url, timeout));
    if (answer->status() != 200)
        return make_error("The update feed answered with status " + std::to_string(answer->status()));
    std::string text;
    while (true) {
        QM_TRY(auto piece, answer->read_some());
        if (piece.empty()) return text;
        // Tested before appending, so the text never grows past the limit; a feed of exactly the
        // limit is accepted.
        if (text.size() + piece.size() > limit) return make_error("The update feed is larger than allowed");
        text += piece;
    }
}

Result<std::string> download(const std::string& url, const UpdateFetch& fetch, std::size_t limit,
                             const DownloadProgress& progress) {
    if (!is_https(url)) return make_error("The update download must be an https address");
    // No time limit is given, since how long a large download takes depends on the connection.
    QM_TRY(auto answer, fetch(url, std::nullopt));
    if (answer->status() != 200)
        return make_error("The update download answered with status " + std::to_string(answer->status()));
    const auto announced = answer->content_length();
    // Refusing an oversized announcement here also keeps the reserve below from asking for more
    // memory than the limit.
    if (announced && *announced > limit) return make_error("The update is larger than allowed");
    progress({DownloadStage::Started, announced});
    std::string bytes;
    if (announced) bytes.reserve(*announced);
    while (true) {
        QM_TRY(auto piece, answer->read_some());
        if (piece.empty()) break;
        // Still needed after the test of the announced size, because the answer may announce none
        // or send more than it said.
        if (bytes.size() + piece.size() > limit) return make_error("The update is larger than allowed");
        bytes += piece;
        progress({DownloadStage::Progress, piece.size()});
    }
    // Finished means only that the bytes have arrived; the signature check and the replacement
    // come later and can still fail.
    progress({DownloadStage::Finished, std::nullopt});
    return bytes;
}

}  // namespace

Result<UpdaterSettings> read_updater_settings(const nlohmann::json& config, std::string_view current_version,
                                              std::filesystem::path executable) {
    UpdaterSettings settings;
    auto current = parse_semver(current_version);
    if (!current) return make_error("The launcher's own version is not a semantic version");
    settings.current = *current;
    settings.executable = std::move(executable);

    auto endpoints = config.find("endpoints");
    // A configuration that is not an object also ends here, as find then returns end().
    if (endpoints == config.end() || !endpoints->is_array() || endpoints->empty())
        return make_error("The update configuration names no feed");
    for (const auto& endpoint : *endpoints) {
        if (!endpoint.is_string()) return make_error("The update configuration's feed is not a text");
        settings.endpoints.push_back(endpoint.get<std::string>());
    }
    auto pubkey = config.find("pubkey");
    if (pubkey == config.end() || !pubkey->is_string()) return make_error("The update configuration has no key");
    auto key_file = decode_base64(pubkey->get<std::string>());
    if (!key_file) return make_error("The update key is not Base64");
    QM_TRY(settings.key, parse_minisign_key(*key_file));
    return settings;
}

Result<std::optional<UpdateRelease>> check_for_update(const UpdaterSettings& settings, const UpdateFetch& fetch,
                                                      std::chrono::milliseconds timeout) {
    // One deadline is shared by all feeds: with a timeout of 30 s, a first feed that fails after
    // 12 s leaves at most 18 s for the next.
    const auto deadline = Clock::now() + timeout;
    Error failure = make_error("The update configuration names no feed");
    for (const auto& endpoint : settings.endpoints) {
        // The cast cuts off fractions, so less than a whole millisecond left counts as out of
        // time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= std::chrono::milliseconds(0)) return make_error("The update check ran out of time");
        auto text = read_feed(endpoint, fetch, left, settings.limits.feed_bytes);
        // Only a feed that could not be read leads on to the next one. A feed that was read
        // decides the outcome, so bad JSON, a bad version or nothing newer ends the check without
        // asking the others.
        if (!text) {
            failure = text.error();
            continue;
        }
        QM_TRY(auto release, parse_update_feed(*text, settings.platform));
        auto offered = parse_semver(release.version);
        if (!offered) return make_error("The update feed's version " + release.version + " is not a semantic version");
        // Only strictly newer: an older signed release must not come back as an update.
        if (*offered <= settings.current) return std::optional<UpdateRelease>();
        return std::optional<UpdateRelease>(std::move(release));
    }
    // Reached when no feed could be read; it holds the last feed's error, or the initial one when
    // the list is empty.
    return failure;
}

Result<void> download_and_install(const UpdaterSettings& settings, const UpdateFetch& fetch,
                                  const UpdateRelease& release, const DownloadProgress& progress) {
    // Decoded before the download, so that malformed Base64 fails without fetching anything.
    auto signature = decode_base64(release.signature);
    if (!signature) return make_error("The update's signature is not Base64");
    QM_TRY(auto bytes, download(release.url, fetch, settings.limits.download_bytes, progress));
    // Verification uses the same buffer that is then written, so the installed bytes are exactly
    // the ones checked.
    if (auto verified = verify_minisign(settings.key, *signature, bytes); !verified) return verified.error();
    return replace_executable(settings.executable, bytes);
}

}  // namespace qm::shell
