#include "sync/file_hash.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "fake_clock.h"

namespace qm::sync {
namespace {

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
    const auto path = temp_file("grows", std::string(3 * kReadBlock, 'a'));
    testing::FakeClock clock;
    bool appended = false;
    ProgressReporter reporter(
        "g",
        [&](SyncProgress) {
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
    auto hashed = hash_file("/nonexistent/qm-hash", control, reporter);
    ASSERT_TRUE(std::holds_alternative<Error>(hashed));
    EXPECT_EQ(std::get<Error>(hashed).message, "No such file or directory");
}

}  // namespace
}  // namespace qm::sync
