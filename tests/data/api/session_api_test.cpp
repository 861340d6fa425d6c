#include "data/api/endpoints/session_api.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class SessionApiTest : public ::testing::Test {
protected:
    SessionApiTest()
    {
        backend.setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        api = std::make_shared<SessionApi>(std::make_shared<ApiClient>(connection));
        backend.on("POST", QStringLiteral("/api/v1/pos/sessions/open"),
                   FakeResponse::json(200, Json{{"data", nullptr}}));
        backend.on("PUT", QStringLiteral("/api/v1/pos/sessions/:id/close"),
                   FakeResponse::json(200, Json{{"data", nullptr}}));
        backend.on("POST", QStringLiteral("/api/v1/pos/sessions/:id/cash-movement"),
                   FakeResponse::json(200, Json{{"data", nullptr}}));
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<SessionApi> api;
};

} // namespace

TEST_F(SessionApiTest, OptionalKeysAreLeftOutAndBackdatedTimesGoInUtc)
{
    const QDateTime local(QDate(2026, 3, 1), QTime(9, 30), QTimeZone(5 * 3600));
    await(api->openSession(Money::fromReal(150), std::nullopt, std::nullopt, QString(),
                           Json::object(), local));
    EXPECT_EQ(backend.lastRequest().json(),
              (Json{{"opening_balance", 150.0}, {"opened_at", "2026-03-01T04:30:00.000Z"}}));

    await(api->openSession(Money::fromReal(150), QStringLiteral("L1"), QStringLiteral("R1"),
                           QStringLiteral("n"), Json{{"100", 1}}));
    const Json open = backend.lastRequest().json();
    EXPECT_EQ(open.dump(), Json({{"opening_balance", 150.0},
                                 {"register_id", "R1"},
                                 {"location_id", "L1"},
                                 {"notes", "n"},
                                 {"opening_denominations", Json{{"100", 1}}}})
                               .dump());

    SessionClosing closing;
    closing.sessionId = QStringLiteral("S1");
    closing.closingBalance = Money::fromReal(90);
    closing.notes = QString();
    await(api->closeSession(closing));
    EXPECT_EQ(backend.lastRequest().json(), (Json{{"closing_balance", 90.0}}));

    await(api->recordCashMovement(QStringLiteral("S1"), QStringLiteral("cash_in"),
                                  Money::fromReal(5), QString(), QString()));
    EXPECT_EQ(backend.lastRequest().json().dump(),
              Json({{"type", "cash_in"}, {"amount", 5.0}, {"reason", ""}}).dump());
}
