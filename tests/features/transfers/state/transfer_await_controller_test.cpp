// The checkout's wait for a bank transfer on a fake clock against a loopback backend: when it
// closes by itself, which captured transfers are candidates (cents, currency, window), the
// slow hint, one check in flight at most, and the texts of each phase.

#include "data/api/endpoints/transfer_monitor_api.h"
#include "data/repositories/transfer_monitor_repository.h"
#include "features/transfers/state/transfer_await_controller.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kAwaitSettingsPath = u"/api/v1/transfer-monitor/settings"_s;
const QString kAwaitTransfersPath = u"/api/v1/transfer-monitor/transfers"_s;
const QString kAwaitCheckoutPath = u"/api/v1/transfer-monitor/checkout-candidates"_s;

Json awaitSettings(bool enabled, bool posDialog, Json tolerance = 2)
{
    return Json{{"data",
                 {{"settings",
                   {{"enabled", enabled},
                    {"mode", "record"},
                    {"amount_tolerance", std::move(tolerance)},
                    {"pos_dialog", posDialog}}}}}};
}

class TransferAwaitControllerTest : public BackendSessionFixture {
protected:
    std::unique_ptr<TransferAwaitController> open(Money due, bool restaurant = false)
    {
        auto api =
            std::make_shared<TransferMonitorApi>(restaurant ? restaurantClient() : retailClient());
        auto controller = std::make_unique<TransferAwaitController>(
            std::make_shared<TransferMonitorRepository>(api), clock, std::move(due), restaurant);
        controller->setOnManual([this] { ++manualCloses; });
        controller->start();
        waitUntil([&] {
            return manualCloses > 0 || controller->state().phase != TransferAwaitPhase::checking;
        });
        waitUntil([&] { return !controller->isChecking(); });
        return controller;
    }

    Json transfer(const char *id, Json amount, const char *currency = "MVR",
                  std::optional<qint64> secondsAgo = 10)
    {
        Json json{{"id", id},
                  {"status", "pending"},
                  {"amount", std::move(amount)},
                  {"currency", currency},
                  {"sender_name", "Ali"},
                  {"bank", "BML"}};
        if (secondsAgo)
            json["received_at"] =
                clock.now().addSecs(-*secondsAgo).toUTC().toString(Qt::ISODate).toStdString();
        return json;
    }

    void pending(Json list) { retail.onJson("GET", kAwaitTransfersPath, Json{{"data", list}}); }

    int manualCloses = 0;
};

QStringList candidateIds(const TransferAwaitController &controller)
{
    QStringList ids;
    for (const IncomingTransferModel &candidate : controller.state().candidates)
        ids << candidate.id;
    return ids;
}

} // namespace

