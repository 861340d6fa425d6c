#include "data/api/http_connection.h"

#include "data/api/api_client.h"
#include "data/api/interceptors/error_interceptor.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/raw_tcp_fake.h"
#include "support/reply_finish_hook.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// Records each phase it sees; can reject or throw in a chosen phase.
class RecordingStep : public Interceptor {
public:
    enum class Act { Pass, Reject, Throw };

    RecordingStep(QString name, QStringList &log)
        : m_name(std::move(name))
        , m_log(log)
    {}

    Act onRequestAct = Act::Pass;
    Act onResponseAct = Act::Pass;

    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override
    {
        m_log << m_name + QStringLiteral(":request");
        request.setHeader("X-Steps", request.header("X-Steps") + m_name.toUtf8());
        if (onRequestAct == Act::Reject)
            throw RequestFailure(request, FailureKind::Unknown, std::nullopt, nullptr,
                                 QStringLiteral("rejected by ") + m_name);
        if (onRequestAct == Act::Throw)
            throw std::runtime_error("storage broke");
        co_return request;
    }

    QCoro::Task<> onResponse(HttpResponse &response, const HttpRequest &request) override
    {
        m_log << m_name + QStringLiteral(":response");
        if (onResponseAct == Act::Reject)
            throw RequestFailure(request, FailureKind::BadResponse, response, nullptr,
                                 QStringLiteral("response rejected by ") + m_name);
        if (onResponseAct == Act::Throw)
            throw std::runtime_error("storage broke");
        response.body["seen_by"] =
            response.body.value("seen_by", std::string()) + m_name.toStdString();
        co_return;
    }

    QCoro::Task<RequestFailure> onError(RequestFailure failure) override
    {
        m_log << m_name + QStringLiteral(":error");
        co_return failure;
    }

private:
    QString m_name;
    QStringList &m_log;
};

RequestFailure failureOf(QCoro::Task<HttpResponse> task)
{
    try {
        await(std::move(task));
    } catch (const RequestFailure &failure) {
        return failure;
    }
    throw std::logic_error("request succeeded");
}

QString codeOf(const RequestFailure &failure)
{
    try {
        std::rethrow_exception(failure.error());
    } catch (const AppException &e) {
        return e.code().value_or(QString());
    } catch (...) {
        return QStringLiteral("not an AppException");
    }
}

class HttpConnectionTest : public ::testing::Test {
protected:
    RecordingStep &addStep(const QString &name)
    {
        auto step = std::make_unique<RecordingStep>(name, log);
        RecordingStep &ref = *step;
        connection->addInterceptor(std::move(step));
        return ref;
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<HttpConnection> connection =
        std::make_shared<HttpConnection>(backend.baseUrl(), clock);
    ApiClient client{connection};
    QStringList log;
};

} // namespace

TEST_F(HttpConnectionTest, SendsMethodsWithHeadersQueryAndJsonBodies)
{
    backend.onJson("*", QStringLiteral("/api/v1/items"), {{"ok", true}});

    const HttpResponse got = await(
        client.get(QStringLiteral("/api/v1/items"),
                   {{QStringLiteral("phone"), QStringLiteral("+960 7771234")},
                    {QStringLiteral("q"), QStringLiteral("a&b=c")}},
                   RequestOptions{{{"authorization", "Bearer step-up"}, {"Accept", "text/plain"}},
                                  Json::object(),
                                  std::nullopt}));
    EXPECT_EQ(got.statusCode, 200);
    EXPECT_EQ(got.body, Json({{"ok", true}}));
    RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.queryValue(QStringLiteral("phone")), QStringLiteral("+960 7771234"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("q")), QStringLiteral("a&b=c"));
    EXPECT_EQ(sent.header("authorization"), "Bearer step-up");
    EXPECT_EQ(sent.header("accept"), "text/plain");
    EXPECT_EQ(sent.header("content-type"), "application/json");

    struct Case {
        QByteArray method;
        std::function<QCoro::Task<HttpResponse>()> call;
    };
    const Json data = {{"total", "10.00"}, {"lines", {1, 2}}};
    const Case cases[] = {
        {"POST", [&] { return client.post(QStringLiteral("/api/v1/items"), data); }},
        {"PUT", [&] { return client.put(QStringLiteral("api/v1/items"), data); }},
        {"PATCH", [&] { return client.patch(QStringLiteral("/api/v1/items"), data); }},
        {"DELETE", [&] { return client.del(QStringLiteral("/api/v1/items"), data); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method.toStdString());
        await(c.call());
        sent = backend.lastRequest();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.path, QStringLiteral("/api/v1/items"));
        EXPECT_EQ(sent.json(), data);
        EXPECT_EQ(sent.header("content-type"), "application/json");
    }

    await(client.post(QStringLiteral("/api/v1/items"), std::nullopt,
                      RequestOptions{{}, Json::object(), QByteArray("text/csv")}));
    EXPECT_EQ(backend.lastRequest().header("content-type"), "text/csv");
}

