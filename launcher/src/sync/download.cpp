/*
 * Fetches the plan's files one after another into staging. fetch_each passes over entries that are
 * already handled or staged and runs a Downloader for each of the others. Its attempts append to a
 * part file, hash the pieces as they arrive, and hand a file whose checksum matches to the
 * flusher. The hasher and the flusher serve all downloads of the run, and the phase succeeds only
 * after the flusher has finished. In the reporter, skipped and resumed bytes are set as uncounted,
 * while received ones are added as progress.
 */
#include "sync/download.h"

#include <string>
#include <variant>
#include <vector>

#include "base/ascii_case.h"
#include "platform/disk_flush.h"
#include "platform/file_names.h"
#include "platform/file_status.h"
#include "platform/open_file.h"
#include "platform/path_text.h"
#include "platform/unique_fd.h"
#include "sync/byte_count.h"
#include "sync/control_check.h"
#include "sync/file_address.h"
#include "sync/file_hash.h"
#include "sync/folded_text.h"
#include "sync/folder_names.h"
#include "sync/metadata_paths.h"
#include "sync/piece_hasher.h"
#include "sync/staging_flusher.h"
#include "sync/server_answers.h"
#include "core/http/status_text.h"

namespace qm::sync {

namespace {

// Why one attempt failed; another attempt may follow.
struct Failure {
    std::string text;
};
using Digest = std::string;
// A Digest says that the full length is there, not that the data is right; run compares it with
// the manifest. A Failure leads to the next attempt while one is left, and a SyncError ends the
// download at once.
struct Attempt {
    std::variant<Digest, Failure, SyncError> result;
};

Failure disk_error(const std::string& text) { return {"disk error: " + text}; }

// Large downloads hash on a second thread and start their write-back early.
constexpr std::uint64_t kLargeDownload = 4 * 1024 * 1024;
constexpr std::uint64_t kWriteBackStep = 8 * 1024 * 1024;

// What every download of one run shares.
struct Pipeline {
    PieceHasher hasher;
    StagingFlusher flusher;
};

class Downloader {
public:
    Downloader(const SyncRun& run, Pipeline& pipeline, const ManifestFile& entry, std::filesystem::path staged,
               std::string address, bool part_may_exist)
        : run_(run),
          pipeline_(pipeline),
          entry_(entry),
          staged_(std::move(staged)),
          part_(part_path(staged_)),
          address_(std::move(address)),
          part_may_exist_(part_may_exist) {}

