// First: the session records must see the global qHash before kelvra::qHash overloads.
#include "support/test_auth_notifier.h"

#include "features/auth/state/account_session_guard_provider.h"

#include "foundation/constants/storage_keys.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kMe = QStringLiteral("/api/auth/me");
const QString kPosSession = QStringLiteral("/api/v1/auth/session");
const Json kValidAccount = {{"success", true}, {"user", {{"id", 1}}}};
const Json kActivePos = {{"active", true}};

Json staffJson()
{
    return Json{{"id", "st_1"},
                {"first_name", "Aisha"},
                {"last_name", "Naseem"},
                {"role", "cashier"},
                {"has_pos_pin", true}};
}

class AccountSessionGuardTest : public BackendSessionFixture {
protected:
    AccountSessionGuardTest()
        : session(overrideAuth(container))
    {
        store->set(StorageKeys::kelvraAccessToken, QStringLiteral("account-token"));
        store->set(StorageKeys::authTokenRetail, QStringLiteral("retail-token"));
        auth.onJson("GET", kMe, kValidAccount);
        retail.onJson("GET", kPosSession, kActivePos);
        restaurant.onJson("GET", kPosSession, kActivePos);
    }

    std::shared_ptr<AccountSessionGuard>
    makeGuard(std::optional<StoreBackend> backend = StoreBackend::retail, bool signedIn = true)
    {
        return std::make_shared<AccountSessionGuard>(container, clock, signedIn, backend,
                                                     [this] { return countExpiry(); });
    }
    QCoro::Task<> countExpiry()
    {
        ++expiries;
        co_return;
    }

    void signIn(const char *staffId, std::optional<QString> error = std::nullopt)
    {
        session->set(AuthState({.status = AuthStatus::staffLoggedIn,
                                .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                                .staff = StaffModel({.id = staffId, .name = "Aisha"}),
                                .selectedStoreBackend = StoreBackend::retail,
                                .errorMessage = error}));
    }

    std::shared_ptr<TestAuthNotifier> session;
    int expiries = 0;
};

TEST_F(AccountSessionGuardTest, AMissingAccountTokenExpiresWithoutAnyRequest)
{
    store->erase(StorageKeys::kelvraAccessToken);
    await(makeGuard()->check());

    EXPECT_EQ(expiries, 1);
    EXPECT_TRUE(auth.requests().isEmpty());
    EXPECT_TRUE(retail.requests().isEmpty());
}

TEST_F(AccountSessionGuardTest, AnUnreadableStoreKeepsTheSession)
{
    store->failAll();
    LogCapture log("kelvra.SessionGuard");
    await(makeGuard()->check());

    EXPECT_EQ(expiries, 0);
    EXPECT_TRUE(auth.requests().isEmpty());
    EXPECT_TRUE(log.all().contains(QStringLiteral("Session validation failed: ")));
}

