// An errno and an HTTP error kind may hold the same number; each is read only in its own domain.
#include <gtest/gtest.h>

#include <cerrno>

#include "core/http/http_error.h"
#include "platform/os_error.h"

namespace qm::http {
namespace {

// Takes errors from three sources (an errno, an HTTP error kind, a bare message) and puts both
// access_denied() and kind_of() to each, because the number alone cannot tell the sources apart:
// EACCES and ErrorKind::Other are both 13, yet only the first is a denied access.
TEST(ErrorDomain, OsAndHttpFailuresAreNeverReadAsEachOther) {
    const struct {
        Error error;
        bool access_denied;
        ErrorKind kind;
        const char* why;
    } rows[] = {
        {os_error(EPERM), true, ErrorKind::Other, "EPERM is 1, the number of InvalidRequest"},
        {os_error(EACCES), true, ErrorKind::Other, "EACCES is 13, the number of Other"},
        {os_error(ENOENT), false, ErrorKind::Other, "ENOENT is 2, the number of RefusedScheme"},
        {make_error(ErrorKind::InvalidRequest, "bad header"), false, ErrorKind::InvalidRequest,
         "a refused request is no refused file access"},
        {make_error(ErrorKind::Other, "curl failed"), false, ErrorKind::Other, "Other is 13, the number of EACCES"},
        {make_error("no code"), false, ErrorKind::Other, "a failure without a code belongs to no domain"},
    };
    // An errno has no HTTP kind, so EPERM, which is 1, must come back as Other and not as
    // InvalidRequest.
    for (const auto& row : rows) {
        EXPECT_EQ(access_denied(row.error), row.access_denied) << row.why;
        EXPECT_EQ(kind_of(row.error), row.kind) << row.why;
    }
}

}  // namespace
}  // namespace qm::http
