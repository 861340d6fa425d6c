#include "data/api/interceptors/restaurant_auth_interceptor.h"

#include "foundation/config/env_config.h"
#include "foundation/errors/exceptions.h"
#include "storage/secure_storage_provider.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/session_change_steps.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class RestaurantAuthInterceptorTest : public BackendSessionFixture {
protected:
    RestaurantAuthInterceptorTest()
    {
        restaurant.onJson("*", QStringLiteral("/api/v1/*"), Json::object());
    }

    void storeSession(const Json &session)
    {
        store->set(QStringLiteral("restaurant_staff_session"),
                   QString::fromUtf8(json::dump(session)));
    }

    RequestFailure failureOf(const QString &path)
    {
        try {
            await(restaurantClient()->get(path));
        } catch (const RequestFailure &failure) {
            return failure;
        }
        throw std::logic_error("request succeeded");
    }
};

TEST_F(RestaurantAuthInterceptorTest, PicksTheTokenAndRestaurantHeaders)
{
    store->set(QStringLiteral("auth_token_restaurant"), QStringLiteral("account-t"));
    store->set(QStringLiteral("selected_restaurant_id"), QStringLiteral("r1"));
    store->set(QStringLiteral("restaurant_cash_terminal_r1"), QStringLiteral("till-1"));
    store->set(QStringLiteral("restaurant_cash_terminal_r2"), QStringLiteral("till-2"));

    struct Case {
        const char *name;
        Json session; // null: none stored
        QString path;
        HttpHeaders callerHeaders;
        QByteArray authorization;
        QByteArray restaurantId;
        QByteArray terminal;
    };
    const Json staffOfR1 = {{"restaurant_id", "r1"}, {"token", "staff-t"}, {"staff", {}}};
    const Case cases[] = {
        {"account only", nullptr, "/api/v1/orders", {}, "Bearer account-t", "r1", "till-1"},
        {"staff of the selected restaurant",
         staffOfR1,
         "/api/v1/orders",
         {},
         "Bearer staff-t",
         "r1",
         "till-1"},
        {"staff of another restaurant",
         {{"restaurant_id", "r2"}, {"token", "staff-t"}},
         "/api/v1/orders",
         {},
         "Bearer account-t",
         "r1",
         "till-1"},
        {"a numeric restaurant id never matches the stored text",
         {{"restaurant_id", 1}, {"token", "staff-t"}},
         "/api/v1/orders",
         {},
         "Bearer account-t",
         "r1",
         "till-1"},
        {"PIN sign-in always uses the account token",
         staffOfR1,
         "/api/v1/staff/auth/pin/login",
         {},
         "Bearer account-t",
         "r1",
         "till-1"},
        {"caller restaurant gets its own terminal",
         nullptr,
         "/api/v1/orders",
         {{"X-Restaurant-Id", "r2"}},
         "Bearer account-t",
         "r2",
         "till-2"},
        {"caller step-up token and terminal are kept",
         staffOfR1,
         "/api/v1/orders",
         {{"Authorization", "Bearer step-up"}, {"X-Cash-Terminal-Id", "mine"}},
         "Bearer step-up",
         "r1",
         "mine"},
        {"invitation preview goes bare",
         staffOfR1,
         "/api/v1/staff-invitations/preview",
         {},
         "",
         "",
         ""},
        {"invitation accept goes bare",
         staffOfR1,
         "/api/v1/staff-invitations/accept",
         {},
         "",
         "",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->erase(QStringLiteral("restaurant_staff_session"));
        if (!c.session.is_null())
            storeSession(c.session);

        await(restaurantClient()->get(
            c.path, {}, RequestOptions{c.callerHeaders, Json::object(), std::nullopt}));
        const RecordedRequest sent = restaurant.lastRequest();
        EXPECT_EQ(sent.header("Authorization"), c.authorization);
        EXPECT_EQ(sent.hasHeader("Authorization"), !c.authorization.isEmpty());
        EXPECT_EQ(sent.header("X-Restaurant-Id"), c.restaurantId);
        EXPECT_EQ(sent.hasHeader("X-Restaurant-Id"), !c.restaurantId.isEmpty());
        EXPECT_EQ(sent.header("X-Cash-Terminal-Id"), c.terminal);
    }
}

TEST_F(RestaurantAuthInterceptorTest, SwitchingRestaurantChangesTheNextRequest)
{
    store->set(QStringLiteral("auth_token_restaurant"), QStringLiteral("account-t"));
    store->set(QStringLiteral("selected_restaurant_id"), QStringLiteral("r1"));
    await(restaurantClient()->get(QStringLiteral("/api/v1/orders")));
    EXPECT_EQ(restaurant.lastRequest().header("X-Restaurant-Id"), "r1");

    store->set(QStringLiteral("selected_restaurant_id"), QStringLiteral("r2"));
    store->set(QStringLiteral("restaurant_cash_terminal_r2"), QStringLiteral("till-2"));
    await(restaurantClient()->get(QStringLiteral("/api/v1/orders")));
    EXPECT_EQ(restaurant.lastRequest().header("X-Restaurant-Id"), "r2");
    EXPECT_EQ(restaurant.lastRequest().header("X-Cash-Terminal-Id"), "till-2");
}

// Rejections go to the caller as they are: not mapped to the error family, nothing sent.
TEST_F(RestaurantAuthInterceptorTest, BadStaffSessionRejectsWithoutSending)
{
    store->set(QStringLiteral("selected_restaurant_id"), QStringLiteral("r1"));
    struct Case {
        const char *name;
        QString stored;
    };
    const Case cases[] = {
        {"not JSON", QStringLiteral("{oops")},
        {"not an object", QStringLiteral("[\"r1\"]")},
        {"empty staff token", QStringLiteral(R"({"restaurant_id":"r1","token":""})")},
        {"staff token not text", QStringLiteral(R"({"restaurant_id":"r1","token":5})")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->set(QStringLiteral("restaurant_staff_session"), c.stored);
        const RequestFailure failure = failureOf(QStringLiteral("/api/v1/orders"));
        EXPECT_EQ(failure.message(), RestaurantAuthInterceptor::invalidSessionMessage());
        EXPECT_EQ(failure.message(),
                  QStringLiteral("The restaurant staff session is invalid. Sign in again."));
        EXPECT_THROW(std::rethrow_exception(failure.error()), FormatException);
    }
    EXPECT_TRUE(restaurant.requests().isEmpty());

    store->failAll();
    const RequestFailure unreadable = failureOf(QStringLiteral("/api/v1/orders"));
    EXPECT_EQ(unreadable.message(),
              QStringLiteral("The restaurant session could not be read from secure storage."));
    EXPECT_THROW(std::rethrow_exception(unreadable.error()), CacheException);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

// Written and removed through the service, as the app does: each change reaches the very next
// request, and the unchanged session is then not read from the store again.
TEST_F(RestaurantAuthInterceptorTest, EverySessionChangeReachesTheNextRequestAndOnlyThen)
{
    const auto staff = [](const char *restaurantId, const char *token) {
        return QString::fromUtf8(
            json::dump(Json{{"restaurant_id", restaurantId}, {"token", token}, {"staff", {}}}));
    };
    struct Step {
        const char *name;
        QMap<QString, QString> writes;
        QStringList removes;
        QByteArray authorization; // empty: no header expected
        QByteArray restaurantId;
        QByteArray terminal;
    };
    const Step steps[] = {
        {"signed out", {}, {}, "", "", ""},
        {"sign-in",
         {{"auth_token_restaurant", "account-t"}, {"selected_restaurant_id", "r1"}},
         {},
         "Bearer account-t",
         "r1",
         ""},
        {"staff PIN sign-in",
         {{"restaurant_staff_session", staff("r1", "anna-t")},
          {"restaurant_cash_terminal_r1", "till-1"}},
         {},
         "Bearer anna-t",
         "r1",
         "till-1"},
        {"staff switch",
         {{"restaurant_staff_session", staff("r1", "ben-t")}},
         {},
         "Bearer ben-t",
         "r1",
         "till-1"},
        {"restaurant switch leaves the other restaurant's staff out",
         {{"selected_restaurant_id", "r2"}, {"restaurant_cash_terminal_r2", "till-2"}},
         {},
         "Bearer account-t",
         "r2",
         "till-2"},
        {"account token refresh",
         {{"auth_token_restaurant", "account-t2"}},
         {},
         "Bearer account-t2",
         "r2",
         "till-2"},
        {"terminal removed", {}, {"restaurant_cash_terminal_r2"}, "Bearer account-t2", "r2", ""},
        {"sign-out",
         {},
         {"auth_token_restaurant", "selected_restaurant_id", "restaurant_staff_session"},
         "",
         "",
         ""},
    };
    const std::shared_ptr<SecureStorageService> storage = container.read(secureStorageProvider);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        changeSessionThroughService(*storage, step.writes, step.removes);
        sendTwiceReadingTheStoreOnce(*store, [&] {
            await(restaurantClient()->get(QStringLiteral("/api/v1/orders")));
            const RecordedRequest sent = restaurant.lastRequest();
            EXPECT_EQ(sent.header("Authorization"), step.authorization);
            EXPECT_EQ(sent.hasHeader("Authorization"), !step.authorization.isEmpty());
            EXPECT_EQ(sent.header("X-Restaurant-Id"), step.restaurantId);
            EXPECT_EQ(sent.hasHeader("X-Restaurant-Id"), !step.restaurantId.isEmpty());
            EXPECT_EQ(sent.header("X-Cash-Terminal-Id"), step.terminal);
        });
    }
}

// A staff session that cannot be read fails its request, and is read again for the next one.
TEST_F(RestaurantAuthInterceptorTest, AnUnreadableStaffSessionIsNotKeptAsNone)
{
    const std::shared_ptr<SecureStorageService> storage = container.read(secureStorageProvider);
    await(storage->write(QStringLiteral("selected_restaurant_id"), QStringLiteral("r1")));
    await(storage->write(QStringLiteral("restaurant_staff_session"),
                         QStringLiteral(R"({"restaurant_id":"r1","token":"anna-t"})")));
    await(restaurantClient()->get(QStringLiteral("/api/v1/orders")));
    ASSERT_EQ(restaurant.lastRequest().header("Authorization"), "Bearer anna-t");

    // The token, the restaurant and the staff session: the next three reads fail.
    store->failNext(3);
    EXPECT_EQ(failureOf(QStringLiteral("/api/v1/orders")).message(),
              RestaurantAuthInterceptor::unreadableSessionMessage());
    await(restaurantClient()->get(QStringLiteral("/api/v1/orders")));
    EXPECT_EQ(restaurant.lastRequest().header("Authorization"), "Bearer anna-t");
}

} // namespace
