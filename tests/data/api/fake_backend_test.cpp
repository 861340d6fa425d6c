#include "foundation/utils/network_reply_ptr.h"
#include "support/async_test.h"
#include "support/fake_backend.h"

#include "support/fake_clock.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpSocket>
#include <gtest/gtest.h>
#include <qcoro/qcoronetworkreply.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

struct FakeAnswer {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;

    Json json() const { return json::parse(body); }
};

QCoro::Task<FakeAnswer> finishFakeReply(QNetworkReply *reply)
{
    NetworkReplyPtr owned(reply); // Qt may still be in its finished signal
    if (!reply->isFinished())
        co_await reply;
    co_return FakeAnswer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         reply->isOpen() ? reply->readAll() : QByteArray(), reply->error()};
}

class FakeBackendTest : public ::testing::Test {
protected:
    QNetworkReply *start(const QByteArray &method, const QString &pathAndQuery,
                         const QByteArray &body = {},
                         const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        QNetworkRequest request(QUrl(backend.baseUrl().toString() + pathAndQuery));
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return nam.sendCustomRequest(request, method, body);
    }
    FakeAnswer send(const QByteArray &method, const QString &pathAndQuery,
                    const QByteArray &body = {},
                    const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        return await(finishFakeReply(start(method, pathAndQuery, body, headers)));
    }

    test::FakeClock clock;
    FakeBackend backend;
    QNetworkAccessManager nam;
};

} // namespace

TEST(RoutePattern, MatchesSegmentsParamsAndTail)
{
    struct Case {
        const char *pattern;
        const char *path;
        bool matches;
        RouteParams params;
    };
    const Case cases[] = {
        {"/api/v1/health", "/api/v1/health", true, {}},
        {"/api/v1/health", "/api/v1/health/", false, {}},
        {"/api/v1/products/:id", "/api/v1/products/42", true, {{"id", "42"}}},
        {"/api/v1/products/:id", "/api/v1/products/A%2FB%201", true, {{"id", "A/B 1"}}},
        {"/api/v1/products/:id", "/api/v1/products/", false, {}},
        {"/api/v1/products/:id", "/api/v1/products/1/stock", false, {}},
        {"/api/v1/:kind/:id/stock",
         "/api/v1/products/7/stock",
         true,
         {{"kind", "products"}, {"id", "7"}}},
        {"/files/*", "/files/a/b%20c.pdf", true, {{"*", "a/b c.pdf"}}},
        {"/files/*", "/files", true, {{"*", ""}}},
        {"/files/*", "/other/a", false, {}},
    };
    for (const Case &c : cases) {
        const auto params = RoutePattern(QString::fromLatin1(c.pattern)).match(c.path);
        ASSERT_EQ(params.has_value(), c.matches) << c.pattern << " vs " << c.path;
        if (params) {
            EXPECT_EQ(*params, c.params) << c.pattern << " vs " << c.path;
        }
    }
}

TEST_F(FakeBackendTest, RecordsWhatTheClientSentAndPassesRouteParams)
{
    backend.on("POST", QStringLiteral("/api/v1/stores/:store/products/:id"),
               [](const RecordedRequest &request, const RouteParams &params) {
                   return FakeResponse::json(201,
                                             Json{{"store", params.value("store").toStdString()},
                                                  {"id", params.value("id").toStdString()},
                                                  {"name", request.json()["name"]}});
               });

    const FakeAnswer answer =
        send("POST", QStringLiteral("/api/v1/stores/main/products/A%2FB%201?phone=%2B960&q=a+b"),
             R"({"name":"Tea","price":"2.0"})", {{"X-Store-ID", "17"}, {"X-Dup", "one"}});

    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.json(), Json::parse(R"({"store":"main","id":"A/B 1","name":"Tea"})"));
    const RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.rawPath, "/api/v1/stores/main/products/A%2FB%201");
    EXPECT_EQ(request.path, QStringLiteral("/api/v1/stores/main/products/A/B 1"));
    EXPECT_EQ(request.rawQuery, "phone=%2B960&q=a+b");
    EXPECT_EQ(request.queryValue(QStringLiteral("phone")), QStringLiteral("+960"));
    EXPECT_EQ(request.queryValue(QStringLiteral("q")), QStringLiteral("a b"));
    EXPECT_EQ(request.header("x-store-id"), "17");
    EXPECT_EQ(request.header("X-Store-ID"), "17");
    EXPECT_TRUE(request.headers.contains("x-store-id"));
    EXPECT_FALSE(request.hasHeader("authorization"));
    // Key order and the real "2.0" survive the trip.
    EXPECT_EQ(json::dump(request.json()), R"({"name":"Tea","price":"2.0"})");
}

