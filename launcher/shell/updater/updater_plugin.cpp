/*
 * Answers the page's two updater operations, check and download_and_install, on detached worker
 * threads, so the calling thread only validates arguments and gathers settings. The workers and
 * the plugin share one UpdaterState, held by shared_ptr, whose mutex guards the offer and the
 * installing flag. A check that finds a release stores it as the offer before answering. An
 * install must name the version of that offer, so a successful check has to come first. Progress
 * travels over a channel the page names, while the final outcome goes through the responder.
 */
#include "shell/updater/updater_plugin.h"

#include <mutex>
#include <optional>
#include <thread>

#include "platform/executable_path.h"
#include "shell/updater/updater.h"

namespace qm::shell {

namespace {

constexpr std::chrono::milliseconds kDefaultCheckLimit{30'000};

const char* stage_name(DownloadStage stage) {
    switch (stage) {
        case DownloadStage::Started: return "Started";
        case DownloadStage::Progress: return "Progress";
        case DownloadStage::Finished: return "Finished";
    }
    // Reached only by a value outside the three enumerators.
    return "";
}

// A Started event of known length 1000 becomes {"event":"Started","data":{"contentLength":1000}};
// with no length, data stays an empty object. Finished carries no data key at all. The ordered
// type keeps event ahead of data.
nlohmann::ordered_json progress_payload(const DownloadEvent& event) {
    nlohmann::ordered_json payload{{"event", stage_name(event.stage)}};
    if (event.stage == DownloadStage::Started) {
        payload["data"] = nlohmann::ordered_json::object();
        if (event.length) payload["data"]["contentLength"] = *event.length;
    } else if (event.stage == DownloadStage::Progress) {
        payload["data"] = {{"chunkLength", event.length.value_or(0)}};
    }
    return payload;
}

// Absent notes or date leave their key out of the answer rather than sending null.
nlohmann::ordered_json offer_answer(const UpdateRelease& release) {
    nlohmann::ordered_json answer{{"version", release.version}};
    if (release.notes) answer["body"] = *release.notes;
    if (release.pub_date) answer["date"] = *release.pub_date;
    return answer;
}

// Shared with the worker threads, which may outlive a single call.
struct UpdaterState {
    explicit UpdaterState(UpdateFetch f) : fetch(std::move(f)) {}
    // Set before any worker starts and const afterwards, so workers use it without taking the
    // mutex; the two fields below the mutex need it.
    const UpdateFetch fetch;
    std::mutex mutex;
    std::optional<UpdateRelease> offer;  // the release the last successful check found
    // Raised under the mutex before the install worker starts and lowered by that worker, which
    // limits the plugin to one install at a time.
    bool installing = false;
};

class UpdaterPlugin final : public Plugin {
public:
    UpdaterPlugin(UpdateFetch fetch, std::optional<std::filesystem::path> executable)
        : state_(std::make_shared<UpdaterState>(std::move(fetch))), executable_(std::move(executable)) {}

    std::string_view group() const override { return "updater"; }

    // True means the operation was recognised and its responder is answered here or later by a
    // worker. False leaves the responder untouched.
    bool handle(std::string_view operation, const nlohmann::json& args, Responder& responder,
                const AppHandle& app) override {
        if (operation == "check") {
            check(args, responder, app);
            return true;
        }
        if (operation == "download_and_install") {
            download_and_install(args, responder, app);
            return true;
        }
        return false;
    }

private:
    // An executable given at construction wins over the platform's recorded path. If that path
    // could not be determined, its error becomes the result.
    Result<UpdaterSettings> settings(const AppHandle& app) const {
        if (executable_) return read_updater_settings(app.config().updater, app.config().version, *executable_);
        const auto& executable = platform::executable_path();
        if (!executable) return executable.error();
        return read_updater_settings(app.config().updater, app.config().version, executable.value());
    }

    void check(const nlohmann::json& args, Responder& responder, const AppHandle& app) {
        auto limit = kDefaultCheckLimit;
        // A missing timeout and a null one both keep the 30 second default.
        if (auto timeout = args.find("timeout"); timeout != args.end() && !timeout->is_null()) {
            // A whole number either way: JSON from the page may carry it signed or unsigned.
            if (!timeout->is_number_integer() ||
                (!timeout->is_number_unsigned() && timeout->get<std::int64_t>() <= 0) ||
                timeout->get<std::uint64_t>() == 0) {
                responder.reject("updater:check wants a timeout of a positive whole number of milliseconds");
                return;
            }
            // An hour at most, which also keeps the deadline arithmetic far from overflow.
            limit = std::chrono::milliseconds(std::min<std::uint64_t>(timeout->get<std::uint64_t>(), 3'600'000));
        }
        auto configured = settings(app);
        if (!configured) {
            responder.reject(configured.error().message);
            return;
        }
        // The network work runs off the main thread; the responder may answer from any thread.
        std::thread([state = state_, settings = std::move(configured).value(), limit,
                     responder = std::move(responder)]() mutable {
            auto found = check_for_update(settings, state->fetch, limit);
            if (!found) return responder.reject(found.error().message);
            // Finding no newer release is a success answered with null, and it leaves any earlier
            // offer in place.
            if (!found->has_value()) return responder.resolve(nullptr);
            // Built before the release is moved into the shared state, since the move empties the
            // fields it reads.
            const auto answer = offer_answer(**found);
            {
                // The offer is stored before the page hears of it, so an install requested as soon
                // as the answer arrives finds it.
                std::lock_guard lock(state->mutex);
                state->offer = std::move(**found);
            }
            responder.resolve_ordered(answer);
        }).detach();
    }

    void download_and_install(const nlohmann::json& args, Responder& responder, const AppHandle& app) {
        auto version = args.find("version");
        auto channel = args.find("channel");
        // The channel name must not be empty, whereas an empty version passes here and is left to
        // the comparison with the offer.
        if (version == args.end() || !version->is_string() || channel == args.end() || !channel->is_string() ||
            channel->get_ref<const std::string&>().empty()) {
            responder.reject("updater:download_and_install wants the offered version and a channel name");
            return;
        }
        auto configured = settings(app);
        if (!configured) {
            responder.reject(configured.error().message);
            return;
        }
        UpdateRelease release;
        {
            // Comparing the version, testing the flag, raising it and copying the release share
            // one lock. Split apart, two calls could both see no install running, or a check could
            // swap the offer in between.
            std::lock_guard lock(state_->mutex);
            // The page names the version; the address and signature stay those the feed gave.
            if (!state_->offer || state_->offer->version != version->get_ref<const std::string&>()) {
                responder.reject("No update to version " + version->get<std::string>() + " has been found");
                return;
            }
            if (state_->installing) {
                responder.reject("An update is already being installed");
                return;
            }
            state_->installing = true;
            // Copied, not moved, so the offer survives a failed install and the page can try again
            // without a new check.
            release = *state_->offer;
        }
        std::thread([state = state_, settings = std::move(configured).value(), release = std::move(release), app,
                     channel = channel->get<std::string>(), responder = std::move(responder)]() mutable {
            // The shell:: prefix is needed because the bare name would find this class's own
            // member function. The progress callback refers to the worker's captures, so it is
            // good only while this thread function runs.
            auto installed = shell::download_and_install(
                settings, state->fetch, release,
                [&](const DownloadEvent& event) { app.emit_ordered(channel, progress_payload(event)); });
            {
                // Lowered on success and failure alike, and before the answer goes out, so a retry
                // sent on receiving the answer is not refused as already installing.
                std::lock_guard lock(state->mutex);
                state->installing = false;
            }
            if (!installed) return responder.reject(installed.error().message);
            responder.resolve(nullptr);
        }).detach();
    }

    std::shared_ptr<UpdaterState> state_;
    // Empty means the platform's recorded path is looked up on each operation.
    std::optional<std::filesystem::path> executable_;
};

}  // namespace

std::unique_ptr<Plugin> updater_plugin(UpdateFetch fetch) {
    return std::make_unique<UpdaterPlugin>(std::move(fetch), std::nullopt);
}

std::unique_ptr<Plugin> updater_plugin(UpdateFetch fetch, std::filesystem::path executable) {
    return std::make_unique<UpdaterPlugin>(std::move(fetch), std::move(executable));
}

}  // namespace qm::shell
