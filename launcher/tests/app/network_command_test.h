// The fixture of the network commands' tests: the stand-in studio of the HTTP tests (one per
// process, reset before each test, a watchdog on each) and a fresh launcher state whose
// server address and HTTP client point at it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/setup_app.h"
#include "support/studio_test.h"
#include "support/temp_folder.h"

namespace qm::testing {

class NetworkCommandTest : public StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        if (HasFatalFailure()) return;
        // A fresh folder each time: a test may set up again between its rows.
        folder.reset();
        folder.emplace();
        dir = folder->path();
        auto loaded = load_app_state(dir / "data", [&]() -> Result<std::filesystem::path> { return dir / "home"; });
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        state = loaded.value();
        state->http_client.emplace(client());
        point_at(studio().url(""));
    }
    void point_at(const std::string& server) {
        state->settings.with([&](Settings& s) { s.server_url = server; });
    }
    void install(const InstalledGame& game) {
        state->installed_games.with([&](InstalledGames& games) { games[game.game_id] = game; });
    }
    // Scripts one answer of the studio for requests to `path`.
    void answer_with(const std::string& path, int status, const std::string& body,
                     const std::string& content_type = "application/json") {
        auto scripted = studio().fault({{"path", path}, {"kind", "status"}, {"status", status}, {"body", body},
                                        {"headers", {{"content-type", content_type}}}});
        ASSERT_TRUE(scripted.ok()) << scripted.error().message;
    }
    void fault(const nlohmann::json& script) {
        auto scripted = studio().fault(script);
        ASSERT_TRUE(scripted.ok()) << scripted.error().message;
    }
    // A server address where nothing listens.
    static std::string unreachable_server() { return "https://127.0.0.1:1"; }

    std::optional<TempFolder> folder;
    std::filesystem::path dir;
    std::shared_ptr<AppState> state;
};

}  // namespace qm::testing
