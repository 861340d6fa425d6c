#include "data/api/interceptors/inventory_retry_interceptor.h"

#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/log_capture.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class InventoryRetryInterceptorTest : public BackendSessionFixture {
protected:
    InventoryRetryInterceptorTest()
    {
        store->set(QStringLiteral("auth_token_retail"), QStringLiteral("t"));
        store->set(QStringLiteral("store_id"), QStringLiteral("7"));
        store->set(QStringLiteral("user_id"), QStringLiteral("u1"));
        retail.onJson("*", QStringLiteral("/api/v1/*"), Json{{"ok", true}});
    }

    QStringList retryKeys() const
    {
        QStringList keys;
        for (const QString &key : store->keys()) {
            if (key.startsWith(QLatin1String("inventory_retry_")))
                keys << key;
        }
        return keys;
    }

    static RequestFailure failureOf(QCoro::Task<HttpResponse> task)
    {
        try {
            await(std::move(task));
        } catch (const RequestFailure &failure) {
            return failure;
        }
        throw std::logic_error("request succeeded");
    }

    const Json adjustment = {{"product_id", 5}, {"quantity", 3}, {"reason", "count"}};
};

TEST_F(InventoryRetryInterceptorTest, KeysOnlyInventoryAndTransferWrites)
{
    struct Case {
        const char *name;
        QByteArray method;
        QString path;
        Json extra;
        bool keyed;
    };
    const Case cases[] = {
        {"inventory read", "GET", "/api/v1/inventory/levels", Json::object(), false},
        {"inventory write", "POST", "/api/v1/inventory/adjustments", Json::object(), true},
        {"plain prefix, no slash", "POST", "/api/v1/inventoryx", Json::object(), true},
        {"stock transfer", "PUT", "/api/v1/stock-transfers/4/receive", Json::object(), true},
        {"other write", "POST", "/api/v1/orders", Json::object(), false},
        {"exempted",
         "POST",
         "/api/v1/inventory/import/apply",
         {{"skipInventoryRetry", true}},
         false},
        {"only true exempts",
         "POST",
         "/api/v1/inventory/import/apply",
         {{"skipInventoryRetry", "true"}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RequestOptions options{{}, c.extra, std::nullopt};
        if (c.method == "GET")
            await(retailClient()->get(c.path, {}, options));
        else if (c.method == "PUT")
            await(retailClient()->put(c.path, adjustment, options));
        else
            await(retailClient()->post(c.path, adjustment, options));
        const RecordedRequest sent = retail.lastRequest();
        EXPECT_EQ(sent.hasHeader("Idempotency-Key"), c.keyed);
        if (c.keyed) {
            EXPECT_EQ(sent.header("Idempotency-Key").size(), 36);
            EXPECT_EQ(sent.header("Idempotency-Key").at(14), '4'); // version 4
        }
        EXPECT_TRUE(retryKeys().isEmpty()) << retryKeys().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(InventoryRetryInterceptorTest, TimedOutWriteIsRetriedWithTheSameKey)
{
    const QString path = QStringLiteral("/api/v1/inventory/adjustments");
    retail.on("POST", path, FakeResponse::json(200, Json::object()).withDelay(10min));
    auto first = retailClient()->post(path, adjustment);
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", path) == 1; }));
    drainEvents();
    clock.advance(60s);
    const RequestFailure timedOut = failureOf(std::move(first));
    EXPECT_THROW(std::rethrow_exception(timedOut.error()), TimeoutException);

    const QByteArray key = retail.lastRequest().header("Idempotency-Key");
    ASSERT_FALSE(key.isEmpty());
    const QStringList stored = retryKeys();
    ASSERT_EQ(stored.size(), 1);
    HttpRequest sent;
    sent.baseUrl = retail.baseUrl();
    sent.method = "POST";
    sent.path = path;
    sent.body = adjustment;
    sent.setHeader("X-Store-ID", "7");
    EXPECT_EQ(stored.first(), InventoryRetryInterceptor::storageKey(
                                  InventoryRetryInterceptor::fingerprint(sent, "u1", {})));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^inventory_retry_[0-9a-f]{64}$"))
                    .match(stored.first())
                    .hasMatch());
    EXPECT_EQ(store->value(stored.first()), QString::fromUtf8(key));

    // A different body is another operation with its own key.
    retail.on("POST", path, FakeResponse::json(422, Json{{"message", "no"}}));
    Json other = adjustment;
    other["quantity"] = 4;
    failureOf(retailClient()->post(path, other));
    EXPECT_NE(retail.lastRequest().header("Idempotency-Key"), key);

    retail.onJson("POST", path, Json{{"ok", true}});
    await(retailClient()->post(path, adjustment));
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), key);
    EXPECT_FALSE(store->contains(stored.first()));

    // After the success the same write is a new operation.
    await(retailClient()->post(path, adjustment));
    EXPECT_NE(retail.lastRequest().header("Idempotency-Key"), key);
}

TEST_F(InventoryRetryInterceptorTest, IdenticalWritesStartedTogetherShareOneKey)
{
    store->setAsync(true, 2);
    const QString path = QStringLiteral("/api/v1/stock-transfers");
    auto first = retailClient()->post(path, adjustment);
    auto second = retailClient()->post(path, adjustment);
    await(std::move(first));
    await(std::move(second));

    const QList<RecordedRequest> sent = retail.requests("POST", path);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

TEST_F(InventoryRetryInterceptorTest, WriteThatCannotKeepItsKeyIsNotSent)
{
    const QString path = QStringLiteral("/api/v1/inventory/adjustments");
    struct Case {
        const char *name;
        std::function<void()> arrange;
        RequestBody body;
        QString underlying;
    };
    const Case cases[] = {
        {"signed out", [this] { store->erase(QStringLiteral("user_id")); }, adjustment,
         QStringLiteral("Sign in before submitting inventory operations.")},
        {"store fails", [this] { store->failWrites(); }, adjustment,
         SecureStorageService::errorMessage()},
        {"multipart body", [] {},
         MultipartForm().addFile("file", "count.csv", "text/csv", "sku,qty\n"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const RequestFailure failure = failureOf(retailClient()->post(path, c.body));
        EXPECT_EQ(
            failure.message(),
            QStringLiteral("Unable to persist the inventory retry key. No stock was submitted."));
        if (!c.underlying.isEmpty()) {
            try {
                std::rethrow_exception(failure.error());
            } catch (const AppException &e) {
                EXPECT_EQ(e.message(), c.underlying);
            } catch (const std::exception &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), c.underlying);
            }
        }
        store->recover();
        store->set(QStringLiteral("user_id"), QStringLiteral("u1"));
    }
    EXPECT_TRUE(retail.requests().isEmpty());

    // A staff member alone is enough.
    store->erase(QStringLiteral("user_id"));
    store->set(QStringLiteral("staff_id"), QStringLiteral("s1"));
    await(retailClient()->post(path, adjustment));
    EXPECT_TRUE(retail.lastRequest().hasHeader("Idempotency-Key"));
}

// The rejection skips the later response steps and every error step: only the request is
// logged.
TEST_F(InventoryRetryInterceptorTest, SavedWriteWhoseKeyCannotBeClearedIsRejected)
{
    logEnabled = true;
    LogCapture capture("kelvra.HTTP");
    const QString path = QStringLiteral("/api/v1/inventory/adjustments");
    retail.on("POST", path, FakeResponse::json(201, Json{{"id", 9}}).withDelay(1s));
    auto task = retailClient()->post(path, adjustment);
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", path) == 1; }));
    store->failAll();
    clock.advance(1s);

    const RequestFailure failure = failureOf(std::move(task));
    EXPECT_EQ(failure.message(), QStringLiteral("Inventory was saved but retry state could not "
                                                "be cleared. Refresh inventory before another "
                                                "operation."));
    ASSERT_TRUE(failure.response());
    EXPECT_EQ(failure.response()->statusCode, 201);
    EXPECT_THROW(std::rethrow_exception(failure.error()), CacheException);
    store->recover();
    EXPECT_EQ(retryKeys().size(), 1);
    ASSERT_EQ(capture.entries().size(), 1);
    EXPECT_TRUE(capture.entries().first().contains(QStringLiteral("[HTTP] │ REQUEST")));
}

// The fingerprint is the list of what names the write with its body last, written compactly:
// a key stored by an earlier run is found again for the same write.
TEST(InventoryRetryFingerprint, IsTheWritesPartsAsOneCompactList)
{
    HttpRequest request;
    request.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:9"));
    request.method = "POST";
    request.path = QStringLiteral("/api/v1/inventory/counts");
    request.setHeader("X-Store-ID", "7");
    const struct {
        const char *name;
        std::optional<Json> body;
        QByteArray expected;
    } cases[] = {
        {"a body", Json{{"items", Json::array({Json{{"variant_id", "V1"}, {"counted", 4.5}}})}},
         R"(["http://127.0.0.1:9","7",null,"u1",null,"POST","/api/v1/inventory/counts",)"
         R"({"items":[{"variant_id":"V1","counted":4.5}]}])"},
        {"no body", std::nullopt,
         R"(["http://127.0.0.1:9","7",null,"u1",null,"POST","/api/v1/inventory/counts",null])"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        request.body = c.body;
        EXPECT_EQ(InventoryRetryInterceptor::fingerprint(request, QStringLiteral("u1"), {}),
                  c.expected);
    }
}

} // namespace
