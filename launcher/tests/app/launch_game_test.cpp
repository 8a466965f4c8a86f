#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/commands/launch_game.h"
#include "app/commands/machine_id.h"
#include "network_command_test.h"

namespace qm {
namespace {

using testing::NetworkCommandTest;

const std::string kLaunchPath = "/api/games/moss-harbor/launch";

// Installs one game, moss-harbor, that passes the local checks as it stands, so a test needs to
// change only the part it is about.
class LaunchGame : public NetworkCommandTest {
protected:
    void SetUp() override {
        NetworkCommandTest::SetUp();
        // A fatal assertion in the base class ends only the base class's SetUp(), so it has to be
        // looked for here before the state and the folder are used.
        if (HasFatalFailure()) return;
        game_dir = dir / "games" / "moss-harbor";
        out = dir / "out";
        std::filesystem::create_directories(out);
        // Waits for the test's word, so the test can see the launch answer before it ends,
        // then records what it was started with.
        write_program(game_dir / "bin" / "start.sh",
                      "#!/bin/sh\n"
                      // Gives up once this test process has gone, so a test that fails never leaves it behind.
                      "while [ ! -e '" + (out / "release").string() + "' ] && kill -0 " + std::to_string(::getpid()) +
                          " 2>/dev/null; do sleep 0.02; done\n"
                      "printf %s \"$QUILLMARSH_TICKET\" > '" + (out / "ticket.part").string() + "'\n"
                      "pwd > '" + (out / "pwd").string() + "'\n"
                      "mv '" + (out / "ticket.part").string() + "' '" + (out / "ticket").string() + "'\n");
        // This file is the only source given to the launch, so the id sent does not depend on the
        // computer that runs the tests.
        testing::write_file(dir / "machine-id", "0123456789abcdef0123456789abcdef\n");
        sources.machine_id_files = {dir / "machine-id"};
        install(record("bin/start.sh"));
    }