TEST_F(FakeBackendTest, UnmatchedRequestGets404AndIsRecorded)
{
    backend.onJson("GET", QStringLiteral("/api/v1/products/:id"), Json{{"id", 1}});

    const FakeAnswer unknown = send("GET", QStringLiteral("/api/v1/nothing?x=1"));
    const FakeAnswer emptyId = send("GET", QStringLiteral("/api/v1/products/"));
    const FakeAnswer wrongMethod = send("DELETE", QStringLiteral("/api/v1/products/1"));

    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json(),
              Json::parse(R"({"message":"No fake route for GET /api/v1/nothing"})"));
    EXPECT_EQ(emptyId.status, 404);
    EXPECT_EQ(wrongMethod.status, 404);
    EXPECT_EQ(backend.requests().size(), 3);
    EXPECT_EQ(backend.count("*", QStringLiteral("/api/v1/*")), 3);
    EXPECT_EQ(backend.count("GET", QStringLiteral("/api/v1/products/:id")), 0);
}

TEST_F(FakeBackendTest, LaterRouteOverridesEarlierAndThrowingHandlerGives500)
{
    backend.onJson("*", QStringLiteral("/api/*"), Json{{"from", "fallback"}});
    backend.onJson("GET", QStringLiteral("/api/v1/me"), Json{{"from", "default"}});
    backend.onJson("GET", QStringLiteral("/api/v1/me"), Json{{"from", "override"}}, 202);
    backend.on("GET", QStringLiteral("/api/v1/broken"),
               [](const RecordedRequest &, const RouteParams &) -> FakeResponse {
                   throw std::runtime_error("boom");
               });

    const FakeAnswer me = send("GET", QStringLiteral("/api/v1/me"));
    const FakeAnswer other = send("PATCH", QStringLiteral("/api/v1/other"));
    const FakeAnswer broken = send("GET", QStringLiteral("/api/v1/broken"));

    EXPECT_EQ(me.status, 202);
    EXPECT_EQ(me.json()["from"], "override");
    EXPECT_EQ(other.json()["from"], "fallback");
    EXPECT_EQ(broken.status, 500);
    EXPECT_EQ(broken.json()["message"], "Fake handler failed: boom");

    backend.clearRoutes();
    EXPECT_EQ(send("GET", QStringLiteral("/api/v1/me")).status, 404);
}

TEST_F(FakeBackendTest, SequenceAnswersInTurnAndRepeatsTheLast)
{
    backend.onSequence("POST", QStringLiteral("/api/v1/orders"),
                       {FakeResponse::json(503, Json{{"message", "busy"}}),
                        FakeResponse::raw(200, "plain", "text/plain"), FakeResponse::empty(204)});

    QList<int> statuses;
    QList<QByteArray> bodies;
    for (int i = 0; i < 4; ++i) {
        const FakeAnswer answer = send("POST", QStringLiteral("/api/v1/orders"), "{}");
        statuses.append(answer.status);
        bodies.append(answer.body);
    }

    EXPECT_EQ(statuses, QList<int>({503, 200, 204, 204}));
    EXPECT_EQ(bodies.at(1), "plain");
    EXPECT_TRUE(bodies.at(3).isEmpty());
    EXPECT_EQ(backend.count("POST", QStringLiteral("/api/v1/orders")), 4);
}

