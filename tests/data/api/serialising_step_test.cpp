#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// The first request lingers in each phase; the log shows whether a later one overtook it.
class LingeringStep : public Interceptor {
public:
    LingeringStep(bool serialising, Clock &clock, QStringList &log)
        : m_serialising(serialising)
        , m_clock(clock)
        , m_log(log)
    {}

    bool isSerialising() const override { return m_serialising; }

    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override
    {
        co_await phase(QStringLiteral("request"), request.path);
        co_return request;
    }
    QCoro::Task<> onResponse(HttpResponse &, const HttpRequest &request) override
    {
        co_await phase(QStringLiteral("response"), request.path);
    }

private:
    QCoro::Task<> phase(QString name, QString path)
    {
        QStringList &log = m_log;
        log << name + QStringLiteral(" in ") + path;
        if (path == QLatin1String("/first"))
            co_await m_clock.sleepFor(1s);
        log << name + QStringLiteral(" out ") + path;
    }

    bool m_serialising;
    Clock &m_clock;
    QStringList &m_log;
};

TEST(SerialisingStep, HandlesOneRequestAtATimeInEachPhaseInArrivalOrder)
{
    for (const bool serialising : {true, false}) {
        SCOPED_TRACE(serialising);
        FakeClock clock;
        FakeBackend backend;
        backend.onJson("GET", QStringLiteral("/*"), Json::object());
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        QStringList log;
        connection->addInterceptor(std::make_unique<LingeringStep>(serialising, clock, log));
        ApiClient client(connection);

        auto first = client.get(QStringLiteral("/first"));
        auto second = client.get(QStringLiteral("/second"));
        drainEvents();
        if (serialising) {
            EXPECT_EQ(log, QStringList({"request in /first"}));
            EXPECT_TRUE(backend.requests().isEmpty());
        }
        clock.advance(1s);
        ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 2; }));
        ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("response in /first")); }));
        if (serialising) {
            // The second answer waits at the step while the first one lingers there.
            drainEvents();
            EXPECT_EQ(log.last(), QStringLiteral("response in /first"));
        }
        clock.advance(1s);
        await(std::move(first));
        await(std::move(second));

        if (serialising) {
            EXPECT_EQ(log.mid(0, 4), QStringList({"request in /first", "request out /first",
                                                  "request in /second", "request out /second"}));
        } else {
            EXPECT_EQ(log.mid(0, 2), QStringList({"request in /first", "request in /second"}));
        }
    }
}

} // namespace
