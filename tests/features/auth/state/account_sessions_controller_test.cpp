// The account sessions page's rules without its widgets, against the demo's loopback
// authentication service: how each failure of a step reads, the times as shown, and the
// log line when the verification session cannot be ended.

#include "features/auth/state/account_sessions_controller.h"

#include "data/api/endpoints/kelvra_auth_api.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/log_capture.h"
#include "support/scoped_time_zone.h"

#include <QtCore/QTimeZone>

using namespace Qt::StringLiterals;
using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kSessionsLoginPath = u"/api/auth/login"_s;

class AccountSessionsControllerTest : public BackendSessionFixture {
protected:
    AccountSessionsControllerTest() { registerDemoRoutes(retail, restaurant, auth); }

    std::unique_ptr<AccountSessionsController> makeController()
    {
        auto controller = std::make_unique<AccountSessionsController>(
            container.read(kelvraAuthApiProvider), [this] { ++terminalChecks; },
            [](AccountSessionsController::Question) -> QCoro::Task<bool> { co_return true; });
        controller->setEmail(QString::fromLatin1(demo::kEmail));
        controller->setPassword(QString::fromLatin1(demo::kPassword));
        return controller;
    }

    int terminalChecks = 0;
};

TEST_F(AccountSessionsControllerTest, EachFailureReadsByTheFirstRuleThatFits)
{
    const struct {
        const char *name;
        FakeResponse answer;
        QString error;
    } cases[] = {
        {"a refusal of the error family gives its message",
         FakeResponse::json(422, Json{{"message", "These credentials do not match our records."},
                                      {"errors", {{"identifier", {"Wrong."}}}}}),
         u"These credentials do not match our records."_s},
        {"another refusal gives the answer's message",
         FakeResponse::json(503, Json{{"message", "Down for maintenance."}}),
         u"Down for maintenance."_s},
        {"a refusal that says nothing gives the connection sentence",
         FakeResponse::json(500, Json::array()),
         u"Could not complete the request. Check your connection and try again."_s},
        {"an answer of the wrong shape gives the format error",
         FakeResponse::json(200, Json{{"token_type", "Bearer"}}), QString()},
    };
    for (const auto &c : cases) {
        auth.on("POST", kSessionsLoginPath, c.answer);
        const auto controller = makeController();
        await(controller->signIn());
        ASSERT_TRUE(controller->error().has_value()) << c.name;
        if (!c.error.isEmpty())
            EXPECT_EQ(*controller->error(), c.error) << c.name;
        else
            EXPECT_FALSE(controller->error()->startsWith(u"Could not complete"_s))
                << c.name << ": " << controller->error()->toStdString();
        EXPECT_FALSE(controller->isVerified()) << c.name;
        EXPECT_FALSE(controller->isBusy()) << c.name;
        EXPECT_EQ(controller->password(), QString::fromLatin1(demo::kPassword))
            << c.name << ": a refusal keeps what was typed";
    }
}

TEST_F(AccountSessionsControllerTest,
       AMalformedListShowsItsFormatErrorAndARevocationChecksTheTerminal)
{
    const auto controller = makeController();
    await(controller->signIn());
    ASSERT_TRUE(controller->isVerified());
    ASSERT_EQ(controller->shownSessions().size(), 1);

    await(controller->revoke(controller->shownSessions().first()));
    EXPECT_EQ(terminalChecks, 1);
    EXPECT_TRUE(controller->shownSessions().isEmpty());

    auth.onJson("GET", u"/api/auth/sessions"_s, Json{{"success", false}});
    await(controller->refresh());
    EXPECT_EQ(controller->error(), u"Invalid account sessions response."_s);
    EXPECT_TRUE(controller->isVerified()) << "only a 401 ends the verification";
}

TEST_F(AccountSessionsControllerTest, TimesReadInLocalTimeToTheSecond)
{
    const ScopedTimeZone zone("Indian/Maldives");
    const struct {
        std::optional<QDateTime> moment;
        QString shown;
    } cases[] = {
        {QDateTime::fromString(u"2024-03-05T09:07:09.750Z"_s, Qt::ISODateWithMs),
         u"2024-03-05 14:07:09"_s},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), QTimeZone::utc()),
         u"2025-01-01 04:59:59"_s},
        {std::nullopt, u"Not recorded"_s},
        {QDateTime(), u"Not recorded"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AccountSessionsController::timeText(c.moment), c.shown) << c.shown.toStdString();
}

TEST_F(AccountSessionsControllerTest, ASessionThatCannotBeEndedIsOnlyLogged)
{
    auth.onJson("POST", u"/api/auth/logout"_s, Json{{"message", "Try later."}}, 503);
    const LogCapture log("kelvra.KelvraAuth");
    {
        const auto controller = makeController();
        await(controller->signIn());
        ASSERT_TRUE(controller->isVerified());
    }
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", u"/api/auth/logout"_s) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !log.entries().isEmpty(); }));
    EXPECT_TRUE(
        log.all().startsWith(u"Account verification session cleanup could not be confirmed: "_s))
        << log.all().toStdString();
    EXPECT_TRUE(log.all().endsWith(u" (503)."_s)) << log.all().toStdString();
}

} // namespace
