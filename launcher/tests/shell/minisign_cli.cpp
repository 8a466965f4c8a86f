/*
 * Runs the minisign program as a child process to make key pairs and signatures, and encodes
 * Base64 for tests that rebuild a signature line. Both signing helpers go through run_minisign,
 * which waits for the program to end, so the files it writes are complete when they are read.
 */
#include "minisign_cli.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "support/temp_folder.h"

// POSIX leaves this declaration to the program. It is passed on so that the child gets the test's
// environment.
extern char** environ;

namespace qm::shell::testing {

namespace {

Result<void> run_minisign(std::vector<std::string> args) {
    args.insert(args.begin(), QM_MINISIGN);
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must not change from here until the
    // program is started. posix_spawn needs the closing null pointer to find the end of the list.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input a prompt cannot hang the test. Standard error is left alone, so
    // minisign's own complaints still show in the test output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return make_error("cannot start minisign");
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An end by a signal counts as a failure too. args[1] is the caller's first argument, such as
    // "-G" or "-S", because the program path was put in front.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return make_error("minisign failed: " + args[1]);
    return {};
}

}  // namespace

Result<KeyPair> make_key_pair(const std::filesystem::path& folder, std::string_view name) {
    KeyPair keys{folder / (std::string(name) + ".pub"), folder / (std::string(name) + ".key")};
    QM_TRY_VOID(run_minisign({"-G", "-W", "-p", keys.public_key.string(), "-s", keys.secret_key.string()}));
    return keys;
}

Result<std::string> sign_file(const KeyPair& keys, const std::filesystem::path& file, SignatureKind kind,
                              std::string_view trusted_comment) {
    const auto signature = file.string() + ".minisig";
    std::vector<std::string> args = {"-S", "-s", keys.secret_key.string(), "-m", file.string(), "-x", signature,
                                     "-t", std::string(trusted_comment)};
    // Goes right after "-S", so that no option is parted from its value.
    if (kind == SignatureKind::Legacy) args.insert(args.begin() + 1, "-l");
    QM_TRY_VOID(run_minisign(std::move(args)));
    return qm::testing::read_file(signature);
}

// Takes three bytes at a time as 24 bits and writes four 6-bit digits, with = for each missing
// byte: "Man" gives "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==".
std::string encode_base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast comes first because char may be signed: a byte above 127 would otherwise spread
        // ones over the upper bits of the group.
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return text;
}

}  // namespace qm::shell::testing
