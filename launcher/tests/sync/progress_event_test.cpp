/*
 * Checks the JSON text made from a sync progress event, and the words used in it for phases and
 * outcomes. Whole payloads are compared as strings, so a key that is missing, renamed or moved
 * fails a test just as a wrong value does. The events are built by hand in each test, and no sync
 * runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "sync/sync_progress.h"

namespace qm::sync {
namespace {

TEST(ProgressEvent, PayloadHasEveryKeyInOrderWithNulls) {
    // The three empty braces are message, code and outcome; each must still appear in the payload,
    // as null. The quotes in the file name must come out escaped.
    const SyncProgress running{"moss", Phase::Downloading, 40, 100, 1234, "data/a \"b\".pak", {}, {}, {}};
    EXPECT_EQ(event_payload(running),
              R"({"gameId":"moss","phase":"downloading","doneBytes":40,"totalBytes":100,"speedBps":1234,)"
              R"("file":"data/a \"b\".pak","message":null,"code":null,"outcome":null})");
}

TEST(ProgressEvent, FinalEventsCarryTheirMessageCodeAndOutcome) {
    // The fields are filled by position, so a new member in the middle of SyncProgress shifts
    // these rows. An empty file stays "" while an unset message is null. The outcome's byte count
    // is the largest 64-bit value, which must be written in full, neither negative nor rounded.
    // The row with the byte 0xFF expects the three UTF-8 bytes of U+FFFD, and uses ordinary
    // literals because raw ones would not read the hex escapes.
    const struct {
        SyncProgress event;
        std::string payload;
        const char* why;
    } cases[] = {
        {{"moss", Phase::Done, 100, 100, 0, "", "Moss is installed. Ready to play.", {},
          SyncOutcome{OutcomeKind::Installed, "1.2", 3, 18446744073709551615u}},
         R"({"gameId":"moss","phase":"done","doneBytes":100,"totalBytes":100,"speedBps":0,"file":"",)"
         R"("message":"Moss is installed. Ready to play.","code":null,)"
         R"("outcome":{"kind":"installed","version":"1.2","changed":3,"bytes":18446744073709551615}})",
         "a done event ends with the outcome object, keys in order"},
        {{"moss", Phase::Error, 5, 9, 0, "a", "You don't own this game yet. Buy it to download it.",
          ProgressCode::NotOwned, {}},
         R"({"gameId":"moss","phase":"error","doneBytes":5,"totalBytes":9,"speedBps":0,"file":"a",)"
         R"("message":"You don't own this game yet. Buy it to download it.","code":"not_owned","outcome":null})",
         "the not-owned code"},
        {{"moss", Phase::Error, 0, 0, 0, "", "Your session has ended. Sign in again to download.",
          ProgressCode::SignedOut, {}},
         R"({"gameId":"moss","phase":"error","doneBytes":0,"totalBytes":0,"speedBps":0,"file":"",)"
         R"("message":"Your session has ended. Sign in again to download.","code":"signed_out","outcome":null})",
         "the signed-out code"},
        {{"moss", Phase::Error, 0, 0, 0, "", "Cannot read /g/\xFF: Permission denied", {}, {}},
         "{\"gameId\":\"moss\",\"phase\":\"error\",\"doneBytes\":0,\"totalBytes\":0,\"speedBps\":0,\"file\":\"\","
         "\"message\":\"Cannot read /g/\xEF\xBF\xBD: Permission denied\",\"code\":null,\"outcome\":null}",
         "bytes that are not UTF-8 become U+FFFD instead of failing the event"},
        {cancelled_without_sync("Not A Valid Id"),
         R"({"gameId":"Not A Valid Id","phase":"cancelled","doneBytes":0,"totalBytes":0,"speedBps":0,"file":"",)"
         R"("message":null,"code":null,"outcome":null})",
         "a cancel with no running sync: the id as sent, zeros, no file"},
    };
    for (const auto& c : cases) EXPECT_EQ(event_payload(c.event), c.payload) << c.why;
}

TEST(ProgressEvent, PhaseAndOutcomeNamesAreThePagesWords) {
    // Preparing, installing and paused are checked only here; the other phases also stand in the
    // payloads above.
    const struct {
        Phase phase;
        const char* text;
    } phases[] = {
        {Phase::Preparing, "preparing"}, {Phase::Downloading, "downloading"}, {Phase::Installing, "installing"},
        {Phase::Done, "done"},           {Phase::Paused, "paused"},           {Phase::Cancelled, "cancelled"},
        {Phase::Error, "error"},
    };
    for (const auto& p : phases) EXPECT_EQ(phase_text(p.phase), p.text);
    // "installed" is missing here because the payload of the done event above already checks it.
    EXPECT_EQ(outcome_kind_text(OutcomeKind::Updated), "updated");
    EXPECT_EQ(outcome_kind_text(OutcomeKind::Verified), "verified");
    EXPECT_EQ(outcome_kind_text(OutcomeKind::Repaired), "repaired");
}

}  // namespace
}  // namespace qm::sync
