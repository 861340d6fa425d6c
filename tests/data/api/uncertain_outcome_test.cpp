// Which failed writes may still have happened: the one rule every retrying caller asks.

#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelvra;

namespace {

RequestFailure uncertainOutcomeFailure(FailureKind kind, std::optional<int> status = std::nullopt)
{
    std::optional<HttpResponse> response;
    if (status) {
        response = HttpResponse{};
        response->statusCode = *status;
    }
    return RequestFailure(HttpRequest{}, kind, response);
}

} // namespace

TEST(UncertainOutcomeTest, TimeOutsNoAnswer408And5xxAreUncertain)
{
    struct Case {
        const char *name;
        RequestFailure failure;
        bool uncertain;
    };
    const Case cases[] = {
        {"connect time-out", uncertainOutcomeFailure(FailureKind::ConnectionTimeout), true},
        {"send time-out", uncertainOutcomeFailure(FailureKind::SendTimeout), true},
        {"receive time-out", uncertainOutcomeFailure(FailureKind::ReceiveTimeout), true},
        {"connection dropped", uncertainOutcomeFailure(FailureKind::ConnectionError), true},
        {"408", uncertainOutcomeFailure(FailureKind::BadResponse, 408), true},
        {"500", uncertainOutcomeFailure(FailureKind::BadResponse, 500), true},
        {"504", uncertainOutcomeFailure(FailureKind::BadResponse, 504), true},
        {"422", uncertainOutcomeFailure(FailureKind::BadResponse, 422), false},
        {"409", uncertainOutcomeFailure(FailureKind::BadResponse, 409), false},
        {"cancelled by the caller", uncertainOutcomeFailure(FailureKind::Cancelled), false},
        {"bad certificate", uncertainOutcomeFailure(FailureKind::BadCertificate), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isUncertainOutcome(c.failure), c.uncertain);
        EXPECT_EQ(isUncertainOutcome(std::make_exception_ptr(c.failure)), c.uncertain);
    }
}

TEST(UncertainOutcomeTest, ReadsTheErrorFamilyToo)
{
    EXPECT_TRUE(isUncertainOutcome(std::make_exception_ptr(TimeoutException(QStringLiteral("t")))));
    EXPECT_TRUE(isUncertainOutcome(
        std::make_exception_ptr(ServerException(QStringLiteral("s"), std::nullopt, nullptr, 503))));
    EXPECT_FALSE(isUncertainOutcome(std::make_exception_ptr(
        ValidationException(QStringLiteral("v"), std::nullopt, nullptr, 422))));
    EXPECT_FALSE(isUncertainOutcome(std::make_exception_ptr(AppException(QStringLiteral("a")))));
    EXPECT_FALSE(isUncertainOutcome(std::exception_ptr()));
    EXPECT_NE(newIdempotencyKey(), newIdempotencyKey());
    EXPECT_EQ(newIdempotencyKey().size(), 36);
}

TEST(UncertainOutcomeTest, AWriteKeepsItsKeyAfterAnUncertainOutcomeOrA429Only)
{
    const struct {
        const char *name;
        std::exception_ptr failure;
        bool keeps;
    } cases[] = {
        {"429", std::make_exception_ptr(uncertainOutcomeFailure(FailureKind::BadResponse, 429)),
         true},
        {"429 mapped",
         std::make_exception_ptr(RateLimitException(QStringLiteral("r"), std::nullopt, nullptr)),
         true},
        {"503", std::make_exception_ptr(uncertainOutcomeFailure(FailureKind::BadResponse, 503)),
         true},
        {"dropped", std::make_exception_ptr(uncertainOutcomeFailure(FailureKind::ConnectionError)),
         true},
        {"unreadable", std::make_exception_ptr(UnreadableAnswerException(QStringLiteral("html"))),
         true},
        {"422", std::make_exception_ptr(uncertainOutcomeFailure(FailureKind::BadResponse, 422)),
         false},
        {"422 mapped",
         std::make_exception_ptr(
             ValidationException(QStringLiteral("v"), std::nullopt, nullptr, 422)),
         false},
        {"none", std::exception_ptr(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keepsWriteKey(c.failure), c.keeps);
    }
    EXPECT_TRUE(keepsWriteKey(uncertainOutcomeFailure(FailureKind::BadResponse, 429)));
    EXPECT_FALSE(keepsWriteKey(uncertainOutcomeFailure(FailureKind::BadResponse, 409)));
}
