#include "data/repositories/session_repository.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/session_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/sync_queue_constants.h"
#include "foundation/utils/format/formatting.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kSessionCurrentRoute = QStringLiteral("/api/v1/pos/sessions/current");
const QString kSessionOpenRoute = QStringLiteral("/api/v1/pos/sessions/open");
const QString kSessionCloseRoute = QStringLiteral("/api/v1/pos/sessions/:id/close");
const QString kSessionMovementRoute = QStringLiteral("/api/v1/pos/sessions/:id/cash-movement");
const QString kSessionForceCloseRoute = QStringLiteral("/api/v1/pos/sessions/:id/force-close");
const QString kSessionListRoute = QStringLiteral("/api/v1/pos/sessions");

std::vector<std::string> sessionRepoTestKeys(const Json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

Json sessionRepoTestSession(const char *id, double expectedCash = 100)
{
    return Json{{"id", id},
                {"opening_balance", "100.00"},
                {"status", "open"},
                {"expected_cash", expectedCash}};
}

// A closing counted at `cash`, closing balance and counted cash alike.
SessionClosing sessionRepoTestClosing(QString id, double cash,
                                      std::optional<QDateTime> closedAt = std::nullopt,
                                      std::optional<QString> notes = std::nullopt)
{
    SessionClosing closing;
    closing.sessionId = std::move(id);
    closing.closingBalance = Money::fromReal(cash);
    closing.countedCash = Money::fromReal(cash);
    closing.closedAt = std::move(closedAt);
    closing.notes = std::move(notes);
    return closing;
}

class SessionRepositoryTest : public ::testing::Test {
protected:
    SessionRepositoryTest()
    {
        backend.setClock(clock);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        auto client = std::make_shared<ApiClient>(connection);
        repository = std::make_shared<SessionRepository>(
            std::make_shared<SessionApi>(client), database, [this] { return online; }, clock);
    }

    std::vector<SyncQueueData> queued(const QString &type)
    {
        return await(database->syncQueueDao().getPendingByType(type));
    }
    std::optional<QString> localCopy()
    {
        return await(database->cacheDao().get(cache_keys::currentSession));
    }
    template<typename T> static QString failureText(QCoro::Task<T> task)
    {
        try {
            await(std::move(task));
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        ADD_FAILURE() << "the call succeeded";
        return {};
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(AppDatabase::defaultPath());
    bool online = true;
    std::shared_ptr<SessionRepository> repository;
};

} // namespace

TEST_F(SessionRepositoryTest, MemoryCopyIsTrustedForUnderSixtySeconds)
{
    backend.on("GET", kSessionCurrentRoute,
               FakeResponse::json(200, Json{{"data", sessionRepoTestSession("S1")}}));
    EXPECT_EQ(await(repository->getCurrentSession())->id(), QStringLiteral("S1"));
    clock.advance(59s);
    // The memory copy answers every read, not just the first.
    EXPECT_EQ(await(repository->getCurrentSession())->id(), QStringLiteral("S1"));
    EXPECT_EQ(await(repository->getCurrentSession())->id(), QStringLiteral("S1"));
    EXPECT_EQ(backend.count("GET", kSessionCurrentRoute), 1);
    clock.advance(1s);
    await(repository->getCurrentSession());
    EXPECT_EQ(backend.count("GET", kSessionCurrentRoute), 2);
    await(repository->getCurrentSession(true));
    EXPECT_EQ(backend.count("GET", kSessionCurrentRoute), 3);
}

TEST_F(SessionRepositoryTest, ReadsWithoutASessionOrWithTheServerDown)
{
    backend.on("GET", kSessionCurrentRoute,
               FakeResponse::json(200, Json{{"data", sessionRepoTestSession("S1")}}));
    await(repository->getCurrentSession());
    ASSERT_TRUE(localCopy());

    backend.on("GET", kSessionCurrentRoute, FakeResponse::json(500, Json{{"message", "down"}}));
    EXPECT_EQ(await(repository->getCurrentSession(true))->id(), QStringLiteral("S1"));

    backend.on("GET", kSessionCurrentRoute, FakeResponse::json(200, Json{{"data", nullptr}}));
    EXPECT_FALSE(await(repository->getCurrentSession(true)));
    EXPECT_FALSE(localCopy());

    backend.on("GET", kSessionCurrentRoute,
               FakeResponse::json(404, Json{{"message", "No open session"}}));
    EXPECT_FALSE(await(repository->getCurrentSession(true)));

    // Decided on the status, not on a "404" anywhere in the text: with no copy to fall back
    // on, a gateway's failure stays a failure.
    backend.on("GET", kSessionCurrentRoute,
               FakeResponse::json(502, Json{{"message", "upstream answered 404"}}));
    EXPECT_ANY_THROW(await(repository->getCurrentSession(true)));
}

TEST_F(SessionRepositoryTest, OnlineOpenSendsTheBodyAndAKey)
{
    backend.on("POST", kSessionOpenRoute,
               FakeResponse::json(201, Json{{"data", sessionRepoTestSession("S9")}}));
    const SessionModel opened = await(repository->openSession(
        QStringLiteral("L1"), QString(), std::nullopt, Json::object(), Money::fromReal(150)));
    EXPECT_EQ(opened.id(), QStringLiteral("S9"));
    const RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.json(), (Json{{"opening_balance", 150.0}, {"location_id", "L1"}}));
    EXPECT_TRUE(request.header("idempotency-key").startsWith("offline_"));
    EXPECT_TRUE(queued(sync_queue::entitySession).empty());
}

TEST_F(SessionRepositoryTest, OfflineOpenQueuesTheOpeningAndCachesForADay)
{
    online = false;
    const SessionModel opened = await(repository->openSession(
        QStringLiteral("L1"), std::nullopt, std::nullopt, std::nullopt, Money::fromReal(150)));
    EXPECT_TRUE(opened.id().startsWith(QStringLiteral("offline_")));
    EXPECT_EQ(opened.id().size(), 8 + 36);
    EXPECT_EQ(opened.openingBalance(), QStringLiteral("150.00"));
    EXPECT_EQ(opened.currentBalanceCents(), 15000);
    EXPECT_TRUE(opened.isOpen());
    EXPECT_TRUE(backend.requests().isEmpty());

    const auto rows = queued(sync_queue::entitySession);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].operation(), sync_queue::operationCreate);
    EXPECT_EQ(rows[0].priority(), 75);
    EXPECT_EQ(rows[0].entityLocalId(), opened.id());
    const Json payload = json::parse(rows[0].payload());
    EXPECT_EQ(sessionRepoTestKeys(payload),
              (std::vector<std::string>{"offline_id", "opening_float", "register_id", "location_id",
                                        "note", "opened_at"}));
    EXPECT_TRUE(fieldOf(payload, "register_id").is_null());
    const QString openedAt = json::textOf(fieldOf(payload, "opened_at"));
    EXPECT_FALSE(openedAt.endsWith(QLatin1Char('Z')));
    EXPECT_FALSE(openedAt.contains(QLatin1Char('+')));

    // A second opening reuses the known open session.
    EXPECT_EQ(await(repository->openSession(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                            Money::fromReal(50)))
                  .id(),
              opened.id());
    EXPECT_EQ(queued(sync_queue::entitySession).size(), 1u);

    EXPECT_EQ(failureText(repository->openSession(std::nullopt, std::nullopt, clock.now(),
                                                  std::nullopt, Money::fromReal(50))),
              QStringLiteral("Cannot open a backdated session while offline. Please retry when "
                             "connected."));

    clock.advance(86399s);
    EXPECT_TRUE(localCopy());
    clock.advance(2s);
    EXPECT_FALSE(localCopy());
}

