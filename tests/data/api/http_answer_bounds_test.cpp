// Hostile answers over loopback: each fails as unreadable at once, and the GUI thread keeps
// turning meanwhile. Time is measured as CPU time (of the GUI thread, or of the process), so a
// loaded machine that preempts the test changes nothing.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/gui_thread_cpu_watchdog.h"
#include "support/json_fields.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// The loopback backend on a thread of its own, so the GUI thread carries only the client.
class AnswerBoundsBackend {
public:
    AnswerBoundsBackend()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        onThread([this] { m_backend = std::make_unique<FakeBackend>(); });
    }
    ~AnswerBoundsBackend()
    {
        onThread([this] { m_backend.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    QUrl baseUrl() const { return m_backend->baseUrl(); }
    void on(const QByteArray &method, const QString &path, FakeResponse response)
    {
        onThread([&] { m_backend->on(method, path, std::move(response)); });
    }

private:
    void onThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    std::unique_ptr<FakeBackend> m_backend;
};

QByteArray answerBoundsNested(int levels, const char *open, const char *close)
{
    QByteArray text;
    for (int i = 0; i < levels; ++i)
        text += open;
    text += "1";
    for (int i = 0; i < levels; ++i)
        text += close;
    return text;
}

// A valid catalogue-like answer of about `bytes`, ending with a record whose keys are out of
// alphabetical order.
QByteArray answerBoundsPage(qsizetype bytes)
{
    QByteArray text = R"({"success":true,"data":[)";
    for (int i = 0; text.size() < bytes; ++i) {
        text += R"({"id":")" + QByteArray::number(i) +
                R"(","title":"Cola Zero 330ml","price":"1.25","stock":12,"weight":0.33,)"
                R"("tags":["drink","cold"],"variants":[{"sku":"SKU-)" +
                QByteArray::number(i) + R"(","barcode":"8900000001","price":1.25}]},)";
    }
    text += R"({"zeta":1,"alpha":2.0}]})";
    return text;
}

class HttpAnswerBoundsTest : public ::testing::Test {
protected:
    FakeClock clock;
    AnswerBoundsBackend backend;
    std::shared_ptr<HttpConnection> connection =
        std::make_shared<HttpConnection>(backend.baseUrl(), clock);
    ApiClient client{connection};
};

} // namespace