TEST_F(TransferAwaitControllerTest, ARetailWaitClosesByItselfOnlyWhenTheMonitorSaysSo)
{
    struct Case {
        const char *name;
        FakeResponse settings;
        bool closesManual;
    };
    const Case cases[] = {
        {"monitor off", FakeResponse::json(200, awaitSettings(false, true)), true},
        {"no checkout verification", FakeResponse::json(200, awaitSettings(true, false)), true},
        {"settings that cannot be read", FakeResponse::json(500, {{"message", "down"}}), false},
        {"an answer of the wrong shape", FakeResponse::json(200, {{"data", "x"}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manualCloses = 0;
        retail.on("GET", kAwaitSettingsPath, c.settings);
        pending(Json::array());
        const auto controller = open(Money::fromCents(10000, u"MVR"_s));
        EXPECT_EQ(manualCloses, c.closesManual ? 1 : 0);
        if (c.closesManual)
            continue;
        // Never passed as confirmed: the cashier confirms by hand or gives up.
        EXPECT_EQ(controller->state().phase, TransferAwaitPhase::error);
        EXPECT_EQ(controller->title(), u"Unable to check transfers"_s);
        EXPECT_TRUE(controller->offersManual());
        EXPECT_TRUE(controller->emphasisesManual());
        EXPECT_EQ(controller->dismissLabel(), u"Cancel"_s);
        EXPECT_EQ(retail.count("GET", kAwaitTransfersPath), 0);
    }
}

TEST_F(TransferAwaitControllerTest, ARestaurantWithTheMonitorOffCanOnlyClose)
{
    restaurant.onJson("GET", kAwaitSettingsPath, awaitSettings(false, true));
    const auto controller = open(Money::fromCents(10000, u"MVR"_s), true);
    EXPECT_EQ(manualCloses, 0);
    EXPECT_EQ(controller->title(), u"Unable to check transfers"_s);
    EXPECT_EQ(controller->note(),
              u"The transfer monitor is off. Verify the payment directly with the bank."_s);
    EXPECT_FALSE(controller->offersManual());
    EXPECT_EQ(controller->dismissLabel(), u"Close"_s);
}

TEST_F(TransferAwaitControllerTest, CloseAmountsInTheSalesCurrencyAreListedClosestFirst)
{
    retail.onJson("GET", kAwaitSettingsPath, awaitSettings(true, true));
    pending(Json::array({transfer("far", 101.50), transfer("near", 99.00),
                         transfer("dollars", 100.00, "USD"), transfer("beyond", 102.01),
                         transfer("unreadable", "???")}));
    const auto controller = open(Money::fromCents(10000, u"MVR"_s));
    ASSERT_EQ(controller->state().phase, TransferAwaitPhase::matched);
    EXPECT_EQ(candidateIds(*controller), (QStringList{u"near"_s, u"far"_s}));
    EXPECT_EQ(controller->title(), u"Transfer found"_s);
    EXPECT_EQ(
        controller->candidatesLine(),
        u"2 close-amount transfers for MVR 100.00 arrived. Pick the one from this customer:"_s);
    EXPECT_EQ(controller->acceptLabel(), QString());
    EXPECT_EQ(controller->candidateSubtitle(controller->state().candidates.front()),
              u"MVR 99.00 (differs by 1.00) · BML · just now"_s);
    EXPECT_EQ(retail.lastRequest().rawQuery, "status=pending");
}

TEST_F(TransferAwaitControllerTest, ToleranceWindowAndCurrencyDecideACandidate)
{
    struct Case {
        const char *name;
        Json tolerance;
        Json transfer;
        bool candidate;
    };
    const Case cases[] = {
        {"under half a cent above with no tolerance", 0, transfer("t", 100.004), true},
        {"over half a cent above with no tolerance", 0, transfer("t", 100.006), false},
        {"another currency of the same figure", 2, transfer("t", 100.00, "USD"), false},
        {"no currency at all", 2, Json{{"id", "t"}, {"amount", 100.0}}, false},
        {"arrived before the window", 2, transfer("t", 100.00, "MVR", 181), false},
        {"arrived inside the window", 2, transfer("t", 100.00, "MVR", 179), true},
        {"no receive time", 2, transfer("t", 100.00, "MVR", std::nullopt), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.onJson("GET", kAwaitSettingsPath, awaitSettings(true, true, c.tolerance));
        pending(Json::array({c.transfer}));
        const auto controller = open(Money::fromCents(10000, u"MVR"_s));
        EXPECT_EQ(controller->state().phase == TransferAwaitPhase::matched, c.candidate);
    }
}

TEST_F(TransferAwaitControllerTest, OneCandidateOffersItsOwnAcceptButton)
{
    struct Case {
        const char *name;
        Json amount;
        const char *title;
        const char *accept;
        const char *difference;
    };
    const Case cases[] = {
        {"exact", 100.00, "Transfer received", "Complete sale", ""},
        {"above", 100.50, "Transfer found", "Accept and complete",
         "MVR 0.50 MORE than the amount due."},
        {"below", 99.25, "Transfer found", "Accept and complete",
         "MVR 0.75 LESS than the amount due. Collect the difference or accept it."},
    };
    retail.onJson("GET", kAwaitSettingsPath, awaitSettings(true, true));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pending(Json::array({transfer("t", c.amount)}));
        const auto controller = open(Money::fromCents(10000, u"MVR"_s));
        ASSERT_EQ(controller->state().candidates.size(), 1);
        const IncomingTransferModel &found = controller->state().candidates.front();
        EXPECT_EQ(controller->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(controller->acceptLabel(), QString::fromUtf8(c.accept));
        EXPECT_EQ(controller->candidateDifferenceLine(found), QString::fromUtf8(c.difference));
        EXPECT_EQ(controller->candidateFromLine(found), u"from Ali · BML"_s);
    }
}

TEST_F(TransferAwaitControllerTest, AfterSeventyFiveSecondsTheCashierIsPointedToConfirmByHand)
{
    retail.onJson("GET", kAwaitSettingsPath, awaitSettings(true, true));
    pending(Json::array());
    const auto controller = open(Money::fromCents(10000, u"MVR"_s));
    EXPECT_EQ(controller->state().phase, TransferAwaitPhase::waiting);
    EXPECT_TRUE(controller->offersManual());
    EXPECT_FALSE(controller->emphasisesManual());
    EXPECT_EQ(controller->note(), u"Ask the customer to transfer now. The sale completes "
                                  u"automatically when the bank alert arrives."_s);

    for (int tick = 0; tick < 30; ++tick) {
        clock.advance(std::chrono::milliseconds(2500));
        waitUntil([&] { return !controller->isChecking(); });
    }
    EXPECT_EQ(controller->state().phase, TransferAwaitPhase::slow);
    EXPECT_TRUE(controller->emphasisesManual());
    EXPECT_EQ(controller->note(), u"Haven't seen the transfer yet. Ask the customer to show the "
                                  u"transfer screen, or confirm manually below."_s);
    EXPECT_EQ(controller->checksSent(), 31);

    pending(Json::array({transfer("late", 100.00)}));
    clock.advance(std::chrono::milliseconds(2500));
    waitUntil([&] { return controller->state().phase == TransferAwaitPhase::matched; });
    EXPECT_EQ(candidateIds(*controller), QStringList{u"late"_s});
    // Found: no more checks.
    const int sent = controller->checksSent();
    clock.advance(std::chrono::seconds(10));
    drainEvents();
    EXPECT_EQ(controller->checksSent(), sent);
}

TEST_F(TransferAwaitControllerTest, ASlowServerHasOneCheckInFlightAtATime)
{
    retail.onJson("GET", kAwaitSettingsPath, awaitSettings(true, true));
    retail.on(
        "GET", kAwaitTransfersPath,
        FakeResponse::json(200, Json{{"data", Json::array()}}).withDelay(std::chrono::seconds(6)));
    auto api = std::make_shared<TransferMonitorApi>(retailClient());
    TransferAwaitController controller(std::make_shared<TransferMonitorRepository>(api), clock,
                                       Money::fromCents(10000, u"MVR"_s), false);
    controller.start();
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kAwaitTransfersPath) == 1; }));
    // Two ticks pass while the first check is answered 6 s later.
    for (int step = 0; step < 5; ++step) {
        clock.advance(std::chrono::milliseconds(1000));
        drainEvents();
        EXPECT_EQ(retail.count("GET", kAwaitTransfersPath), 1) << step;
    }
    clock.advance(std::chrono::milliseconds(1000));
    // The tick that waited runs once the first check has ended.
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kAwaitTransfersPath) == 2; }));
    drainEvents();
    EXPECT_EQ(retail.count("GET", kAwaitTransfersPath), 2);
    controller.close();
    clock.advance(std::chrono::seconds(20));
    drainEvents();
    EXPECT_EQ(retail.count("GET", kAwaitTransfersPath), 2);
}