TEST_F(SessionRepositoryTest, OfflineCashOutLowersExpectedCashAndQueuesAMovement)
{
    backend.on("GET", kSessionCurrentRoute,
               FakeResponse::json(200, Json{{"data", sessionRepoTestSession("S1", 100)}}));
    await(repository->getCurrentSession());
    online = false;
    backend.on("POST", kSessionMovementRoute, FakeResponse::json(503, Json::object()));
    const CashMovement movement =
        await(repository->recordCashMovement(QStringLiteral("float"), QStringLiteral("S1"),
                                             QStringLiteral("cash_out"), Money::fromReal(20)));
    const SessionModel session = *await(repository->getCurrentSession());
    EXPECT_EQ(session.currentBalanceValueCents(), 8000);
    EXPECT_EQ(session.cashMovements().last().id(), movement.id());
    // The key sent matches the id queued, so the replay is applied once.
    EXPECT_EQ(backend.lastRequest().header("idempotency-key"), movement.id().toUtf8());
    const auto rows = queued(sync_queue::entityCashMovement);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].priority(), 50);
    EXPECT_EQ(sessionRepoTestKeys(json::parse(rows[0].payload())),
              (std::vector<std::string>{"offline_id", "session_id", "type", "amount", "reason",
                                        "note", "created_at"}));

    await(repository->updateBalanceForOfflineOrder(Money::fromReal(10)));
    await(repository->updateBalanceForOfflineOrder(Money::fromReal(15.1)));
    EXPECT_EQ(await(repository->getCurrentSession())->currentBalanceValueCents(), 10510);
}

