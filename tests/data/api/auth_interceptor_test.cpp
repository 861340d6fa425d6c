#include "data/api/interceptors/auth_interceptor.h"

#include "storage/secure_storage_provider.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/session_change_steps.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

using AuthInterceptorTest = BackendSessionFixture;

TEST_F(AuthInterceptorTest, AddsTokenAndStoreHeadersFromStorageUnlessTheCallerSetThem)
{
    struct Case {
        const char *name;
        QMap<QString, QString> stored;
        HttpHeaders callerHeaders;
        QByteArray authorization; // empty: no header expected
        QByteArray storeId;
        QByteArray storeSlug;
    };
    const Case cases[] = {
        {"token and store id",
         {{"auth_token_retail", "retail-t"},
          {"auth_token", "old-t"},
          {"store_id", "7"},
          {"store_slug", "shop"}},
         {},
         "Bearer retail-t",
         "7",
         ""},
        {"earlier token key when the retail one is absent",
         {{"auth_token", "old-t"}},
         {},
         "Bearer old-t",
         "",
         ""},
        {"an empty retail token adds nothing and hides the earlier key",
         {{"auth_token_retail", ""}, {"auth_token", "old-t"}},
         {},
         "",
         "",
         ""},
        {"slug when no store id counts",
         {{"store_id", ""}, {"store_slug", "shop"}},
         {},
         "",
         "",
         "shop"},
        {"caller slug keeps the stored store id out",
         {{"store_id", "7"}},
         {{"X-Store-Slug", "other"}},
         "",
         "",
         "other"},
        {"caller step-up token is kept",
         {{"auth_token_retail", "retail-t"}},
         {{"Authorization", "Bearer step-up"}},
         "Bearer step-up",
         "",
         ""},
        {"an empty caller Authorization counts as missing",
         {{"auth_token_retail", "retail-t"}},
         {{"authorization", ""}},
         "Bearer retail-t",
         "",
         ""},
    };
    retail.onJson("GET", QStringLiteral("/api/v1/products"), Json::object());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &key : store->keys())
            store->erase(key);
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            store->set(it.key(), it.value());

        await(retailClient()->get(QStringLiteral("/api/v1/products"), {},
                                  RequestOptions{c.callerHeaders, Json::object(), std::nullopt}));
        const RecordedRequest sent = retail.lastRequest();
        EXPECT_EQ(sent.header("Authorization"), c.authorization);
        EXPECT_EQ(sent.hasHeader("Authorization"), !c.authorization.isEmpty());
        EXPECT_EQ(sent.header("X-Store-ID"), c.storeId);
        EXPECT_EQ(sent.hasHeader("X-Store-ID"), !c.storeId.isEmpty());
        EXPECT_EQ(sent.header("X-Store-Slug"), c.storeSlug);
    }
}

TEST_F(AuthInterceptorTest, ReadsTheSessionAtSendTimeWithoutRebuilding)
{
    retail.onJson("GET", QStringLiteral("/api/v1/products"), Json::object());
    store->set(QStringLiteral("auth_token_retail"), QStringLiteral("first"));
    store->set(QStringLiteral("store_id"), QStringLiteral("1"));
    const auto client = retailClient();
    const HttpConnection *connection = container.read(retailHttpProvider).get();

    await(client->get(QStringLiteral("/api/v1/products")));
    EXPECT_EQ(retail.lastRequest().header("Authorization"), "Bearer first");

    // Another user signs in at another store.
    store->set(QStringLiteral("auth_token_retail"), QStringLiteral("second"));
    store->set(QStringLiteral("store_id"), QStringLiteral("2"));
    await(client->get(QStringLiteral("/api/v1/products")));
    EXPECT_EQ(retail.lastRequest().header("Authorization"), "Bearer second");
    EXPECT_EQ(retail.lastRequest().header("X-Store-ID"), "2");
    EXPECT_EQ(container.read(retailHttpProvider).get(), connection);
}

TEST_F(AuthInterceptorTest, UnreadableStoreSendsTheRequestWithoutSession)
{
    retail.onJson("GET", QStringLiteral("/api/v1/products"), Json::object());
    store->set(QStringLiteral("auth_token_retail"), QStringLiteral("t"));
    store->failAll();

    EXPECT_EQ(await(retailClient()->get(QStringLiteral("/api/v1/products"))).statusCode, 200);
    EXPECT_FALSE(retail.lastRequest().hasHeader("Authorization"));
}

