// Every command sentence that names a path shows it quoted, escaped and cut: a path from the
// disk or from a server's release may be thousands of bytes long or hold characters that
// would break or reorder the sentence.
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/launch_game.h"
#include "app/commands/local_commands.h"
#include "app/commands/settings_commands.h"
#include "state_fixture.h"
#include "support/path_sentence.h"
#include "support/undeletable_file.h"

namespace qm {
namespace {

using testing::long_path;
using testing::OddPath;
using testing::write_file;

class PathSentences : public testing::StateTest {
protected:
    void install(const std::string& folder, const std::string& executable = "run") {
        state->installed_games.with(
            [&](InstalledGames& g) { g["moss"] = {"moss", "Moss", "1", executable, folder, 1, 2}; });
    }
    // Below the test's folder: a long path, or one with control and format characters.
    std::string odd_path(const char* name, OddPath odd, std::size_t long_bytes) const {
        return (dir / name / (odd == OddPath::Long ? long_path(long_bytes, 'g') : testing::control_name())).string();
    }
    // Uninstalls a folder that holds the marker and a file no delete can remove, at `locked`
    // below it; `made` says whether the launcher noted that it made the folder.
    std::optional<std::string> uninstall_locked(const std::string& folder, bool made, const std::string& locked) {
        write_file(std::filesystem::path(folder) / ".qvx" / "verified.json", "{}");
        if (made) write_file(std::filesystem::path(folder) / ".qvx" / "created-folder", "");
        write_file(std::filesystem::path(folder) / locked, "x");
        install(folder);
        testing::UndeletableFile guard(std::filesystem::path(folder) / locked);
        if (!guard.holds()) return std::nullopt;
        return message(uninstall_game(*state, "moss"));
    }
    template <typename T>
    static std::string message(const Result<T>& result) {
        return result.ok() ? "succeeded" : result.error().message;
    }
};

TEST_F(PathSentences, EveryPathSentenceQuotesEscapesAndCuts) {
    struct Said {
        std::string path;  // as the sentence names it, unescaped
        std::optional<std::string> message;  // none where this machine cannot make the case
    };
    struct Row {
        const char* why;
        std::string words;  // the sentence up to the path
        std::function<Said(OddPath)> run;
    };
    const std::vector<Row> rows = {
        {"uninstalling a folder the launcher did not make", "",
         [&](OddPath odd) {
             const auto folder = odd_path("unmarked", odd, 3600);
             write_file(std::filesystem::path(folder) / "save.dat", "the user's");
             install(folder);
             return Said{folder, message(uninstall_game(*state, "moss"))};
         }},
        {"uninstalling a folder that cannot be looked at", "Could not remove ",
         [&](OddPath odd) {
             // The long one is too long for the file system; the other stands below a file.
             auto folder = odd_path("unreadable", odd, 5000);
             if (odd == OddPath::Control) {
                 write_file(folder, "a file");
                 folder += "/moss";
             }
             install(folder);
             return Said{folder, message(uninstall_game(*state, "moss"))};
         }},
        {"uninstalling a folder the launcher made, with a file that cannot be deleted", "Could not remove ",
         [&](OddPath odd) {
             const auto folder = odd_path("made", odd, 3600);
             return Said{folder, uninstall_locked(folder, true, "x.pak")};
         }},
        {"uninstalling a folder the user had, with metadata that cannot be deleted", "Could not remove ",
         [&](OddPath odd) {
             const auto folder = odd_path("users", odd, 3600);
             return Said{folder, uninstall_locked(folder, false, ".qvx/x.dat")};
         }},
        {"an install folder that cannot be made", "Cannot use ",
         [&](OddPath odd) {
             auto folder = odd_path("settings", odd, 5000);
             if (odd == OddPath::Control) {
                 write_file(folder, "a file");
                 folder += "/games";
             }
             return Said{folder, message(save_settings(*state, Settings{"", folder, true}))};
         }},
        {"a start file that is missing", "",
         [&](OddPath odd) {
             // A release path: the rules admit no controls, but format characters and length.
             const std::string executable =
                 odd == OddPath::Long ? long_path(4000, 'p') : "ctl" + testing::kRightToLeft + "gpj/run";
             install((dir / "games" / "moss").string(), executable);
             return Said{executable, message(launch_game(*state, "moss", std::string("tok")))};
         }},
    };
    for (const auto& row : rows) {
        for (const OddPath odd : {OddPath::Long, OddPath::Control}) {
            SCOPED_TRACE(row.why + std::string(describe(odd)));
            const Said said = row.run(odd);
            if (!said.message) {
                std::cout << "[ SKIPPED ] " << row.why << ": no way here to make a file undeletable\n";
                continue;
            }
            testing::expect_shown_path(*said.message, row.words, said.path, odd);
        }
    }
}

}  // namespace
}  // namespace qm