TEST_F(SessionRepositoryTest, ClosingByAnswer)
{
    backend.on("GET", kSessionCurrentRoute,
               FakeResponse::json(200, Json{{"data", sessionRepoTestSession("S1")}}));

    backend.on("PUT", kSessionCloseRoute, FakeResponse::json(422, Json{{"message", "X"}}));
    EXPECT_EQ(
        failureText(repository->closeSession(sessionRepoTestClosing(QStringLiteral("S1"), 99.9))),
        QStringLiteral("X"));
    backend.on("PUT", kSessionCloseRoute, FakeResponse::json(422, Json::object()));
    EXPECT_EQ(
        failureText(repository->closeSession(sessionRepoTestClosing(QStringLiteral("S1"), 99.9))),
        QStringLiteral("Failed to close session"));
    EXPECT_TRUE(queued(sync_queue::entitySession).empty());

    backend.on("PUT", kSessionCloseRoute, FakeResponse::json(200, Json{{"data", Json::array()}}));
    backend.on("GET", kSessionCurrentRoute, FakeResponse::json(200, Json{{"data", nullptr}}));
    const int readsBefore = backend.count("GET", kSessionCurrentRoute);
    EXPECT_EQ(await(repository->closeSession(sessionRepoTestClosing(QStringLiteral("S1"), 99.9)))
                  .status(),
              QStringLiteral("closed"));
    EXPECT_EQ(backend.count("GET", kSessionCurrentRoute), readsBefore + 1);
    EXPECT_TRUE(queued(sync_queue::entitySession).empty());

    backend.on("PUT", kSessionCloseRoute, FakeResponse::json(500, Json::object()));
    EXPECT_EQ(failureText(repository->closeSession(
                  sessionRepoTestClosing(QStringLiteral("S1"), 99.9, clock.now()))),
              QStringLiteral("Cannot close a session with a backdated time while offline. Please "
                             "retry when connected."));
    const SessionModel closed = await(repository->closeSession(
        sessionRepoTestClosing(QStringLiteral("S1"), 99.9, std::nullopt, QStringLiteral("n"))));
    EXPECT_EQ(closed.countedCash(), QStringLiteral("99.90"));
    EXPECT_EQ(backend.lastRequest().header("idempotency-key"), QByteArray("S1"));
    const auto rows = queued(sync_queue::entitySession);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].operation(), sync_queue::operationClose);
    EXPECT_EQ(rows[0].priority(), 75);
    const Json payload = json::parse(rows[0].payload());
    EXPECT_EQ(sessionRepoTestKeys(payload),
              (std::vector<std::string>{"session_id", "closing_balance", "counted_cash", "note",
                                        "closed_at"}));
    EXPECT_TRUE(json::textOf(fieldOf(payload, "closed_at")).endsWith(QLatin1Char('Z')));
}

// A close answered 2xx but unreadably may have happened: the closed session is the one the
// till knew, and the closing is queued under the session's id unless the server says the
// session is no longer open.
TEST_F(SessionRepositoryTest, AnUnreadableCloseAnswerKeepsTheSessionAndQueuesUnlessConfirmed)
{
    struct Case {
        const char *name;
        FakeResponse answer;
        FakeResponse reread;
        bool queued;
    };
    const Case cases[] = {
        {"html, confirmed closed",
         FakeResponse::raw(200, "<html><body>Welcome</body></html>", "text/html"),
         FakeResponse::json(200, Json{{"data", nullptr}}), false},
        {"cut-off json, reread unanswered",
         FakeResponse::raw(200, R"({"data":{"id":"S1","stat)", "application/json"),
         FakeResponse::json(503, Json{{"message", "down"}}), true},
        {"wrong content type, reread unanswered",
         FakeResponse::raw(200, R"({"data":{"id":"S1"}})", "text/plain"),
         FakeResponse::raw(200, "<html></html>", "text/html"), true},
    };
    for (const Case &c : cases) {
        const size_t queuedBefore = queued(sync_queue::entitySession).size();
        backend.on("GET", kSessionCurrentRoute,
                   FakeResponse::json(200, Json{{"data", sessionRepoTestSession("S1", 250)}}));
        ASSERT_TRUE(await(repository->getCurrentSession(true))) << c.name;
        backend.on("PUT", kSessionCloseRoute, c.answer);
        backend.on("GET", kSessionCurrentRoute, c.reread);
        const SessionModel closed =
            await(repository->closeSession(sessionRepoTestClosing(QStringLiteral("S1"), 240)));
        EXPECT_EQ(closed.status(), QStringLiteral("closed")) << c.name;
        EXPECT_EQ(closed.openingBalance(), QStringLiteral("100.00")) << c.name;
        EXPECT_EQ(closed.countedCash(), QStringLiteral("240.00")) << c.name;
        EXPECT_EQ(backend.requests("PUT", kSessionCloseRoute).last().header("idempotency-key"),
                  QByteArray("S1"));
        const auto rows = queued(sync_queue::entitySession);
        ASSERT_EQ(rows.size(), queuedBefore + (c.queued ? 1u : 0u)) << c.name;
        if (c.queued) {
            EXPECT_EQ(rows.back().entityLocalId(), QStringLiteral("S1"));
            EXPECT_EQ(rows.back().operation(), sync_queue::operationClose);
        }
        EXPECT_FALSE(localCopy()) << c.name;
    }
}

