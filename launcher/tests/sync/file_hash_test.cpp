/*
 * Tests reading a file for its SHA-256 digest and looking up facts about files by path. The
 * hashing tests drive hash_file with a SyncControl that can stop it and a ProgressReporter that
 * counts the bytes read; one of them uses the reporter's callbacks to change the file in the
 * middle of the read. The lookup test compares FolderFacts, which is kept from one path to the
 * next, with a fresh file_facts call for each path.
 */
#include "sync/file_hash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_clock.h"

namespace qm::sync {
namespace {

// The process id in the name keeps test processes running side by side apart. The temporary stream
// is closed at the end of its statement, so the content is written before the path is returned.
std::filesystem::path temp_file(const std::string& name, const std::string& content) {
    const auto path = std::filesystem::temp_directory_path() / ("qm-hash-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(HashFile, GivesTheDigestAndCountsEveryByteRead) {
    testing::FakeClock clock;
    testing::RecordingSink sink;
    ProgressReporter reporter("g", sink.sink(), clock.reader());
    const auto path = temp_file("abc", "abc");
    SyncControl control;
    auto hashed = hash_file(path, control, reporter);
    ASSERT_TRUE(std::holds_alternative<HashedFile>(hashed));
    // The published SHA-256 test value for the three bytes "abc", so the digest is checked against
    // the standard and not against our own code.
    EXPECT_EQ(std::get<HashedFile>(hashed).digest, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(std::get<HashedFile>(hashed).changed);
    EXPECT_EQ(reporter.done(), 3u);
    std::filesystem::remove(path);
}

TEST(HashFile, StopsAtARequestBeforeReading) {
    struct Row {
        SyncRequest request;
        SyncError::Kind stop;
        const char* why;
    };
    for (const auto& row : {Row{SyncRequest::Pause, SyncError::Kind::Paused, "pause"},
                            Row{SyncRequest::Cancel, SyncError::Kind::Cancelled, "cancel"}}) {
        testing::RecordingSink sink;
        ProgressReporter reporter("g", sink.sink());
        const auto path = temp_file("stop", "data");
        SyncControl control;
        // Set before the call, so the very first check must see it; a count of 0 bytes below shows
        // that no block was read and reported.
        control.request = row.request;
        auto hashed = hash_file(path, control, reporter);
        ASSERT_TRUE(std::holds_alternative<SyncError>(hashed)) << row.why;
        EXPECT_EQ(std::get<SyncError>(hashed).kind, row.stop) << row.why;
        EXPECT_EQ(reporter.done(), 0u) << row.why;
        std::filesystem::remove(path);
    }
}

// A file that grows while it is read must not be vouched for by the cache.
TEST(HashFile, ReportsAFileThatChangedWhileRead) {
    // Several blocks long, so that progress is reported while there is still data to read.
    const auto path = temp_file("grows", std::string(3 * kReadBlock, 'a'));
    testing::FakeClock clock;
    bool appended = false;
    ProgressReporter reporter(
        "g",
        [&](SyncProgress) {
            // Appends only once: otherwise each event would make the file longer and the reader
            // could chase its end forever.
            if (appended) return;
            appended = true;
            std::ofstream(path, std::ios::binary | std::ios::app) << "more";
        },
        [&clock] {
            clock.advance(std::chrono::seconds(1));  // every block is an event
            return clock.now;
        });
    SyncControl control;
    auto hashed = hash_file(path, control, reporter);
    ASSERT_TRUE(std::holds_alternative<HashedFile>(hashed));
    EXPECT_TRUE(appended);
    EXPECT_TRUE(std::get<HashedFile>(hashed).changed);
    std::filesystem::remove(path);
}

TEST(HashFile, MissingFileGivesTheSystemText) {
    testing::RecordingSink sink;
    ProgressReporter reporter("g", sink.sink());
    SyncControl control;
    // A file that cannot be opened gives an Error with the system's text, a different alternative
    // from the SyncError used for pause and cancel.
    auto hashed = hash_file("/nonexistent/qm-hash", control, reporter);
    ASSERT_TRUE(std::holds_alternative<Error>(hashed));
    EXPECT_EQ(std::get<Error>(hashed).message, "No such file or directory");
}

// Looking files up from their folder's handle must answer exactly as stat by the whole path,
// whatever stands on the way, also while the handle is kept from one file to the next.
TEST(FolderFacts, AnswersAsFileFactsWhateverStandsOnThePath) {
    const auto root = std::filesystem::temp_directory_path() / ("qm-facts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "a" / "sub");
    std::ofstream(root / "a" / "file", std::ios::binary) << "abc";
    std::ofstream(root / "a" / "other", std::ios::binary) << "abcdef";
    std::ofstream(root / "top", std::ios::binary) << "t";
    std::filesystem::create_directory_symlink(root / "a", root / "linked");
    std::filesystem::create_symlink(root / "a" / "file", root / "a" / "to-file");
    std::filesystem::create_symlink(root / "a" / "sub", root / "a" / "to-sub");
    std::filesystem::create_symlink(root / "a" / "gone", root / "a" / "dangling");
    // A plain open of a FIFO for reading waits for a writer, so a lookup that opened each file
    // instead of asking for its status would hang here.
    ASSERT_EQ(::mkfifo((root / "a" / "fifo").c_str(), 0644), 0);
    // A file whose whole path is too long for the system, though its folder's path is not.
    auto deep = root;
    while (deep.native().size() < 3850) deep /= std::string(200, 'd');
    // Each round adds 201 bytes, a slash and 200 letters, so the folder's path ends between 3850
    // and 4050 bytes and stays under Linux's PATH_MAX of 4096. With a slash and the 250-byte name
    // it reaches at least 4101.
    std::filesystem::create_directories(deep);
    const std::string long_name(250, 'f');
    ASSERT_GE(deep.native().size() + 1 + long_name.size(), std::size_t{PATH_MAX});
    const int folder = ::open(deep.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // Created relative to the folder's descriptor, because the whole path is too long to be passed
    // to open.
    const int made = ::openat(folder, long_name.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(made, 0);
    ::close(made);
    ::close(folder);

    const std::string r = root.native();
    // Neighbours in the same folder let a kept handle be reused, and "/top" followed by "/a/file"
    // forces a change of folder and back. The rest are paths that are easy to split wrongly: a
    // trailing slash, an embedded NUL, "/" alone, a relative name, "..", a file used as a folder,
    // and names beyond the limits for a name or a path.
    const std::vector<std::string> paths = {
        r + "/a/file", r + "/a/other", r + "/a/sub", r + "/a/missing", r + "/a/to-file", r + "/a/to-sub",
        r + "/a/dangling", r + "/a/fifo", r + "/linked/file", r + "/a/file/x", r + "/a/missing/x", r + "/top",
        r + "/a/file", r + "/a/" + std::string(300, 'n'), r + "/a/" + std::string(5000, 'n'),
        r + "/a/sub/", r + "/a/" + std::string("nul\0x", 5), "/", "relative-name", r + "/a/../top",
        deep.native() + "/" + long_name};
    FolderFacts folders;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& path : paths) {
            // Asked anew in each pass, so after the append the expected facts are those of the
            // longer file: "a/file" grows from 3 bytes to 7, and an answer remembered from the
            // first pass would not match.
            const FileFacts expected = file_facts(path);
            const FileFacts got = folders.of(path);
            EXPECT_EQ(got.kind, expected.kind) << path.substr(0, 200);
            EXPECT_EQ(got.stamp, expected.stamp) << path.substr(0, 200);
        }
        // A file that changes under a kept handle is seen as it is now.
        std::ofstream(root / "a" / "file", std::ios::binary | std::ios::app) << "more";
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace qm::sync
