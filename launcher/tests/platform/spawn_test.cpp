#include "platform/spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/watchdog.h"

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

class SpawnTest : public ::testing::Test {
protected:
    // The started program writes the file on its own time; the watchdog ends a test whose
    // program never does.
    std::string wait_for_file(const fs::path& path) {
        while (!fs::exists(path.string() + ".done")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing::Watchdog watchdog_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    testing::TempFolder folder_;
    fs::path dir_ = folder_.path();
};

TEST_F(SpawnTest, RunsWithArgumentsFolderAndAddedVariableWithoutAShell) {
    testing::ScopedEnv env;
    env.set("QM_SPAWN_INHERITED", "kept").set("QUILLMARSH_TICKET", "old");
    fs::path out = dir_ / "out.txt";
    // A descriptor the launcher forgot to mark close-on-exec must still not reach the program.
    int forgotten = open("/dev/null", O_RDONLY);
    ASSERT_GE(forgotten, 3);
    auto started = spawn_detached({
        .program = "sh",
        .arguments = {"-c", "printf '%s|%s|%s|%s|%s' \"$1\" \"$PWD\" \"$QUILLMARSH_TICKET\" \"$QM_SPAWN_INHERITED\" "
                            "\"$(ls /proc/self/fd | wc -l)\" > \"$2\"; touch \"$2.done\"",
                      "sh", "a b;$(rm -rf x)", out.string()},
        .working_dir = dir_,
        .extra_environment = {{"QUILLMARSH_TICKET", "t-123"}},
    });
    close(forgotten);
    ASSERT_TRUE(started.ok()) << started.error().message;
    // ls sees its three standard streams and its own handle on the folder it lists.
    EXPECT_EQ(wait_for_file(out), "a b;$(rm -rf x)|" + dir_.string() + "|t-123|kept|4")
        << "arguments pass untouched, the folder and the replaced variable apply, no descriptor leaks";
}

TEST_F(SpawnTest, LeavesNoChildToReap) {
    fs::path out = dir_ / "out.txt";
    // The program waits for the test's word, so it is surely running while the test looks for
    // children; it gives up once this test process has gone, so a failing test leaves none.
    const std::string wait_for_word =
        "while [ ! -e \"$0.go\" ] && kill -0 " + std::to_string(::getpid()) + " 2>/dev/null; do sleep 0.01; done; ";
    auto started = spawn_detached({.program = "/bin/sh",
                                   .arguments = {"-c", wait_for_word + ": > \"$0\"; touch \"$0.done\"", out.string()},
                                   .working_dir = {},
                                   .extra_environment = {}});
    ASSERT_TRUE(started.ok()) << started.error().message;
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "the program is not our child, and the middle process is reaped";
    std::ofstream(out.string() + ".go") << "";
    wait_for_file(out);
}

TEST_F(SpawnTest, ReportsWhyAProgramCannotStart) {
    fs::path plain = dir_ / "not-executable";
    std::ofstream(plain) << "#!/bin/sh\n";
    const struct {
        SpawnRequest request;
        std::string message;
        std::optional<std::errc> code;  // the system's, which callers branch on; none for the launcher's own refusals
        const char* why;
    } cases[] = {
        {{.program = dir_ / "missing", .arguments = {}, .working_dir = {}, .extra_environment = {}},
         "No such file or directory", std::errc::no_such_file_or_directory, "no such file"},
        {{.program = plain, .arguments = {}, .working_dir = {}, .extra_environment = {}},
         "Permission denied", std::errc::permission_denied, "a file without execute permission"},
        {{.program = "qm-no-such-program-anywhere", .arguments = {}, .working_dir = {}, .extra_environment = {}},
         "No such file or directory", std::errc::no_such_file_or_directory, "a name not found in PATH"},
        {{.program = "/bin/true", .arguments = {}, .working_dir = dir_ / "gone", .extra_environment = {}},
         "No such file or directory", std::errc::no_such_file_or_directory, "a working folder that does not exist"},
        {{.program = "/bin/true", .arguments = {std::string("a\0b", 3)}, .working_dir = {}, .extra_environment = {}},
         "invalid argument", std::nullopt, "an argument with NUL would be cut short"},
        {{.program = "/bin/true", .arguments = {}, .working_dir = {}, .extra_environment = {{"A=B", "c"}}},
         "invalid environment variable", std::nullopt, "a variable name with ="},
    };
    for (const auto& c : cases) {
        auto started = spawn_detached(c.request);
        ASSERT_FALSE(started.ok()) << c.why;
        EXPECT_EQ(started.error().message, c.message) << c.why;
        if (c.code) {
            EXPECT_TRUE(started.error().code == *c.code) << c.why << ": the code is " << started.error().code;
        } else {
            EXPECT_FALSE(started.error().code) << c.why;
        }
    }
}

}  // namespace
}  // namespace qm::platform