TEST_F(FakeBackendTest, DelayedAnswerDoesNotHoldUpOtherRequests)
{
    backend.on("GET", QStringLiteral("/slow"),
               FakeResponse::json(200, Json{{"slow", true}}).withDelay(1h));
    backend.onJson("GET", QStringLiteral("/fast"), Json{{"fast", true}});

    QNetworkReply *slow = start("GET", QStringLiteral("/slow"));
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", QStringLiteral("/slow")) == 1; }));
    const FakeAnswer fast = send("GET", QStringLiteral("/fast"));

    EXPECT_EQ(fast.json()["fast"], true);
    EXPECT_FALSE(slow->isFinished());
    EXPECT_EQ(backend.pendingResponses(), 1);
    delete slow;
}

TEST_F(FakeBackendTest, DelayRunsOnTheInjectedClock)
{
    backend.setClock(clock);
    backend.on("GET", QStringLiteral("/later"),
               FakeResponse::json(200, Json{{"done", true}}).withDelay(61s));

    QNetworkReply *reply = start("GET", QStringLiteral("/later"));
    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 1; }));
    clock.advance(60s);
    drainEvents();
    EXPECT_FALSE(reply->isFinished());

    clock.advance(1s);
    const FakeAnswer answer = await(finishFakeReply(reply));
    EXPECT_EQ(answer.json()["done"], true);
    EXPECT_TRUE(waitUntil([&] { return backend.pendingResponses() == 0; }));
}

TEST_F(FakeBackendTest, AnswersOnOneConnectionKeepRequestOrder)
{
    // Two pipelined requests; the first waits, so the second must wait behind it.
    backend.setClock(clock);
    backend.on("GET", QStringLiteral("/first"),
               FakeResponse::raw(200, "first", "text/plain").withDelay(5s));
    backend.on("GET", QStringLiteral("/second"), FakeResponse::raw(200, "second", "text/plain"));

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, backend.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("GET /first HTTP/1.1\r\nHost: x\r\n\r\nGET /second HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 2; }));
    drainEvents();
    EXPECT_EQ(socket.bytesAvailable(), 0);

    clock.advance(5s);
    QByteArray received;
    ASSERT_TRUE(waitUntil([&] {
        received += socket.readAll();
        return received.contains("second");
    }));
    EXPECT_LT(received.indexOf("first"), received.indexOf("second"));
}

TEST_F(FakeBackendTest, LargeAndChunkedBodies)
{
    const QByteArray big(4 * 1024 * 1024, 'x');
    backend.on("POST", QStringLiteral("/upload"),
               [](const RecordedRequest &request, const RouteParams &) {
                   return FakeResponse::json(200, Json{{"size", request.body.size()}});
               });
    backend.on("GET", QStringLiteral("/download"),
               FakeResponse::raw(200, big, "application/octet-stream"));

    EXPECT_EQ(send("POST", QStringLiteral("/upload"), big).json()["size"], big.size());
    EXPECT_EQ(send("GET", QStringLiteral("/download")).body, big);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, backend.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("POST /upload HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 3; }));
    EXPECT_EQ(backend.lastRequest().body, "hello world");
}

TEST_F(FakeBackendTest, NextRequestHandsOutRequestsInArrivalOrder)
{
    backend.onJson("*", QStringLiteral("/*"), Json::object());
    QNetworkReply *first = start("GET", QStringLiteral("/one"));
    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 1; }));
    QNetworkReply *second = start("PUT", QStringLiteral("/two"), "{}");

    EXPECT_EQ(await(backend.nextRequest()).path, QStringLiteral("/one"));
    EXPECT_EQ(await(backend.nextRequest()).method, "PUT");
    await(finishFakeReply(first));
    await(finishFakeReply(second));

    // Nothing more is coming: the wait ends with a failure instead of hanging the test.
    EXPECT_THROW(await(backend.nextRequest(10ms)), std::runtime_error);
    EXPECT_THROW((void)FakeBackend().lastRequest(), std::out_of_range);
}