TEST_F(HttpConnectionTest, AnswerBodyIsJsonOnlyWhenDeclaredJson)
{
    backend.on("GET", QStringLiteral("/text"),
               FakeResponse::raw(200, "{\"looks\":\"json\"}", "text/plain"));
    backend.on("GET", QStringLiteral("/list"),
               FakeResponse::raw(200, "[1,2.0]", "application/json; charset=utf-8"));
    EXPECT_EQ(await(client.get(QStringLiteral("/text"))).body, Json("{\"looks\":\"json\"}"));
    const Json list = await(client.get(QStringLiteral("/list"))).body;
    EXPECT_EQ(list.dump(), "[1,2.0]");
}

TEST_F(HttpConnectionTest, StepsRunInChainOrderOnEachPhase)
{
    addStep(QStringLiteral("A"));
    addStep(QStringLiteral("B"));
    backend.onJson("GET", QStringLiteral("/ok"), Json::object());
    backend.onJson("GET", QStringLiteral("/missing"), Json::object(), 404);

    await(client.get(QStringLiteral("/ok")));
    EXPECT_EQ(log, QStringList({"A:request", "B:request", "A:response", "B:response"}));
    EXPECT_EQ(backend.lastRequest().header("x-steps"), "AB");

    log.clear();
    const RequestFailure failure = failureOf(client.get(QStringLiteral("/missing")));
    EXPECT_EQ(failure.kind(), FailureKind::BadResponse);
    EXPECT_EQ(log, QStringList({"A:request", "B:request", "A:error", "B:error"}));
}

TEST_F(HttpConnectionTest, RejectionSkipsEverythingAfterIt)
{
    RecordingStep &first = addStep(QStringLiteral("A"));
    addStep(QStringLiteral("B"));
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    backend.onJson("GET", QStringLiteral("/ok"), Json::object());

    first.onRequestAct = RecordingStep::Act::Reject;
    RequestFailure failure = failureOf(client.get(QStringLiteral("/ok")));
    EXPECT_EQ(failure.message(), QStringLiteral("rejected by A"));
    EXPECT_FALSE(failure.error()); // not mapped
    EXPECT_EQ(log, QStringList({"A:request"}));
    EXPECT_TRUE(backend.requests().isEmpty());

    log.clear();
    first.onRequestAct = RecordingStep::Act::Pass;
    first.onResponseAct = RecordingStep::Act::Reject;
    failure = failureOf(client.get(QStringLiteral("/ok")));
    EXPECT_EQ(failure.message(), QStringLiteral("response rejected by A"));
    EXPECT_FALSE(failure.error());
    EXPECT_EQ(log, QStringList({"A:request", "B:request", "A:response"}));
}

TEST_F(HttpConnectionTest, StepThatThrowsFailsAsUnknownThroughTheErrorSteps)
{
    addStep(QStringLiteral("A")).onRequestAct = RecordingStep::Act::Throw;
    addStep(QStringLiteral("B"));
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());

    const RequestFailure failure = failureOf(client.get(QStringLiteral("/ok")));
    EXPECT_EQ(failure.kind(), FailureKind::Unknown);
    EXPECT_EQ(codeOf(failure), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(log, QStringList({"A:request", "A:error", "B:error"}));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(HttpConnectionTest, ResponseStepsShareOneAnswerAndAThrowingOneFailsWithIt)
{
    addStep(QStringLiteral("A"));
    RecordingStep &second = addStep(QStringLiteral("B"));
    backend.onJson("GET", QStringLiteral("/ok"), {{"items", Json::array({1, 2})}});

    const HttpResponse answer = await(client.get(QStringLiteral("/ok")));
    EXPECT_EQ(answer.body, Json({{"items", Json::array({1, 2})}, {"seen_by", "AB"}}));

    log.clear();
    second.onResponseAct = RecordingStep::Act::Throw;
    const RequestFailure failure = failureOf(client.get(QStringLiteral("/ok")));
    EXPECT_EQ(failure.kind(), FailureKind::Unknown);
    ASSERT_TRUE(failure.response());
    EXPECT_EQ(failure.response()->statusCode, 200);
    EXPECT_EQ(failure.response()->body, Json({{"items", Json::array({1, 2})}, {"seen_by", "A"}}));
    EXPECT_EQ(log, QStringList({"A:request", "B:request", "A:response", "B:response", "A:error",
                                "B:error"}));
}

TEST_F(HttpConnectionTest, CancelTokenFailsTheRequestAsCancelled)
{
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    backend.on("GET", QStringLiteral("/slow"),
               FakeResponse::json(200, Json::object()).withDelay(10s));
    backend.setClock(clock);

    CancelToken token;
    auto task = client.get(QStringLiteral("/slow"), {}, {}, token);
    ASSERT_TRUE(waitUntil([&] { return !backend.requests().isEmpty(); }));
    token.cancel();
    const RequestFailure failure = failureOf(std::move(task));
    EXPECT_EQ(failure.kind(), FailureKind::Cancelled);
    EXPECT_EQ(codeOf(failure), QStringLiteral("REQUEST_CANCELLED"));

    const RequestFailure early = failureOf(client.get(QStringLiteral("/slow"), {}, {}, token));
    EXPECT_EQ(early.kind(), FailureKind::Cancelled);
    EXPECT_EQ(backend.requests().size(), 1);
}

// A write whose answer is complete is done, even when a 60 s timer fires in the turn in which
// the answer finishes: the time-out had not yet aborted it.
TEST_F(HttpConnectionTest, AFinishedAnswerWinsOverATimeOutInTheSameTurn)
{
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    backend.onJson("POST", QStringLiteral("/api/v1/orders"), Json{{"id", "5001"}}, 201);
    ReplyFinishHook hook([&] { clock.advance(HttpConnection::kReceiveTimeout); });

    const HttpResponse response =
        await(client.post(QStringLiteral("/api/v1/orders"), Json{{"total", "10.00"}}));

    EXPECT_EQ(hook.calls(), 1);
    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.body, (Json{{"id", "5001"}}));
    EXPECT_EQ(clock.pendingCount(), 0);
}