TEST_F(TransferAwaitControllerTest, ARestaurantTakesTheServersCandidatesAndRetriesAfterAFailure)
{
    restaurant.onJson("GET", kAwaitSettingsPath, awaitSettings(true, false));
    restaurant.onJson("GET", kAwaitCheckoutPath, {{"message", "down"}}, 500);
    const auto controller = open(Money::fromCents(1250, u"MVR"_s), true);
    EXPECT_EQ(controller->state().phase, TransferAwaitPhase::waiting)
        << "a restaurant checks whatever checkout verification says";
    EXPECT_EQ(controller->note(), u"Could not check bank alerts. Retrying…"_s);
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "amount=12.50&currency=MVR");

    restaurant.onJson("GET", kAwaitCheckoutPath,
                      Json{{"data", Json::array({transfer("bistro", 12.50)})}});
    clock.advance(std::chrono::milliseconds(2500));
    waitUntil([&] { return controller->state().phase == TransferAwaitPhase::matched; });
    EXPECT_EQ(controller->state().errorText, std::nullopt);
    EXPECT_EQ(controller->title(), u"Transfer received"_s);
    EXPECT_EQ(controller->acceptLabel(), u"Use this alert"_s);
    EXPECT_EQ(controller->candidateReceivedLine(controller->state().candidates.front()),
              u"Received just now"_s);
}

TEST(TransferAwaitTimeAgoTest, WholeMinutesThenWholeHours)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    const struct {
        qint64 secondsAgo;
        const char *text;
    } cases[] = {{-300, "just now"},   {59, "just now"},    {60, "1m ago"},
                 {59 * 60, "59m ago"}, {60 * 60, "1h ago"}, {90 * 60, "1h ago"}};
    for (const auto &c : cases)
        EXPECT_EQ(TransferAwaitController::timeAgo(now.addSecs(-c.secondsAgo), now),
                  QString::fromUtf8(c.text))
            << c.secondsAgo;
}