TEST_F(AccountSessionGuardTest, OnlyA401EndsTheSession)
{
    struct Case {
        const char *name;
        FakeResponse account;
        FakeResponse pos;
        int expiries;
        int posRequests;
        QString logged; // empty: nothing logged
    };
    const Case cases[] = {
        {"valid",
         FakeResponse::json(200, kValidAccount),
         FakeResponse::json(200, kActivePos),
         0,
         1,
         {}},
        {"account 401",
         FakeResponse::json(401, Json{{"message", "Unauthenticated."}}),
         FakeResponse::json(200, kActivePos),
         1,
         0,
         {}},
        {"POS 401",
         FakeResponse::json(200, kValidAccount),
         FakeResponse::json(401, Json{{"message", "Unauthenticated."}}),
         1,
         1,
         {}},
        {"account 500: the POS session is not asked",
         FakeResponse::json(500, Json{{"message", "down"}}), FakeResponse::json(200, kActivePos), 0,
         0, QStringLiteral("Session validation unavailable: badResponse (500).")},
        {"account answer without a user", FakeResponse::json(200, Json{{"success", true}}),
         FakeResponse::json(200, kActivePos), 0, 0, QStringLiteral("Session validation failed: ")},
        {"POS inactive", FakeResponse::json(200, kValidAccount),
         FakeResponse::json(200, Json{{"active", false}}), 0, 1,
         QStringLiteral("Invalid POS session response.")},
        {"POS 403", FakeResponse::json(200, kValidAccount),
         FakeResponse::json(403, Json{{"message", "Forbidden"}}), 0, 1,
         QStringLiteral("Session validation unavailable: badResponse (403).")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expiries = 0;
        auth.clearRequests();
        retail.clearRequests();
        auth.on("GET", kMe, c.account);
        retail.on("GET", kPosSession, c.pos);
        LogCapture log("kelvra.SessionGuard");

        await(makeGuard()->check());

        EXPECT_EQ(expiries, c.expiries);
        EXPECT_EQ(auth.count("GET", kMe), 1);
        EXPECT_EQ(retail.count("GET", kPosSession), c.posRequests);
        if (c.logged.isEmpty())
            EXPECT_TRUE(log.entries().isEmpty()) << log.all().toStdString();
        else
            EXPECT_TRUE(log.all().contains(c.logged)) << log.all().toStdString();
    }
}

TEST_F(AccountSessionGuardTest, EachRequestCarriesItsOwnBearerToken)
{
    await(makeGuard()->check());
    EXPECT_EQ(auth.lastRequest().header("Authorization"), QByteArray("Bearer account-token"));
    EXPECT_EQ(retail.lastRequest().header("Authorization"), QByteArray("Bearer retail-token"));

    // The older retail key stands in when the newer one is absent.
    store->erase(StorageKeys::authTokenRetail);
    store->set(StorageKeys::authToken, QStringLiteral("older-token"));
    await(makeGuard()->check());
    EXPECT_EQ(retail.lastRequest().header("Authorization"), QByteArray("Bearer older-token"));
}

TEST_F(AccountSessionGuardTest, ARestaurantStoreAsksWithTheTokenOfItsOwnStaffSession)
{
    store->set(StorageKeys::selectedRestaurantId, QStringLiteral("r1"));
    store->set(StorageKeys::authTokenRestaurant, QStringLiteral("account-restaurant-token"));
    struct Case {
        const char *sessionRestaurant;
        QByteArray authorization;
    };
    const Case cases[] = {
        {"r2", "Bearer account-restaurant-token"},
        {"r1", "Bearer staff-token"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sessionRestaurant);
        store->set(StorageKeys::restaurantStaffSession,
                   QString::fromUtf8(json::dump(Json{{"restaurant_id", c.sessionRestaurant},
                                                     {"token", "staff-token"},
                                                     {"staff", staffJson()}})));
        await(makeGuard(StoreBackend::restaurant)->check());

        EXPECT_EQ(restaurant.lastRequest().header("Authorization"), c.authorization);
        EXPECT_EQ(retail.count("GET", kPosSession), 0);
    }
}

TEST_F(AccountSessionGuardTest, A401ForTokensReplacedDuringTheCheckExpiresNothing)
{
    struct Case {
        const char *name;
        QString changedKey; // empty: nothing changes during the check
        int expiries;
    };
    const Case cases[] = {
        {"same tokens", {}, 1},
        {"store switched", QString(StorageKeys::authTokenRetail), 0},
        {"signed in again", QString(StorageKeys::kelvraAccessToken), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expiries = 0;
        retail.clearRequests();
        store->set(StorageKeys::kelvraAccessToken, QStringLiteral("account-token"));
        store->set(StorageKeys::authTokenRetail, QStringLiteral("retail-token"));
        retail.on("GET", kPosSession,
                  FakeResponse::json(401, Json{{"message", "Unauthenticated."}}).withDelay(1s));

        auto check = makeGuard()->check();
        ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kPosSession) == 1; }));
        if (!c.changedKey.isEmpty())
            store->set(c.changedKey, QStringLiteral("new-token"));
        clock.advance(1s);
        await(std::move(check));

        EXPECT_EQ(expiries, c.expiries);
    }
}