TEST_F(SessionRepositoryTest, AHeldOfflineSessionSurvivesANullReadWhileItsOpeningIsQueued)
{
    online = false;
    const SessionModel opened = await(repository->openSession(
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, Money::fromReal(100)));
    online = true;
    backend.on("GET", kSessionCurrentRoute, FakeResponse::json(200, Json{{"data", nullptr}}));
    EXPECT_EQ(await(repository->getCurrentSession(true))->id(), opened.id());

    // Its closing waits in the outbox: the backend never knew the offline id.
    await(repository->closeSession(sessionRepoTestClosing(opened.id(), 100)));
    EXPECT_EQ(backend.count("PUT", kSessionCloseRoute), 0);
}

TEST_F(SessionRepositoryTest, ForceCloseUsesTheStepUpTokenAndKeepsOtherSessions)
{
    backend.on("GET", kSessionCurrentRoute,
               FakeResponse::json(200, Json{{"data", sessionRepoTestSession("S1")}}));
    await(repository->getCurrentSession());
    backend.on(
        "POST", kSessionForceCloseRoute,
        FakeResponse::json(
            200, Json{{"data", Json{{"id", "S2"}, {"status", "closed"}, {"variance", -12.5}}}}));
    const SessionModel closed = await(
        repository->forceCloseSession(QStringLiteral("step-up"), QString(), QStringLiteral("left"),
                                      QStringLiteral("S2"), Money::fromReal(87.5)));
    EXPECT_EQ(closed.varianceCents(), -1250);
    const RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.header("authorization"), QByteArray("Bearer step-up"));
    EXPECT_EQ(request.json(), (Json{{"closing_balance", 87.5}, {"reason", "left"}}));
    EXPECT_TRUE(localCopy());

    backend.on("POST", kSessionForceCloseRoute, FakeResponse::json(403, Json::object()));
    EXPECT_EQ(failureText(repository->forceCloseSession(QStringLiteral("t"), std::nullopt,
                                                        QStringLiteral("r"), QStringLiteral("S2"),
                                                        Money::fromReal(1))),
              QStringLiteral("Failed to force-close session"));
}

TEST_F(SessionRepositoryTest, ListPageSkipsNonObjectsAndDefaultsItsFigures)
{
    backend.on(
        "GET", kSessionListRoute,
        FakeResponse::json(200, Json{{"data", Json::array({sessionRepoTestSession("A"), "junk",
                                                           sessionRepoTestSession("B")})}}));
    const PaginatedSessions page = await(repository->getSessionsPaginated(std::nullopt));
    EXPECT_EQ(page.sessions.size(), 2);
    EXPECT_EQ(page.currentPage, 1);
    EXPECT_EQ(page.lastPage, 1);
    EXPECT_EQ(page.total, 2);
    const RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.rawQuery, QByteArray("page=1&per_page=20"));

    await(repository->getSessionsPaginated(QStringLiteral("closed")));
    EXPECT_EQ(backend.lastRequest().queryValue(QStringLiteral("status")), QStringLiteral("closed"));

    // A page count no whole number holds fails the page rather than overflow its cast.
    backend.on(
        "GET", kSessionListRoute,
        FakeResponse::json(200, Json{{"data", Json::array()}, {"meta", {{"last_page", 1e300}}}}));
    EXPECT_TRUE(failureText(repository->getSessionsPaginated(std::nullopt))
                    .contains(u"Session page: \"last_page\" is out of range"));

    backend.on("GET", QStringLiteral("/api/v1/pos/sessions/:id"),
               FakeResponse::json(200, Json{{"data", nullptr}}));
    EXPECT_EQ(failureText(repository->getSessionDetail(QStringLiteral("S1"))),
              QStringLiteral("Session not found"));
}