    InstalledGame record(const std::string& executable) const {
        return {.game_id = "moss-harbor", .title = "Moss Harbor", .version = "1.2.0", .executable = executable,
                .install_path = game_dir.string()};
    }
    static void write_program(const std::filesystem::path& path, const std::string& text) {
        testing::write_file(path, text);
        ::chmod(path.c_str(), 0755);
    }
    // Folds the result into one string, "started" or the error's message, so a table can hold
    // either. Leaving the token out gives "tok", while std::nullopt stands for having no token at
    // all.
    std::string launch(std::string_view id = "moss-harbor", std::optional<std::string> token = std::string("tok")) {
        auto r = launch_game(*state, id, token, sources);
        return r.ok() ? "started" : r.error().message;
    }
    // What the started program recorded, once it has run; the watchdog ends a test that waits for ever.
    std::string recorded(const char* name) {
        while (!std::filesystem::exists(out / "ticket")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The script moves ticket into place as its last step, after pwd has been written, so
        // waiting for ticket makes either file complete, whichever name is asked for.
        auto text = testing::read_file(out / name);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    std::size_t launch_requests() {
        std::size_t n = 0;
        for (const auto& entry : requests()) n += entry.at("path") == kLaunchPath;
        return n;
    }

    std::filesystem::path game_dir, out;
    LaunchSources sources;
};

// Several rows carry two faults at once to pin the order of the checks. With bin/gone.sh and no
// token the answer is about the missing file, so the file is looked at before the token.
TEST_F(LaunchGame, LocalChecksFailInOrderWithoutARequest) {
    const std::string missing = "\"bin/gone.sh\" is missing. Use Repair to restore it.";
    const struct {
        // The lambdas reach the fixture's members when the row runs, so state and dir are those of
        // the latest SetUp(), not of the moment the table was built.
        std::function<void()> arrange;
        std::string id;
        std::optional<std::string> token;
        std::string expected;
        const char* why;
    } cases[] = {
        {[] {}, "Moss-Harbor", std::nullopt, "Invalid game id", "upper case id, before anything else"},
        {[&] {
             state->installed_games.with([](InstalledGames& g) { g.clear(); });
             state->active_syncs.with([](auto& s) { s["moss-harbor"] = std::make_shared<SyncControl>(); });
         },
         "moss-harbor", std::nullopt, "This game is being updated. Pause the update to play the installed version.",
         "a running sync is refused before the installed record is looked at"},
        {[] {}, "tidewright", "tok", "This game is not installed", "no record"},
        {[&] { install(record("bin\\start.sh")); }, "moss-harbor", std::nullopt, "The game's start file has an unsafe path", "backslash"},
        {[&] { install(record("c:start.sh")); }, "moss-harbor", std::nullopt, "The game's start file has an unsafe path", "colon"},
        {[&] { install(record("bin/../../x")); }, "moss-harbor", std::nullopt, "The game's start file has an unsafe path", "dot-dot"},
        {[&] { install(record(".QVX/manifest.json")); }, "moss-harbor", std::nullopt, "The game's start file has an unsafe path",
         "inside the metadata folder"},
        {[&] { install(record("bin/gone.sh")); }, "moss-harbor", std::nullopt, missing, "deleted start file, before the token"},
        {[&] { install(record("bin")); }, "moss-harbor", "tok", "\"bin\" is missing. Use Repair to restore it.", "a folder counts as missing"},
        {[] {}, "moss-harbor", std::nullopt, "Your session has ended. Sign in again to play.", "no token"},
        {[] {}, "moss-harbor", "", "Your session has ended. Sign in again to play.", "empty token"},
        {[] {}, "moss-harbor", "  \t", "Your session has ended. Sign in again to play.", "blank token"},
        {[] {}, "moss-harbor", "\xE2\x80\x83", "Your session has ended. Sign in again to play.", "Unicode blank token"},
        {[&] { testing::write_file(dir / "machine-id", "\n"); }, "moss-harbor", "tok",
         "Could not read this PC's id, so the game cannot be started", "an empty machine id"},
        {[&] { std::filesystem::remove(dir / "machine-id"); }, "moss-harbor", "tok",
         "Could not read this PC's id, so the game cannot be started", "no machine id"},
    };
    for (const auto& c : cases) {
        SetUp();  // a fresh state and game folder for each row
        // Comes after SetUp(), which installs a good record and writes a good machine id and would
        // undo the row's change.
        c.arrange();
        EXPECT_EQ(launch(c.id, c.token), c.expected) << c.why;
        EXPECT_EQ(launch_requests(), 0u) << c.why << "\n" << log_text();
    }
}

// Covers how status and body combine. For a 403, the code not_owned beats the message, another
// code gives way to the server's text, and a body without a usable message falls back to the
// not-owned text. A 2xx counts only with a usable ticket.
TEST_F(LaunchGame, ServerAnswersAreJudgedAfterTheBodyIsRead) {
    const std::string unreadable = "The Quillmarsh server sent an answer this launcher cannot read";
    const std::string not_owned = "You don't own this game. Buy it to play it.";
    // The doubled backslash puts a JSON escape of six characters into the body, which a parser
    // turns into a NUL inside the ticket; the body itself holds no NUL byte.
    const std::string nul_ticket = std::string(R"({"ticket":"a)") + "\\u0000" + R"(b"})";
    const struct {
        int status;
        std::string body;
        std::string expected;
        const char* why;
    } cases[] = {
        {200, "not json", unreadable, "a 2xx that is not JSON"},
        {200, "", unreadable, "an empty 2xx"},
        {201, R"({"ticket":""})", unreadable, "an empty ticket"},
        {200, R"({"ticket":5})", unreadable, "a number"},
        {200, R"(["ticket"])", unreadable, "not an object"},
        {200, R"({"ticket":")" + std::string(8192, 't') + "\"}", unreadable, "8192 bytes"},
        {200, nul_ticket, unreadable, "a NUL could not travel in the environment"},
        {200, R"({"ticket":"a\nb"})", unreadable, "a control character"},
        {401, R"({"error":{"code":"x","message":"Token expired"}})", "Your session has ended. Sign in again to play.", "401"},
        {403, R"({"error":{"code":"not_owned","message":"Buy it first"}})", not_owned, "not_owned wins over the message"},
        {403, R"({"error":{"code":"banned","message":"This account is suspended"}})", "This account is suspended",
         "another code: the server's message"},
        {403, "", not_owned, "403 without a body"},
        {403, R"({"error":{"code":"banned","message":7}})", not_owned, "a message that is no text"},
        {403, R"({"error":"not_owned"})", not_owned, "error is no object"},
        {500, R"({"error":{"code":"down","message":"Back in five minutes"}})", "Back in five minutes", "500 with a message"},
        {500, "Internal error", "The Quillmarsh server answered with 500 Internal Server Error", "500 in plain text"},
        {503, R"({"error":{"message":""}})", "", "an empty message is passed on unchanged"},
        {404, R"({"error":{"message":null}})", "The Quillmarsh server answered with 404 Not Found", "a null message"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(studio().reset().ok());
        answer_with(kLaunchPath, c.status, c.body);
        EXPECT_EQ(launch(), c.expected) << c.why << "\n" << log_text();
        EXPECT_FALSE(std::filesystem::exists(out / "ticket")) << c.why;
    }
}

TEST_F(LaunchGame, UnreachableServerNeedsAnInternetConnection) {
    // A token that could split a header line is refused before anything is sent.
    EXPECT_EQ(launch("moss-harbor", std::string("tok\r\nX-Evil: 1")),
              "Cannot reach the Quillmarsh server. Games need an internet connection to start.");
    EXPECT_EQ(launch_requests(), 0u) << log_text();
    point_at(unreachable_server());
    EXPECT_EQ(launch(), "Cannot reach the Quillmarsh server. Games need an internet connection to start.");
    point_at(studio().url(""));
    fault({{"path", kLaunchPath}, {"kind", "redirect"}, {"scheme", "http"}});
    EXPECT_EQ(launch(), "Cannot reach the Quillmarsh server. Games need an internet connection to start.")
        << "a redirect may not leave https\n" << log_text();
}

// A second POST would have the server issue a second ticket.
TEST_F(LaunchGame, DropBeforeAnyAnswerOnAKeptConnectionPostsOnce) {
    // Uses the launcher's own client first, so that the POST can go out on a connection that is
    // already open. HTTP clients commonly repeat a request by themselves when such a connection
    // drops, which a fresh one would not bring out.
    ASSERT_TRUE(state->http_client->fetch({.url = studio().url("/hello")}, 1024).ok()) << log_text();
    fault({{"path", kLaunchPath}, {"kind", "drop"}, {"at", "headers"}});
    const std::string result = launch();
    testing::write_file(out / "release", "");  // lets a wrongly started game end
    EXPECT_EQ(result, "Cannot reach the Quillmarsh server. Games need an internet connection to start.");
    EXPECT_EQ(launch_requests(), 1u) << log_text();
}

TEST_F(LaunchGame, StartsTheGameWithItsTicketInItsFolderWithoutWaiting) {
    const struct {
        std::string scripted_ticket;  // empty: the stand-in issues one
        const char* why;
    } cases[] = {
        {"", "a ticket of the stand-in server"},
        {std::string(8191, 'k'), "8191 bytes is the longest ticket"},
    };
    for (const auto& c : cases) {
        // The script goes on as soon as release exists, so one left by the first row would let the
        // second game run without waiting, and an old ticket would be read as the new one.
        SetUp();
        if (!c.scripted_ticket.empty()) answer_with(kLaunchPath, 200, R"({"other":1,"ticket":")" + c.scripted_ticket + "\"}");
        // Has to be fatal: without a started game nothing writes the ticket file, and recorded()
        // would wait until the watchdog steps in.
        ASSERT_EQ(launch(), "started") << c.why << "\n" << log_text();
        // The game still waits for its word: the answer came first.
        EXPECT_FALSE(std::filesystem::exists(out / "ticket")) << c.why;
        testing::write_file(out / "release", "");
        const std::string ticket = recorded("ticket");
        if (c.scripted_ticket.empty()) EXPECT_TRUE(ticket.starts_with("qt1.")) << ticket;
        else EXPECT_EQ(ticket, c.scripted_ticket) << c.why;
        EXPECT_EQ(recorded("pwd"), (game_dir / "bin").string()) << "the start file's folder";
    }
}

TEST_F(LaunchGame, RequestCarriesTheSessionMachineAndClientHeaders) {
    auto expected_machine = machine_id(sources.machine_id_files);
    ASSERT_TRUE(expected_machine.ok());
    // The literal pins the id made from the fixture's machine-id file. Without it, a change in
    // machine_id() would alter the expected and the sent value together and go unnoticed.
    EXPECT_EQ(expected_machine.value(), "bdc3108b9ba64460dc7c1ff4ce4b7f61fbc4612f3c641f6bd7d1303236ca33e3");
    // The leading space shows that a token is sent as it stands: the header below has two spaces,
    // one after Bearer and one from the token.
    ASSERT_EQ(launch("moss-harbor", std::string(" tok")), "started") << log_text();
    testing::write_file(out / "release", "");
    auto seen = requests();
    ASSERT_EQ(seen.size(), 1u) << log_text();
    const auto& entry = seen[0];
    EXPECT_EQ(entry.at("method"), "POST");
    EXPECT_EQ(entry.at("path"), kLaunchPath);
    const auto& headers = entry.at("headers");
    EXPECT_EQ(headers.value("authorization", ""), "Bearer  tok") << "the token unchanged\n" << log_text();
    EXPECT_EQ(headers.value("x-qvx-csrf", ""), "1");
    EXPECT_EQ(headers.value("x-qvx-client", ""), "launcher");
    EXPECT_EQ(headers.value("content-type", ""), "application/json");
    EXPECT_EQ(headers.value("user-agent", ""), "Quillmarsh-Launcher/" QM_VERSION);
    EXPECT_EQ(entry.at("body"), R"({"machine":")" + expected_machine.value() + "\"}") << log_text();
    // Waits for the script's last step, so the game has finished writing into the test's folder
    // before the test ends.
    recorded("ticket");
}

TEST_F(LaunchGame, NotOwnedGameOfTheStandIn) {
    install({.game_id = "ember-vale", .title = "Ember Vale", .version = "0.9.1", .executable = "bin/start.sh",
             .install_path = game_dir.string()});
    EXPECT_EQ(launch("ember-vale"), "You don't own this game. Buy it to play it.") << log_text();
}

TEST_F(LaunchGame, StartFileThatCannotBeStartedNamesTheGame) {
    const struct {
        std::string content;
        // Each row has one fault: with 0755 the text has no interpreter line to run it by, and
        // with 0644 the script is sound but lacks the execute bit.
        mode_t mode;
        std::string expected;
        const char* why;
    } cases[] = {
        {"just text\n", 0755, "Could not start Moss Harbor: Exec format error", "not a program"},
        {"#!/bin/sh\n", 0644, "Could not start Moss Harbor: Permission denied", "not executable"},
    };
    for (const auto& c : cases) {
        testing::write_file(game_dir / "bin" / "start.sh", c.content);
        ::chmod((game_dir / "bin" / "start.sh").c_str(), c.mode);
        EXPECT_EQ(launch(), c.expected) << c.why << "\n" << log_text();
    }
}

}  // namespace
}  // namespace qm
