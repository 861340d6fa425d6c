// Writes held while their outcome is unknown: which answers end a write (only the server's own
// "no" or a success), that it is held from before its first attempt, that a second attempt
// waits for the one still out, that a forgotten book takes no late answer back, and that a
// held write lasts a day.

#include "data/api/pending_writes.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

std::exception_ptr pendingWritesFailure(FailureKind kind, std::optional<int> status = std::nullopt)
{
    std::optional<HttpResponse> response;
    if (status) {
        response = HttpResponse{};
        response->statusCode = *status;
    }
    return std::make_exception_ptr(RequestFailure(HttpRequest{}, kind, response));
}

// One attempt the test answers when it likes: with a value, or with a failure.
struct PendingWritesGate {
    std::shared_ptr<SharedResult<int>> answer = std::make_shared<SharedResult<int>>();
    int sent = 0;
};

QCoro::Task<int> pendingWritesAwaitGate(std::shared_ptr<SharedResult<int>> answer)
{
    co_return co_await answer->wait();
}

std::function<QCoro::Task<int>(QString)> pendingWritesSender(PendingWritesGate &gate)
{
    return [&gate](QString) {
        ++gate.sent;
        return pendingWritesAwaitGate(gate.answer);
    };
}

} // namespace

TEST(WriteOutcomeTest, OnlyTheServersOwnNoIsARefusal)
{
    struct Case {
        const char *name;
        std::exception_ptr failure;
        WriteOutcome outcome;
    };
    const Case cases[] = {
        {"no failure", nullptr, WriteOutcome::done},
        {"422", pendingWritesFailure(FailureKind::BadResponse, 422), WriteOutcome::refused},
        {"404", pendingWritesFailure(FailureKind::BadResponse, 404), WriteOutcome::refused},
        {"401", pendingWritesFailure(FailureKind::BadResponse, 401), WriteOutcome::refused},
        {"429: not now", pendingWritesFailure(FailureKind::BadResponse, 429),
         WriteOutcome::uncertain},
        {"408", pendingWritesFailure(FailureKind::BadResponse, 408), WriteOutcome::uncertain},
        {"500", pendingWritesFailure(FailureKind::BadResponse, 500), WriteOutcome::uncertain},
        {"503", pendingWritesFailure(FailureKind::BadResponse, 503), WriteOutcome::uncertain},
        {"receive time-out", pendingWritesFailure(FailureKind::ReceiveTimeout),
         WriteOutcome::uncertain},
        {"connection dropped", pendingWritesFailure(FailureKind::ConnectionError),
         WriteOutcome::uncertain},
        {"429 unwrapped",
         std::make_exception_ptr(
             RateLimitException(QStringLiteral("slow"), std::nullopt, nullptr, 429)),
         WriteOutcome::uncertain},
        {"422 unwrapped",
         std::make_exception_ptr(
             ValidationException(QStringLiteral("no"), std::nullopt, nullptr, 422)),
         WriteOutcome::refused},
        {"an answer that cannot be read",
         std::make_exception_ptr(UnreadableAnswerException(QStringLiteral("HTML"))),
         WriteOutcome::uncertain},
        {"a 2xx answer without its record",
         std::make_exception_ptr(AppException(QStringLiteral("Failed to refund order"))),
         WriteOutcome::uncertain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeOutcome(c.failure), c.outcome);
    }
}

TEST(PendingWritesTest, HeldFromBeforeTheAttemptUntilADefiniteAnswer)
{
    FakeClock clock;
    PendingWrites<QString, int> pending(clock);

    struct Case {
        const char *name;
        std::exception_ptr failure; // none: answered 7
        bool keptAfter;
    };
    const Case cases[] = {
        {"answered", nullptr, false},
        {"refused", pendingWritesFailure(FailureKind::BadResponse, 422), false},
        {"timed out", pendingWritesFailure(FailureKind::ReceiveTimeout), true},
        {"rate limited", pendingWritesFailure(FailureKind::BadResponse, 429), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pending.clear();
        PendingWritesGate gate;
        auto attempt = pending.attempt(QStringLiteral("o-1"), QStringLiteral("body"),
                                       pendingWritesSender(gate));
        EXPECT_EQ(pending.find(QStringLiteral("o-1")), QStringLiteral("body"))
            << "held before any answer";
        EXPECT_TRUE(pending.isSending(QStringLiteral("o-1")));
        EXPECT_FALSE(pending.find(QStringLiteral("o-2")));
        if (c.failure)
            gate.answer->setError(c.failure);
        else
            gate.answer->setValue(7);
        std::exception_ptr failure;
        try {
            EXPECT_EQ(await(std::move(attempt)), 7);
        } catch (...) {
            failure = std::current_exception();
        }
        EXPECT_EQ(failure != nullptr, c.failure != nullptr) << "the attempt's failure comes back";
        EXPECT_FALSE(pending.isSending(QStringLiteral("o-1")));
        EXPECT_EQ(pending.find(QStringLiteral("o-1")).has_value(), c.keptAfter);
    }
}

TEST(PendingWritesTest, ASecondAttemptWaitsForTheOneOut)
{
    FakeClock clock;
    PendingWrites<QString, int> pending(clock);
    PendingWritesGate gate;
    auto first =
        pending.attempt(QStringLiteral("o-1"), QStringLiteral("body"), pendingWritesSender(gate));
    auto second =
        pending.attempt(QStringLiteral("o-1"), QStringLiteral("body"), pendingWritesSender(gate));
    gate.answer->setValue(5);
    EXPECT_EQ(await(std::move(second)), 5);
    EXPECT_EQ(await(std::move(first)), 5);
    EXPECT_EQ(gate.sent, 1) << "sent once";
    EXPECT_FALSE(pending.find(QStringLiteral("o-1")));
}

TEST(PendingWritesTest, AForgottenBookTakesNoLateAnswerAndAHeldWriteLastsADay)
{
    FakeClock clock;
    auto pending = std::make_unique<PendingWrites<QString, int>>(clock);
    PendingWritesGate gate;
    auto late =
        pending->attempt(QStringLiteral("o-1"), QStringLiteral("body"), pendingWritesSender(gate));
    pending->clear();
    gate.answer->setError(pendingWritesFailure(FailureKind::ReceiveTimeout));
    EXPECT_THROW(await(std::move(late)), RequestFailure);
    EXPECT_FALSE(pending->find(QStringLiteral("o-1"))) << "not held again after the clear";

    PendingWritesGate orphan;
    auto unowned = pending->attempt(QStringLiteral("o-1"), QStringLiteral("body"),
                                    pendingWritesSender(orphan));
    pending.reset(); // the owner goes; its attempt still takes its answer in
    orphan.answer->setValue(3);
    EXPECT_EQ(await(std::move(unowned)), 3);

    PendingWrites<QString, int> kept(clock);
    PendingWritesGate timedOut;
    timedOut.answer->setError(pendingWritesFailure(FailureKind::ReceiveTimeout));
    EXPECT_THROW(await(kept.attempt(QStringLiteral("o-1"), QStringLiteral("body"),
                                    pendingWritesSender(timedOut))),
                 RequestFailure);
    clock.advance(23h);
    EXPECT_TRUE(kept.find(QStringLiteral("o-1")));
    clock.advance(1h);
    EXPECT_FALSE(kept.find(QStringLiteral("o-1"))) << "the server keeps its keys a day";
}