class HttpConnectionRawTest : public ::testing::Test {
protected:
    HttpConnectionRawTest()
    {
        fake.setClock(clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    }

    FakeClock clock;
    RawTcpFake fake;
    std::shared_ptr<HttpConnection> connection =
        std::make_shared<HttpConnection>(fake.baseUrl(), clock);
    ApiClient client{connection};
};

TEST_F(HttpConnectionRawTest, SilentServerTimesOutOnTheClock)
{
    fake.hang();
    auto task = client.post(QStringLiteral("/api/v1/orders"), Json{{"total", "10.00"}});
    ASSERT_TRUE(fake.waitForBytes(1));
    drainEvents();
    clock.advance(59s);
    drainEvents();
    EXPECT_EQ(fake.connectionCount(), 1);
    clock.advance(1s);

    const RequestFailure failure = failureOf(std::move(task));
    EXPECT_TRUE(failure.kind() == FailureKind::ReceiveTimeout ||
                failure.kind() == FailureKind::SendTimeout ||
                failure.kind() == FailureKind::ConnectionTimeout);
    EXPECT_EQ(codeOf(failure), QStringLiteral("TIMEOUT"));
    EXPECT_EQ(failure.message(), QStringLiteral("Connection timed out. Please try again."));
}

TEST_F(HttpConnectionRawTest, ResetIsNoInternet)
{
    fake.resetAfterRequest();
    const RequestFailure failure = failureOf(client.get(QStringLiteral("/api/v1/orders")));
    EXPECT_EQ(failure.kind(), FailureKind::ConnectionError);
    EXPECT_EQ(codeOf(failure), QStringLiteral("NO_INTERNET"));
    EXPECT_FALSE(failure.response());
}

TEST_F(HttpConnectionRawTest, StatusBelow200IsABadResponse)
{
    fake.respondRaw("HTTP/1.1 199 Odd\r\nContent-Type: application/json\r\n"
                    "Content-Length: 2\r\nConnection: close\r\n\r\n{}");
    const RequestFailure failure = failureOf(client.get(QStringLiteral("/api/v1/orders")));
    EXPECT_EQ(failure.kind(), FailureKind::BadResponse);
    EXPECT_EQ(codeOf(failure), QStringLiteral("HTTP_199"));
}

// Destroying a connection with a request in flight resumes the waiter with a cancellation; its
// timers go with the request, so nothing later reaches the freed reply.
TEST_F(HttpConnectionRawTest, DestroyingTheConnectionCancelsTheRequestInFlight)
{
    fake.hang();
    auto doomed = std::make_unique<HttpConnection>(fake.baseUrl(), clock);
    doomed->addInterceptor(std::make_unique<ErrorInterceptor>());
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/v1/orders");
    request.body = Json{{"total", "10.00"}};
    auto task = doomed->send(request);
    ASSERT_TRUE(fake.waitForBytes(1));
    drainEvents();

    doomed.reset();
    const RequestFailure failure = failureOf(std::move(task));
    EXPECT_EQ(failure.kind(), FailureKind::Cancelled);
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(HttpConnection::kReceiveTimeout);
    drainEvents();
}
