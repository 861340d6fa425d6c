#include "data/api/interceptors/auth_interceptor.h"

#include "support/async_test.h"
#include "support/backend_session_fixture.h"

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

} // namespace
