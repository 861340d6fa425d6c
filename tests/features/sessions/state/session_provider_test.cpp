#include "features/sessions/state/session_provider.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/session_api.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/local/database/app_database.h"
#include "data/repositories/session_repository.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kSessionNotifierCurrentRoute = QStringLiteral("/api/v1/pos/sessions/current");
const QString kSessionNotifierOpenRoute = QStringLiteral("/api/v1/pos/sessions/open");

class SessionNotifierTest : public ::testing::Test {
protected:
    SessionNotifierTest()
    {
        backend.setClock(clock);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        repository = std::make_shared<SessionRepository>(
            std::make_shared<SessionApi>(std::make_shared<ApiClient>(connection)), database,
            [this] { return online; }, clock);
        notifier = std::make_shared<SessionNotifier>(repository, [this] { return online; });
    }

    void holdSession(const char *id)
    {
        backend.on(
            "GET", kSessionNotifierCurrentRoute,
            FakeResponse::json(
                200, Json{{"data", Json{{"id", id}, {"status", "open"}, {"expected_cash", 100}}}}));
        await(notifier->loadCurrentSession());
        ASSERT_TRUE(notifier->state().hasOpenSession());
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(AppDatabase::defaultPath());
    bool online = true;
    std::shared_ptr<SessionRepository> repository;
    std::shared_ptr<SessionNotifier> notifier;
};

} // namespace

TEST_F(SessionNotifierTest, ALoadFindingNothingClearsOnlineButKeepsTheOpenSessionOffline)
{
    holdSession("S1");
    await(repository->clearCache());
    online = false;
    await(notifier->loadCurrentSession());
    EXPECT_EQ(notifier->state().currentSession->id(), QStringLiteral("S1"));

    online = true;
    backend.on("GET", kSessionNotifierCurrentRoute,
               FakeResponse::json(200, Json{{"data", nullptr}}));
    await(notifier->loadCurrentSession());
    EXPECT_FALSE(notifier->state().currentSession);
    EXPECT_FALSE(notifier->state().isLoading);
}

TEST_F(SessionNotifierTest, FailuresLandInErrorWithoutThePrefix)
{
    holdSession("S1");
    backend.on("GET", kSessionNotifierCurrentRoute,
               FakeResponse::json(500, Json{{"message", "Server down"}}));
    await(repository->clearCache());
    await(notifier->loadCurrentSession());
    ASSERT_TRUE(notifier->state().error);
    EXPECT_FALSE(notifier->state().error->startsWith(QStringLiteral("Exception: ")));
    EXPECT_EQ(notifier->state().currentSession->id(), QStringLiteral("S1"));

    EXPECT_EQ(SessionNotifier::errorText(
                  std::make_exception_ptr(std::runtime_error("Exception: Failed to open session"))),
              QStringLiteral("Failed to open session"));
}

TEST_F(SessionNotifierTest, AReloadReadsPastTheRepositorysFreshCopy)
{
    holdSession("S1");
    backend.on(
        "GET", kSessionNotifierCurrentRoute,
        FakeResponse::json(
            200, Json{{"data", Json{{"id", "S9"}, {"status", "open"}, {"expected_cash", 80}}}}));
    await(notifier->loadCurrentSession());
    EXPECT_EQ(notifier->state().currentSession->id(), QStringLiteral("S1")) << "the fresh copy";

    await(notifier->reloadCurrentSession());
    EXPECT_EQ(notifier->state().currentSession->id(), QStringLiteral("S9"));
    EXPECT_FALSE(notifier->state().isLoading);
    EXPECT_EQ(backend.requests().size(), 2);
}

TEST_F(SessionNotifierTest, NoSessionRefusalsMakeNoRequest)
{
    EXPECT_FALSE(await(notifier->cashOut(QStringLiteral("r"), Money::fromReal(5))));
    EXPECT_EQ(notifier->state().error, QStringLiteral("No open session"));
    SessionClosing closing;
    closing.closingBalance = Money::fromReal(1);
    closing.countedCash = Money::fromReal(1);
    EXPECT_FALSE(await(notifier->closeSession(closing)));
    EXPECT_EQ(notifier->state().error, QStringLiteral("No open session to close"));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(SessionNotifierTest, OfflineSaleUpdatesAddUpAndAClosingClearsTheSession)
{
    holdSession("S1");
    notifier->updateBalanceForOfflineOrder(Money::fromReal(10));
    notifier->updateBalanceForOfflineOrder(Money::fromReal(15));
    EXPECT_EQ(notifier->state().currentBalance(), 125.0);

    backend.on("PUT", QStringLiteral("/api/v1/pos/sessions/:id/close"),
               FakeResponse::json(200, Json{{"data", Json{{"id", "S1"}, {"status", "closed"}}}}));
    SessionClosing closing;
    closing.closingBalance = Money::fromReal(125);
    closing.countedCash = Money::fromReal(125);
    const std::optional<SessionModel> closed = await(notifier->closeSession(closing));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->status(), QStringLiteral("closed"));
    EXPECT_FALSE(notifier->state().hasOpenSession());
}

TEST_F(SessionNotifierTest, TheHolderTellsARefusalBecauseASessionIsAlreadyOpen)
{
    struct Case {
        const char *name;
        int status;
        Json body;
        bool alreadyOpen;
        QString error;
    };
    const Case cases[] = {
        {"the server's words", 422, Json{{"message", "You already have an open session"}}, true,
         QStringLiteral("You already have an open session")},
        {"in any letter case", 409,
         Json{{"message", "You Already Have An Open Session on this till"}}, true,
         QStringLiteral("You Already Have An Open Session on this till")},
        {"another refusal", 422, Json{{"message", "Opening float is too large"}}, false,
         QStringLiteral("Opening float is too large")},
        {"a refusal without words", 422, Json::object(), false,
         QStringLiteral("Failed to open session")},
        {"the words outside the message", 422, Json{{"error", "You already have an open session"}},
         false, QStringLiteral("Failed to open session")},
    };
    for (const Case &c : cases) {
        backend.on("POST", kSessionNotifierOpenRoute, FakeResponse::json(c.status, c.body));
        EXPECT_FALSE(await(notifier->openSession(std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt, Money::fromReal(50))))
            << c.name;
        EXPECT_EQ(notifier->state().alreadyOpen, c.alreadyOpen) << c.name;
        EXPECT_EQ(notifier->state().error, c.error) << c.name;
    }

    // The demo backend answers a second opening the way the server does; a later opening
    // that succeeds clears the flag.
    FakeBackend demo;
    registerDemoSessionRoutes(demo);
    auto connection = std::make_shared<HttpConnection>(demo.baseUrl(), clock);
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    const auto demoRepository = std::make_shared<SessionRepository>(
        std::make_shared<SessionApi>(std::make_shared<ApiClient>(connection)), database,
        [] { return true; }, clock);
    const auto demoNotifier =
        std::make_shared<SessionNotifier>(demoRepository, [] { return true; });
    ASSERT_TRUE(await(demoNotifier->openSession(std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, Money::fromReal(50))));
    EXPECT_FALSE(await(demoNotifier->openSession(std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt, Money::fromReal(60))));
    EXPECT_TRUE(demoNotifier->state().alreadyOpen);

    backend.on("POST", kSessionNotifierOpenRoute,
               FakeResponse::json(201, Json{{"data", Json{{"id", "S2"}, {"status", "open"}}}}));
    ASSERT_TRUE(await(notifier->openSession(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                            Money::fromReal(50))));
    EXPECT_FALSE(notifier->state().alreadyOpen);
}