    std::optional<SyncError> run() {
        // Each attempt counts again from this value, since one that broke off has already added
        // its pieces.
        const std::uint64_t start_done = run_.reporter.done();
        std::string last_failure = "no attempt was made";
        for (int attempt = 1; attempt <= kDownloadAttempts; ++attempt) {
            if (auto stop = requested_stop(run_.control)) return stop;
            if (attempt > 1) {
                // Waits 1, 2 and 3 seconds before attempts 2, 3 and 4. The request is looked at
                // again afterwards, because the wait may have ended on a pause or cancel.
                run_.env.sleep(std::chrono::seconds(attempt - 1), stop_check(run_.control));
                if (auto stop = requested_stop(run_.control)) return stop;
            }
            run_.reporter.set_done_uncounted(start_done);
            Attempt result = one_attempt();
            if (auto* stop = std::get_if<SyncError>(&result.result)) return *stop;
            if (auto* failure = std::get_if<Failure>(&result.result)) {
                last_failure = std::move(failure->text);
                continue;
            }
            const auto& digest = std::get<Digest>(result.result);
            // The manifest may write its hex digits in either case. On a mismatch the part file
            // has to go: the next attempt would find it at full length, hash the same bytes and
            // fail again without asking the server.
            if (!equals_ignoring_ascii_case(digest, entry_.sha256)) {
                (void)remove_file(part_);
                last_failure = "the downloaded data did not match its checksum";
                continue;
            }
            pipeline_.flusher.submit(staged_, entry_.size);
            return std::nullopt;
        }
        return SyncError::failed("Could not download " + shown_path(entry_.path) + ": " + last_failure);
    }

private:
    Attempt one_attempt() {
        const std::uint64_t size = entry_.size;
        std::uint64_t resume_from = 0;
        if (const auto part = part_may_exist_ ? file_status(part_) : std::nullopt) {
            // A part no longer than the entry is continued, a longer one cannot be its beginning
            // and is removed. For an entry of 1000 bytes, a part of 400 leads to "bytes=400-", one
            // of 1000 needs no request, and one of 1200 means starting from zero.
            if (part->size <= size) {
                resume_from = part->size;
            } else if (auto removed = remove_file(part_); !removed.ok()) {
                return {disk_error(removed.error().message)};
            }
        }

        Sha256 sha;
        if (resume_from > 0) {
            // The digest must cover the file from its first byte, so the kept bytes go into the
            // hash before the received ones follow in the same state.
            if (auto reread = rehash_part(sha)) return *reread;
            run_.reporter.set_done_uncounted(add_saturating(run_.reporter.done(), resume_from));
            if (resume_from == size) return {Digest(sha.hex_digest())};
        }

        http::Request request{.url = address_, .stop = stop_check(run_.control)};
        if (resume_from > 0) request.headers.push_back({"Range", "bytes=" + std::to_string(resume_from) + "-"});
        auto sent = run_.app.http_client->send(with_token(std::move(request), run_.job.token));
        // Looked at before the error of the send: a stop request can itself make the send fail,
        // and that has to end as paused or cancelled, not as a network error.
        if (auto stop = requested_stop(run_.control)) return {*stop};
        if (!sent.ok()) return {Failure{"network error: " + sent.error().message}};
        http::Response& answer = *sent;

        const int status = answer.status();
        // Signed out and forbidden end the sync without another attempt, which would carry the
        // same token.
        if (status == 401) return {SyncError::signed_out()};
        if (status == 403) return {classify_forbidden(answer)};
        // A 200 to a range request means the server sends the whole file. The resumed bytes come
        // off the count again, and with resume_from at 0 the hash and the part file start empty.
        // The comparison keeps the unsigned subtraction from wrapping.
        if (status == 200 && resume_from > 0) {
            run_.reporter.set_done_uncounted(run_.reporter.done() >= resume_from ? run_.reporter.done() - resume_from : 0);
            resume_from = 0;
            sha = Sha256();
        } else if (status == 416) {
            (void)remove_file(part_);
            // With the part file gone, the next attempt asks for the whole file.
            return {Failure{"the server rejected the resume request"}};
        } else if (status < 200 || status > 299) {
            return {Failure{"the server answered " + status_text(status)}};
        }

        // From here the part file may exist, so a later attempt has to look for it and can resume.
        part_may_exist_ = true;
        auto opened = open_for_writing(part_, resume_from > 0 ? Written::AfterThem : Written::FromEmpty);
        if (!opened.ok()) return {disk_error(opened.error().message)};
        const UniqueFd part = std::move(opened).value();

        PieceHasher& hasher = pipeline_.hasher;
        // The choice depends on the bytes still to come, not on the file's size: a 100 MiB file
        // with 98 MiB already there leaves 2 MiB, which is below the limit.
        hasher.begin(std::move(sha), size - resume_from >= kLargeDownload);
        std::uint64_t received = resume_from;
        std::uint64_t written_back = resume_from;
        while (true) {
            std::string piece = hasher.spare();
            auto read = answer.read_some(piece);
            // An empty piece without an error is the end of the body.
            if (read.ok() && piece.empty()) break;
            // Checked once the wait for a piece is over and before it is written: a piece
            // that came after a pause or cancel is not kept, and a request ends the wait.
            if (auto stop = requested_stop(run_.control)) {
                (void)flush_file(part);  // what arrived before stays for the next sync
                return {*stop};
            }
            if (!read.ok()) {
                (void)flush_file(part);
                return {Failure{"connection lost: " + read.error().message}};
            }
            received = add_saturating(received, piece.size());
            // Checked before the write, so the part file does not grow past the entry's size. The
            // saturating sum above cannot wrap round to a small number that would pass.
            if (received > size) {
                (void)remove_file(part_);
                return {Failure{"the server sent more data than expected"}};
            }
            if (auto written = write_all(part.get(), piece); !written.ok()) return {disk_error(written.error().message)};
            // The disk starts on what arrived while the rest comes in, so the flush before
            // the file gets its staged name has little left to do.
            if (received - written_back >= kWriteBackStep) {
                // Covers what came since the last start: from zero with pieces of 3 MiB, the first
                // call comes at 9 MiB and covers all nine.
                start_writing_back(part, written_back, received - written_back);
                written_back = received;
            }
            run_.reporter.add_progress(piece.size(), Phase::Downloading);
            // The piece is moved away here, so its write and its size have to be dealt with first.
            hasher.add(std::move(piece));
        }
        // The part file stays, so the next attempt goes on from what arrived.
        if (received < size) return {Failure{"the connection closed early"}};
        return {Digest(hasher.hex_digest())};
    }

