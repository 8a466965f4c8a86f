// Every sync sentence that names a path shows it quoted, escaped and cut: a path from the
// server or the disk may be thousands of bytes long or hold characters that would break or
// reorder the sentence.
#include <functional>
#include <iostream>
#include <memory>

#include <gtest/gtest.h>

#include "support/path_sentence.h"
#include "support/undeletable_file.h"
#include "support/watchdog.h"
#include "sync_harness.h"

namespace qm::sync::testing {
namespace {

using namespace std::chrono_literals;
using qm::testing::kRightToLeft;
using qm::testing::long_path;
using qm::testing::OddPath;
using qm::testing::UndeletableFile;
using qm::testing::Watchdog;

struct Arranged {
    std::string path;  // as the sentence names it, unescaped
    std::shared_ptr<UndeletableFile> guard;
};

class PathSentences : public SyncTest {
protected:
    // A fresh install folder for each case; the long one lies deep below the test's root.
    std::filesystem::path use_install_dir(const std::string& name, OddPath odd, std::size_t long_bytes = 3600) {
        auto dir = root / name / (odd == OddPath::Long ? long_path(long_bytes, 'g') : qm::testing::control_name());
        install_dir = dir;
        app->settings.with([&](Settings& s) { s.install_dir = dir.string(); });
        return dir;
    }
    void use_short_install_dir(const std::string& name) {
        install_dir = root / name;
        app->settings.with([&](Settings& s) { s.install_dir = install_dir.string(); });
    }

    // A release path that the rules accept, which admit no controls: the long one fills the
    // room the file system leaves.
    std::string release_path(OddPath odd) {
        if (odd == OddPath::Control) return "ctl" + kRightToLeft + "gpj\xE2\x81\xA6/a.bin";
        return long_path(4000 - game_dir("quill-test").string().size(), 'p');
    }

    void publish_one(const std::string& path, const std::string& text) {
        publish({{"gameId", "quill-test"},
                 {"version", "1.0"},
                 {"executable", path},
                 {"files", json::array({{{"path", path}, {"text", text}}})}});
    }
};

TEST_F(PathSentences, EveryPathSentenceQuotesEscapesAndCuts) {
    struct Row {
        const char* why;
        std::string words;  // the sentence up to the path
        std::function<Arranged(OddPath)> arrange;
    };
    const std::vector<Row> rows = {
        {"a file the server fails four times", "Could not download ",
         [&](OddPath odd) {
             use_short_install_dir("download");
             const auto path = release_path(odd);
             publish_one(path, "payload");
             fault({{"path", "/files/quill-test/*"}, {"kind", "status"}, {"status", 503}, {"times", 4}});
             return Arranged{path, nullptr};
         }},
        {"a game file the system refuses to replace", "Could not replace ",
         [&](OddPath odd) {
             use_short_install_dir("replace");
             const auto path = release_path(odd);
             write_all(game_dir("quill-test") / path, "old");
             auto guard = std::make_shared<UndeletableFile>(game_dir("quill-test") / path);
             publish_one(path, "payload");
             return Arranged{path, guard};
         }},
        {"a folder with files where the game file goes", "Cannot write ",
         [&](OddPath odd) {
             use_install_dir("write", odd);
             write_all(game_dir("quill-test") / "f.bin" / "keep", "the user's");
             publish_one("f.bin", "payload");
             return Arranged{(game_dir("quill-test") / "f.bin").string(), nullptr};
         }},
        {"a folder with files where the staged file goes", "Cannot write ",
         [&](OddPath odd) {
             use_install_dir("staged", odd);
             write_all(staging("quill-test") / sha256_hex("payload") / "keep", "in the way");
             publish_one("f.bin", "payload");
             return Arranged{(staging("quill-test") / sha256_hex("payload")).string(), nullptr};
         }},
        {"a file where the game file's folder goes", "Cannot create ",
         [&](OddPath odd) {
             use_install_dir("parent", odd);
             write_all(game_dir("quill-test") / "sub", "the user's");
             publish_one("sub/f.bin", "payload");
             return Arranged{(game_dir("quill-test") / "sub").string(), nullptr};
         }},
        {"a game folder that cannot be made", "Cannot create ",
         [&](OddPath odd) {
             const auto dir = use_install_dir("game", odd, 5000);
             // The long one is too long for the file system; the other stands below a file.
             if (odd == OddPath::Control) write_all(dir, "a file");
             publish_one("f.bin", "payload");
             return Arranged{game_dir("quill-test").string(), nullptr};
         }},
    };
    for (const auto& row : rows) {
        for (const OddPath odd : {OddPath::Long, OddPath::Control}) {
            const std::string why = row.why + std::string(describe(odd));
            SCOPED_TRACE(why);
            Watchdog watchdog(why);
            ASSERT_TRUE(studio->reset().ok());
            const Arranged arranged = row.arrange(odd);
            if (arranged.guard && !arranged.guard->holds()) {
                std::cout << "[ SKIPPED ] " << why << ": no way here to make a file undeletable\n";
                continue;
            }
            events.clear();
            const auto last = sync("quill-test");
            if (arranged.guard) arranged.guard->release();
            ASSERT_EQ(last["phase"], "error") << log_text();
            qm::testing::expect_shown_path(last["message"], row.words, arranged.path, odd);
        }
    }
}

}  // namespace
}  // namespace qm::sync::testing