// The session is written and removed through the service, as the app does; each change must
// reach the very next request, and the unchanged session is then not read from the store again.
TEST_F(AuthInterceptorTest, EverySessionChangeReachesTheNextRequestAndOnlyThen)
{
    struct Step {
        const char *name;
        QMap<QString, QString> writes;
        QStringList removes;
        QByteArray authorization; // empty: no header expected
        QByteArray storeId;
        QByteArray storeSlug;
    };
    const Step steps[] = {
        {"signed out", {}, {}, "", "", ""},
        {"sign-in", {{"auth_token_retail", "t1"}, {"store_id", "7"}}, {}, "Bearer t1", "7", ""},
        {"token refresh", {{"auth_token_retail", "t2"}}, {}, "Bearer t2", "7", ""},
        {"store switch", {{"store_id", "9"}}, {}, "Bearer t2", "9", ""},
        {"store switch to one known by slug",
         {{"store_slug", "shop"}},
         {"store_id"},
         "Bearer t2",
         "",
         "shop"},
        {"sign-out", {}, {"auth_token_retail", "store_slug"}, "", "", ""},
        {"sign-in on the earlier token key",
         {{"auth_token", "old-t"}, {"store_id", "3"}},
         {},
         "Bearer old-t",
         "3",
         ""},
        {"a written empty token stops the earlier key",
         {{"auth_token_retail", ""}},
         {},
         "",
         "3",
         ""},
    };
    retail.onJson("GET", QStringLiteral("/api/v1/products"), Json::object());
    const std::shared_ptr<SecureStorageService> storage = container.read(secureStorageProvider);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        changeSessionThroughService(*storage, step.writes, step.removes);
        sendTwiceReadingTheStoreOnce(*store, [&] {
            await(retailClient()->get(QStringLiteral("/api/v1/products")));
            const RecordedRequest sent = retail.lastRequest();
            EXPECT_EQ(sent.header("Authorization"), step.authorization);
            EXPECT_EQ(sent.hasHeader("Authorization"), !step.authorization.isEmpty());
            EXPECT_EQ(sent.header("X-Store-ID"), step.storeId);
            EXPECT_EQ(sent.hasHeader("X-Store-ID"), !step.storeId.isEmpty());
            EXPECT_EQ(sent.header("X-Store-Slug"), step.storeSlug);
        });
    }
}

// A request whose read was queued before a write may carry the old token; one made after the
// write carries the new one, and the old read must not be kept as the current value.
TEST_F(AuthInterceptorTest, ARequestMadeAfterATokenWriteCarriesTheNewToken)
{
    retail.onJson("GET", QStringLiteral("/api/v1/products"), Json::object());
    retail.onJson("GET", QStringLiteral("/api/v1/customers"), Json::object());
    const std::shared_ptr<SecureStorageService> storage = container.read(secureStorageProvider);
    await(storage->write(QStringLiteral("auth_token_retail"), QStringLiteral("old")));
    const auto sentTo = [this](const QString &path) {
        for (const RecordedRequest &request : retail.requests()) {
            if (request.path == path)
                return request.header("Authorization");
        }
        return QByteArray("(not sent)");
    };

    store->hold();
    QCoro::Task<HttpResponse> before = retailClient()->get(QStringLiteral("/api/v1/products"));
    QCoro::Task<> writing =
        storage->write(QStringLiteral("auth_token_retail"), QStringLiteral("new"));
    QCoro::Task<HttpResponse> after = retailClient()->get(QStringLiteral("/api/v1/customers"));
    store->release();
    await(std::move(before));
    await(std::move(writing));
    await(std::move(after));
    EXPECT_EQ(sentTo(QStringLiteral("/api/v1/products")), "Bearer old");
    EXPECT_EQ(sentTo(QStringLiteral("/api/v1/customers")), "Bearer new");

    for (int request = 0; request < 2; ++request) {
        await(retailClient()->get(QStringLiteral("/api/v1/products")));
        EXPECT_EQ(retail.lastRequest().header("Authorization"), "Bearer new");
    }

    // With no request queued behind the write, the old read is the last one to finish. (The
    // store switch makes the request read the token again.)
    await(storage->write(QStringLiteral("store_id"), QStringLiteral("7")));
    store->hold();
    QCoro::Task<HttpResponse> overtaken = retailClient()->get(QStringLiteral("/api/v1/customers"));
    writing = storage->write(QStringLiteral("auth_token_retail"), QStringLiteral("newer"));
    store->release();
    await(std::move(overtaken));
    await(std::move(writing));
    for (int request = 0; request < 2; ++request) {
        await(retailClient()->get(QStringLiteral("/api/v1/products")));
        EXPECT_EQ(retail.lastRequest().header("Authorization"), "Bearer newer");
    }
}

// A failed read counts as absent for its request only: it is not kept as "no token".
TEST_F(AuthInterceptorTest, AFailedStoreReadIsAbsentForThatRequestOnly)
{
    retail.onJson("GET", QStringLiteral("/api/v1/products"), Json::object());
    const std::shared_ptr<SecureStorageService> storage = container.read(secureStorageProvider);
    await(storage->write(QStringLiteral("auth_token_retail"), QStringLiteral("t")));
    await(storage->write(QStringLiteral("store_id"), QStringLiteral("7")));

    store->failNext(1);
    await(retailClient()->get(QStringLiteral("/api/v1/products")));
    EXPECT_FALSE(retail.lastRequest().hasHeader("Authorization"));
    EXPECT_EQ(retail.lastRequest().header("X-Store-ID"), "7");

    await(retailClient()->get(QStringLiteral("/api/v1/products")));
    EXPECT_EQ(retail.lastRequest().header("Authorization"), "Bearer t");
    EXPECT_EQ(retail.lastRequest().header("X-Store-ID"), "7");
}

} // namespace
