// The bank-transfer page's rules without widgets: the two edit dialogs' checks, what "Finish"
// saves, texts in the store's own currency, the relative times of the lists, and the capture
// service's storage steps.

#include "data/models/auth_models.h"
#include "features/transfers/state/incoming_transfers_controller.h"
#include "features/transfers/state/transfer_capture_provider.h"
#include "features/transfers/state/transfer_monitor_controller.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/ref.h"
#include "session/session_context.h"
#include "storage/secure_storage_service.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

TransferMonitorSettings monitorSettings(Json json)
{
    return TransferMonitorSettings::fromJson(json);
}

class TransferMonitorControllerTest : public BackendSessionFixture {
protected:
    TransferMonitorControllerTest()
    {
        container.overrideProvider(sessionContextProvider, [this](Ref &) {
            AuthState state;
            return SessionContext(state.copyWith(
                {.selectedStore = StoreModel::fromJson(
                     Json{{"id", "11"}, {"name", "Mart"}, {"currency", currency.toStdString()}}),
                 .selectedStoreBackend = StoreBackend::retail}));
        });
    }
    QString currency = u"USD"_s;
};

} // namespace

TEST(TransferMonitorRulesTest, TheSearchWindowIsAWholeNumberOfHoursFromOneTo168)
{
    const struct {
        const char *text;
        std::optional<int> hours;
    } cases[] = {{"1", 1},
                 {"168", 168},
                 {" 24 ", 24},
                 {"0", std::nullopt},
                 {"169", std::nullopt},
                 {"24.5", std::nullopt},
                 {"", std::nullopt},
                 {"-3", std::nullopt},
                 {"1e2", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(TransferMonitorController::windowHoursOf(QString::fromUtf8(c.text)), c.hours)
            << c.text;
    EXPECT_EQ(TransferMonitorController::windowRefusal(), u"Enter a whole number from 1 to 168."_s);
}

TEST(TransferMonitorRulesTest, AToleranceIsZeroOrMoreInCents)
{
    const struct {
        const char *text;
        std::optional<std::int64_t> cents;
    } cases[] = {{"0", 0},
                 {"2.5", 250},
                 {" 1.25 ", 125},
                 {"-1", std::nullopt},
                 {"abc", std::nullopt},
                 // Kept to the cent as typed: a third decimal is refused, not rounded.
                 {"2.555", std::nullopt},
                 {"1e2", std::nullopt},
                 {"", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(TransferMonitorController::toleranceCentsOf(QString::fromUtf8(c.text)), c.cents)
            << c.text;
}

TEST(TransferMonitorRulesTest, FinishingKeepsTheStoredLimitToTheCentAndOtherModesEmptyIt)
{
    const TransferMonitorSettings stored =
        monitorSettings(Json{{"enabled", false}, {"mode", "auto"}, {"auto_approve_limit", 1499.6}});
    const QString field = TransferMonitorController::limitFieldText(stored);
    EXPECT_EQ(field, u"1499.60"_s);

    struct Case {
        const char *name;
        const char *mode;
        QString limit;
        std::optional<std::int64_t> saved;
    };
    const Case cases[] = {
        {"auto, field untouched", "auto", field, 149960},
        {"auto, a new limit", "auto", u"2000"_s, 200000},
        {"auto, an emptied field keeps the stored limit", "auto", QString(), 149960},
        {"record empties the limit", "record", field, std::nullopt},
    };
    for (const Case &c : cases) {
        const TransferMonitorSettings saved =
            TransferMonitorController::finishedSettings(stored, QString::fromUtf8(c.mode), c.limit);
        EXPECT_TRUE(saved.enabled()) << c.name;
        EXPECT_EQ(saved.mode(), QString::fromUtf8(c.mode)) << c.name;
        EXPECT_EQ(saved.autoApproveLimitCents(), c.saved) << c.name;
    }
    EXPECT_TRUE(
        json::member(
            TransferMonitorController::finishedSettings(stored, u"record"_s, field).toJson(),
            "auto_approve_limit")
            .is_null());
}

TEST_F(TransferMonitorControllerTest, TheStatusTextsSpeakTheStoresCurrency)
{
    TransferMonitorController controller(container);
    const TransferMonitorSettings limited = monitorSettings(
        Json{{"mode", "auto"}, {"auto_approve_limit", 1500}, {"amount_tolerance", 2}});
    EXPECT_EQ(
        controller.autoModeLine(limited),
        u"Auto-match limit: USD 1500.00. Only a single exact-amount match is ever auto-paid."_s);
    EXPECT_EQ(controller.toleranceSubtitle(limited),
              u"Near-amount transfers within USD 2.00 can be matched manually, with the difference "
              u"shown."_s);
    EXPECT_EQ(controller.autoModeLine(monitorSettings(Json{{"mode", "auto"}})),
              u"Only a single exact-amount match is ever auto-paid; ambiguous amounts wait for "
              u"review."_s);
    EXPECT_EQ(controller.autoModeLine(monitorSettings(Json{{"mode", "record"}})), QString());
    currency = QString();
    container.invalidate(sessionContextProvider);
    EXPECT_EQ(controller.currency(), u"MVR"_s);
}

TEST_F(TransferMonitorControllerTest, TurningCaptureOffClearsTheDevicesKeysEvenIfNeverPaired)
{
    store->set(QString(StorageKeys::transferCaptureToken), u"secret"_s);
    const auto service = container.read(transferCaptureServiceProvider);
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(await(service->startIfConfigured()), TransferCaptureStatus::stopped);
    await(service->disable());
    const auto storage = container.read(secureStorageProvider);
    EXPECT_EQ(await(storage->read(QString(StorageKeys::transferCaptureEnabled))), u"false"_s);
    EXPECT_EQ(await(storage->read(QString(StorageKeys::transferCaptureToken))), std::nullopt);
    EXPECT_EQ(await(storage->read(QString(StorageKeys::transferCaptureIngestUrl))), std::nullopt);
    await(service->disable());
    EXPECT_EQ(await(storage->read(QString(StorageKeys::transferCaptureEnabled))), u"false"_s);
}

TEST(IncomingTransfersTextsTest, RelativeTimesBadgesAndAmounts)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    const struct {
        qint64 secondsAgo;
        const char *text;
    } times[] = {{59, "just now"},
                 {61, "1m ago"},
                 {59 * 60, "59m ago"},
                 {3600, "1h ago"},
                 {(23 * 60 + 59) * 60, "23h ago"},
                 {24 * 3600, "1d ago"},
                 {-600, "just now"}};
    for (const auto &c : times)
        EXPECT_EQ(relativeTime(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text))
            << c.secondsAgo;

    const struct {
        Json transfer;
        const char *badge;
    } badges[] = {{Json{{"status", "matched"}, {"auto_matched", true}}, "Auto-matched"},
                  {Json{{"status", "matched"}}, "Matched"},
                  {Json{{"status", "ignored"}}, "Ignored"},
                  {Json{{"status", "pending"}}, "Pending"},
                  {Json{{"status", "reviewing"}}, "Pending"}};
    for (const auto &c : badges)
        EXPECT_EQ(
            IncomingTransfersController::badgeText(IncomingTransferModel::fromJson(c.transfer)),
            QString::fromUtf8(c.badge));

    EXPECT_EQ(IncomingTransfersController::amountText(
                  IncomingTransferModel::fromJson(Json{{"amount", 12.5}})),
              u"12.50"_s);
    EXPECT_EQ(IncomingTransfersController::amountText(IncomingTransferModel::fromJson(
                  Json{{"amount", "x"}, {"raw_text", "Funds Received"}})),
              u"Unreadable alert"_s);
    const TransferCandidateOrder numbered =
        TransferCandidateOrder::fromJson(Json{{"id", "o1"}, {"order_number", "1001"}});
    const TransferCandidateOrder bare = TransferCandidateOrder::fromJson(Json{{"id", "o2"}});
    EXPECT_EQ(IncomingTransfersController::candidateTitle(bare), u"Order #o2"_s);
    EXPECT_EQ(IncomingTransfersController::matchedMessage(IncomingTransferModel(), numbered),
              u"Matched to order #1001 — payment recorded."_s);
    EXPECT_EQ(IncomingTransfersController::matchedMessage(IncomingTransferModel(), bare),
              u"Matched to order  — payment recorded."_s);
}

// "Match to order" goes under one key per transfer and chosen order until the server has
// answered for certain; each pairing is its own write.
TEST_F(TransferMonitorControllerTest, AMatchKeepsItsKeyUntilADefiniteAnswer)
{
    const QString matchPath = u"/api/v1/transfer-monitor/transfers/:id/match"_s;
    IncomingTransfersController controller(container);
    const auto keyOfLast = [&] {
        return QString::fromUtf8(
            retail.requests("POST", matchPath).back().header("idempotency-key"));
    };
    retail.onJson("POST", matchPath, {{"message", "busy"}}, 503);
    EXPECT_ANY_THROW(await(controller.match(u"t1"_s, u"o1"_s)));
    const QString first = keyOfLast();
    EXPECT_ANY_THROW(await(controller.match(u"t1"_s, u"o1"_s)));
    EXPECT_EQ(keyOfLast(), first) << "an unknown outcome is retried as the same write";
    EXPECT_ANY_THROW(await(controller.match(u"t1"_s, u"o2"_s)));
    EXPECT_NE(keyOfLast(), first) << "another order is another write";

    retail.onJson("POST", matchPath, {{"message", "already settled"}}, 422);
    EXPECT_ANY_THROW(await(controller.match(u"t1"_s, u"o1"_s)));
    EXPECT_EQ(keyOfLast(), first);
    retail.onJson("POST", matchPath, {{"data", {{"id", "t1"}, {"status", "matched"}}}});
    EXPECT_EQ(await(controller.match(u"t1"_s, u"o1"_s)).status, u"matched"_s);
    EXPECT_NE(keyOfLast(), first) << "a refusal ends the key";
    const QString answered = keyOfLast();
    await(controller.match(u"t1"_s, u"o1"_s));
    EXPECT_NE(keyOfLast(), answered) << "so does a success";

    const QString devicesPath = u"/api/v1/transfer-monitor/devices"_s;
    retail.onJson(
        "POST", devicesPath,
        {{"data", {{"device", {{"id", "d1"}, {"name", "Owner's phone"}}}, {"token", "t"}}}});
    TransferMonitorController monitor(container);
    await(monitor.pair());
    await(monitor.pair());
    const QList<RecordedRequest> pairings = retail.requests("POST", devicesPath);
    ASSERT_EQ(pairings.size(), 2);
    EXPECT_FALSE(pairings[0].header("idempotency-key").isEmpty());
    EXPECT_NE(pairings[0].header("idempotency-key"), pairings[1].header("idempotency-key"));
}