TEST_F(AccountSessionGuardTest, ChecksDuringARunningCheckAreSkipped)
{
    auth.on("GET", kMe, FakeResponse::json(200, kValidAccount).withDelay(1s));
    const auto guard = makeGuard();
    auto first = guard->check();
    ASSERT_TRUE(waitUntil([&] { return auth.count("GET", kMe) == 1; }));
    for (int i = 0; i < 9; ++i)
        await(guard->check());
    clock.advance(1s);
    await(std::move(first));

    EXPECT_EQ(auth.count("GET", kMe), 1);
    EXPECT_EQ(retail.count("GET", kPosSession), 1);
    EXPECT_FALSE(guard->isBusy());

    // Once it has ended, the next check runs.
    auto second = guard->check();
    ASSERT_TRUE(waitUntil([&] { return auth.count("GET", kMe) == 2; }));
    clock.advance(1s);
    await(std::move(second));
}

TEST_F(AccountSessionGuardTest, AGuardDisposedDuringItsCheckExpiresNothing)
{
    auth.on("GET", kMe,
            FakeResponse::json(401, Json{{"message", "Unauthenticated."}}).withDelay(1s));
    const auto guard = makeGuard();
    auto check = guard->check();
    ASSERT_TRUE(waitUntil([&] { return auth.count("GET", kMe) == 1; }));
    guard->dispose();
    clock.advance(1s);
    await(std::move(check));

    EXPECT_EQ(expiries, 0);
    await(guard->check());
    EXPECT_EQ(auth.count("GET", kMe), 1);
}

TEST_F(AccountSessionGuardTest, AGuardBuiltSignedOutNeverChecks)
{
    await(makeGuard(StoreBackend::retail, false)->check());
    store->erase(StorageKeys::kelvraAccessToken);
    await(makeGuard(StoreBackend::retail, false)->check());

    EXPECT_EQ(expiries, 0);
    EXPECT_TRUE(auth.requests().isEmpty());
}

TEST_F(AccountSessionGuardTest, TheEntryFollowsTheSessionAndChecksEveryMinute)
{
    auto keepAlive = container.listen(accountSessionGuardProvider,
                                      [](const std::shared_ptr<AccountSessionGuard> *,
                                         const std::shared_ptr<AccountSessionGuard> &) {});
    const auto signedOut = container.read(accountSessionGuardProvider);
    EXPECT_FALSE(signedOut->isSignedIn());
    EXPECT_FALSE(signedOut->isStarted());

    signIn("st_1");
    const auto first = container.read(accountSessionGuardProvider);
    EXPECT_TRUE(signedOut->isDisposed());
    EXPECT_TRUE(first->isStarted());
    // The first check waits for the current event to end.
    EXPECT_EQ(auth.count("GET", kMe), 0);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kPosSession) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !first->isBusy(); }));

    clock.advance(AccountSessionGuard::kInterval);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kPosSession) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !first->isBusy(); }));

    // An error text is no new session; another staff member is.
    signIn("st_1", QStringLiteral("PIN rejected"));
    EXPECT_EQ(container.read(accountSessionGuardProvider), first);
    signIn("st_2");
    const auto second = container.read(accountSessionGuardProvider);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isDisposed());
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kPosSession) == 3; }));
    ASSERT_TRUE(waitUntil([&] { return first->tasks().isIdle() && second->tasks().isIdle(); }));

    // The disposed guard's timer is gone: one minute makes one check, the new guard's.
    clock.advance(AccountSessionGuard::kInterval);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kPosSession) == 4; }));
    ASSERT_TRUE(waitUntil([&] { return second->tasks().isIdle(); }));
    EXPECT_TRUE(first->tasks().isIdle());
    drainEvents();
    EXPECT_EQ(auth.count("GET", kMe), 4);
}

} // namespace