    // Returns nothing once the whole part file is in the hash; an Attempt is a failure or a stop
    // that one_attempt passes on.
    std::optional<Attempt> rehash_part(Sha256& sha) {
        const auto opened = open_for_reading(part_);
        if (!opened.ok()) return Attempt{disk_error(opened.error().message)};
        const UniqueFd& part = *opened;
        std::vector<char> buffer(kReadBlock, 0);
        while (true) {
            if (auto stop = requested_stop(run_.control)) return Attempt{*stop};
            const auto got = read_some(part.get(), buffer.data(), buffer.size());
            if (!got.ok()) return Attempt{disk_error(got.error().message)};
            if (*got == 0) return std::nullopt;
            sha.update(buffer.data(), *got);
        }
    }

    const SyncRun& run_;
    Pipeline& pipeline_;
    const ManifestFile entry_;
    std::filesystem::path staged_;
    std::filesystem::path part_;
    std::string address_;
    bool part_may_exist_;  // false only while staging is known to hold no part file of it
};

// Every entry of the fetch list into staging; finished files may still await their names.
std::optional<SyncError> fetch_each(const SyncRun& run, const SyncPlan& plan, Pipeline& pipeline) {
    const FolderNames left(plan.staging);  // what an earlier sync left
    // The checksums taken care of, as places in the fetch list: no copy of each checksum.
    const auto checksum_at = [&plan](std::size_t at) {
        return std::string_view(plan.file(plan.fetch_list[at]).sha256);
    };
    FoldedIndex handled(plan.fetch_list.size(), checksum_at);
    for (std::size_t at = 0; at < plan.fetch_list.size(); ++at) {
        const ManifestFile entry = plan.file(plan.fetch_list[at]);
        if (auto stop = requested_stop(run.control)) return stop;
        // Another place than this one means that an earlier entry has the same checksum. The disk
        // could not tell, as that file may still be waiting in the flusher for its name.
        if (handled.insert(at) != at) {
            run.reporter.set_done_uncounted(add_saturating(run.reporter.done(), entry.size));
            continue;
        }
        run.reporter.set_file(std::string(entry.path));
        const auto staged = staged_path(plan.staging, ascii_lower(entry.sha256));
        if (left.may_hold(staged)) {
            const FileFacts facts = file_facts(staged);
            // Kind and size are enough here, without hashing: a download is submitted under this
            // name only after its checksum matched.
            if (facts.kind == FileKind::Regular && facts.stamp.size == entry.size) {
                run.reporter.set_done_uncounted(add_saturating(run.reporter.done(), entry.size));
                continue;
            }
        }
        auto address = file_address(plan.server, run.job.game_id, plan.manifest.version, entry.path);
        if (!address) return SyncError::failed("The server address is not valid");
        Downloader download(run, pipeline, entry, staged, std::move(*address), left.may_hold(part_path(staged)));
        if (auto ended = download.run()) return ended;
    }
    return std::nullopt;
}

}  // namespace

std::optional<SyncError> download_all(const SyncRun& run, const SyncPlan& plan) {
    run.reporter.begin_phase(Phase::Downloading, plan.download_total);
    Pipeline pipeline{PieceHasher(), StagingFlusher(plan.staging)};
    if (auto ended = fetch_each(run, plan, pipeline)) {
        // Finished files get their staged names however the phase ends, so that the next
        // sync takes them as they are; a cancelled sync's staging goes anyway.
        if (ended->kind != SyncError::Kind::Cancelled) (void)pipeline.flusher.finish();
        return ended;
    }
    // The last files may get their names only now, so a failure here fails the phase.
    if (auto failed = pipeline.flusher.finish()) return SyncError::failed(*failed);
    return std::nullopt;
}

}  // namespace qm::sync