TEST_F(HttpAnswerBoundsTest, HostileAnswersFailAsUnreadableWithoutBlockingTheGuiThread)
{
    struct Case {
        const char *name;
        QByteArray body;
        QString expectedText;
    };
    const Case cases[] = {
        {"nested 100,000 deep", answerBoundsNested(100'000, R"({"k":)", R"(,"x":1})"),
         QStringLiteral("nested deeper than 128")},
        {"240 KB nested", answerBoundsNested(10'000, R"({"a":"level","k":)", R"(,"x":[1]})"),
         QStringLiteral("nested deeper than 128")},
        {"30 MB", "[" + QByteArray(30 * 1024 * 1024, '1') + "]",
         QStringLiteral("larger than 16 MB")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("GET", QStringLiteral("/hostile"),
                   FakeResponse::raw(200, c.body, "application/json"));
        GuiThreadCpuWatchdog watchdog;
        const double processBefore = cpuClockMs(CLOCK_PROCESS_CPUTIME_ID);
        QString failure;
        try {
            await(client.get(QStringLiteral("/hostile")));
        } catch (const FormatException &e) {
            failure = e.message();
        }
        const double processSpent = cpuClockMs(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
        EXPECT_TRUE(failure.contains(c.expectedText)) << failure.toStdString();
        EXPECT_LT(watchdog.longestMs(), 50.0);
        // The whole exchange, both ends and the kernel's copies, well inside a second: the
        // unbounded reader spent minutes or crashed. The margin is for sanitizer builds.
        EXPECT_LT(processSpent, 1000.0);
    }
}

TEST_F(HttpAnswerBoundsTest, LimitsFollowTheAnswersKind)
{
    const QByteArray oversized(HttpConnection::kAnswerBodyLimit + 1, 'x');
    backend.on("GET", QStringLiteral("/refused"),
               FakeResponse::raw(500, "{\"message\":\"" + oversized + "\"}", "application/json"));
    backend.on("GET", QStringLiteral("/document"),
               FakeResponse::raw(200, "%PDF-" + oversized, "application/pdf"));
    backend.on("GET", QStringLiteral("/deep-refusal"),
               FakeResponse::raw(422, answerBoundsNested(200, "[", "]"), "application/json"));

    // A refusal keeps its status; its unreadable body is no message.
    struct Refusal {
        QString path;
        int status;
    };
    const Refusal refusals[] = {{QStringLiteral("/refused"), 500},
                                {QStringLiteral("/deep-refusal"), 422}};
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.path.toStdString());
        try {
            await(client.get(r.path));
            ADD_FAILURE() << "the request succeeded";
        } catch (const RequestFailure &failure) {
            EXPECT_EQ(failure.kind(), FailureKind::BadResponse);
            ASSERT_TRUE(failure.response().has_value());
            EXPECT_EQ(failure.response()->statusCode, r.status);
            EXPECT_TRUE(failure.response()->body.is_null());
        }
    }

    // A document may be larger than any JSON answer, up to its own limit.
    const RequestOptions asBytes(HttpHeaders{}, Json{{kResponseBytesFlag, true}});
    const HttpResponse document = await(client.get(QStringLiteral("/document"), {}, asBytes), 30s);
    EXPECT_EQ(document.bytes.size(), oversized.size() + 5);
}

// A large answer decodes on the thread pool: the GUI thread turns on while it is read, and
// what arrives is whole, in the server's key order.
TEST_F(HttpAnswerBoundsTest, LargeAnswersDecodeOffTheGuiThread)
{
    const QByteArray page = answerBoundsPage(8 * 1024 * 1024);
    backend.on("GET", QStringLiteral("/page"), FakeResponse::raw(200, page, "application/json"));

    GuiThreadCpuWatchdog watchdog;
    const HttpResponse answer = await(client.get(QStringLiteral("/page")), 60s);
    // Decoding this answer on the GUI thread takes several hundred milliseconds; what stays
    // there (the request log's first lines of it) must keep within a stall's limit even while
    // the other tests load the machine.
    EXPECT_LT(watchdog.longestMs(), 100.0);

    const Json &data = fieldOf(answer.body, "data");
    ASSERT_TRUE(data.is_array());
    EXPECT_EQ(fieldOf(data.front(), "title"), Json("Cola Zero 330ml"));
    EXPECT_EQ(data.back().dump(), R"({"zeta":1,"alpha":2.0})");
}

// Decoding off the GUI thread never reorders answers: one that finished later resumes its
// caller later, even when it is small and the earlier one large, and also when the small one
// asked to be decoded on the pool too.
TEST(HttpAnswerOrder, AnswersResumeInTheOrderTheirRepliesFinished)
{
    for (const bool smallOnPool : {false, true}) {
        SCOPED_TRACE(smallOnPool ? "small on the pool" : "small inline");
        FakeClock clock;
        FakeBackend backend;
        backend.setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        ApiClient client{connection};
        backend.on("GET", QStringLiteral("/large"),
                   FakeResponse::raw(200, answerBoundsPage(4 * 1024 * 1024), "application/json"));
        backend.on("GET", QStringLiteral("/small"),
                   FakeResponse::json(200, {{"small", true}}).withDelay(1s));

        QStringList resumed;
        auto ask = [&client, &resumed](QString path, bool onPool) -> QCoro::Task<> {
            RequestOptions options;
            options.extra[kDecodeOnPoolFlag] = onPool;
            const HttpResponse answer = co_await client.get(path, {}, std::move(options));
            resumed << path + (answer.body.is_object() ? QString() : QStringLiteral(" unread"));
        };
        // The small answer waits on the clock until the large one is decoding on the pool.
        auto small = ask(QStringLiteral("/small"), smallOnPool);
        ASSERT_TRUE(waitUntil([&] { return backend.pendingResponses() == 1; }));
        auto large = ask(QStringLiteral("/large"), false);
        ASSERT_TRUE(waitUntil(
            [&] { return workThreadPool().activeThreadCount() > 0 || !resumed.isEmpty(); }, 60s));
        clock.advance(1s);

        ASSERT_TRUE(waitUntil([&] { return resumed.size() == 2; }, 60s));
        EXPECT_EQ(resumed, QStringList({QStringLiteral("/large"), QStringLiteral("/small")}));
    }
}
