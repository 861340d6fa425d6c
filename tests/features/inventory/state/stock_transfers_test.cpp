// Stock transfers over loopback: how transfers read (a status outside the five fails them), the
// list query, the create and receive bodies, the incoming badge's two counts, and the status
// machine of the demo store with what each step makes read again.

#include "data/api/uncertain_outcome.h"
#include "data/models/location_model.h"
#include "data/models/record_format_exception.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/subscription.h"
#include "services/connectivity_service.h"
#include "session/selected_location_notifier.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

Json transferJson(Json status)
{
    return Json{{"id", "T1"}, {"status", std::move(status)}};
}

QString transferFailureText(const std::function<void()> &read)
{
    try {
        read();
    } catch (const AppException &error) {
        return error.message();
    }
    return {};
}

TEST(StockTransferRecordsTest, StatusesReadOnlyTheFiveWireTexts)
{
    EXPECT_EQ(StockTransfer::fromJson(transferJson("in_transit")).status(),
              TransferStatus::inTransit);
    EXPECT_FALSE(StockTransfer::fromJson(Json{{"id", "T1"}}).status().has_value());
    const QString refusal =
        transferFailureText([] { StockTransfer::fromJson(transferJson("shipped")); });
    for (const char *text : {"shipped", "draft", "pending", "in_transit", "received", "cancelled"})
        EXPECT_TRUE(refusal.contains(QLatin1String(text)))
            << text << " in " << refusal.toStdString();
    EXPECT_THROW(PaginatedResult<StockTransfer>::fromAnswer(
                     Json{{"data", Json::array({transferJson("draft"), transferJson("shipped")})}}),
                 RecordFormatException);

    const struct {
        TransferStatus status;
        bool cancels;
    } cancelling[] = {{TransferStatus::draft, true},
                      {TransferStatus::pending, true},
                      {TransferStatus::inTransit, true},
                      {TransferStatus::received, false},
                      {TransferStatus::cancelled, false}};
    for (const auto &c : cancelling)
        EXPECT_EQ(TransferStatusX::canCancel(c.status), c.cancels)
            << enumText(c.status).toStdString();

    Json full = transferJson("pending");
    full["created_by"] = Json{{"id", 7.0}, {"name", "Aisha"}};
    full["items"] = Json::array({Json{{"variant_id", "V1"}, {"quantity_requested", 4}}});
    const StockTransfer transfer = StockTransfer::fromJson(full);
    EXPECT_EQ(transfer.createdBy()->id(), 7);
    EXPECT_FALSE(transfer.totalItems().has_value());
    EXPECT_EQ(transfer.items()[0].outstandingQuantity(), 4);
    full["created_by"]["id"] = "7";
    EXPECT_THROW(StockTransfer::fromJson(full), RecordFormatException);
    full["created_by"] = nullptr;
    full["items"][0]["quantity_requested"] = "4";
    EXPECT_THROW(StockTransfer::fromJson(full), RecordFormatException);
}

TEST(StockTransferRecordsTest, OutstandingQuantitiesAreExactDecimals)
{
    const struct {
        Json requested;
        Json received;
        const char *outstanding;
    } lines[] = {{10, 9.9, "0.1"},  {10, 4, "6"},      {10, nullptr, "10"},
                 {2.5, 0.3, "2.2"}, {0.3, 0.1, "0.2"}, {7, 7, "0"}};
    for (const auto &line : lines) {
        const StockTransferItem item =
            StockTransferItem::fromJson(Json{{"variant_id", "V1"},
                                             {"quantity_requested", line.requested},
                                             {"quantity_received", line.received}});
        SCOPED_TRACE(line.outstanding);
        EXPECT_EQ(item.outstanding().text(), QLatin1String(line.outstanding));
        // The typed text of the outstanding quantity is that very quantity, no float residue.
        EXPECT_EQ(TransferQuantity::parse(QLatin1String(line.outstanding)), item.outstanding());
        EXPECT_EQ(item.outstandingQuantity(), QString::fromLatin1(line.outstanding).toDouble());
    }

    const struct {
        const char *typed;
        std::optional<const char *> read;
    } typed[] = {{" 6 ", "6"},
                 {"0.1", "0.1"},
                 {"2.50", "2.5"},
                 {".5", "0.5"},
                 {"0", "0"},
                 {"", std::nullopt},
                 {"-1", std::nullopt},
                 {"abc", std::nullopt},
                 {"1e2", std::nullopt},
                 {"inf", std::nullopt},
                 {"0.0000001", std::nullopt},
                 // Large ones keep every decimal; past the stock bound they are refused.
                 {"999999999999.999999", "999999999999.999999"},
                 {"123456789012.654321", "123456789012.654321"},
                 {"1000000000000", "1000000000000"},
                 {"1000000000000.000001", std::nullopt}};
    for (const auto &c : typed) {
        SCOPED_TRACE(c.typed);
        const std::optional<TransferQuantity> read =
            TransferQuantity::parse(QLatin1String(c.typed));
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (read)
            EXPECT_EQ(read->text(), QLatin1String(*c.read));
    }
    EXPECT_EQ(TransferQuantity::parse(u"2.5"_s)->toDouble(), 2.5);
    EXPECT_EQ(field::stockFigureJson(TransferQuantity::parse(u"6"_s)->toDouble()).dump(), "6");
}

class StockTransferCallsTest : public BackendSessionFixture {
protected:
    StockTransferCallsTest()
    {
        store->set(u"auth_token_retail"_s, u"t"_s);
        store->set(u"store_id"_s, u"7"_s);
        store->set(u"user_id"_s, u"u1"_s);
    }

    template<class P> auto settled(const P &entry)
    {
        const auto listening = container.listen(entry, [](auto, auto) {});
        waitUntil([&] { return !container.read(entry).isLoading(); });
        return container.read(entry);
    }

    std::shared_ptr<StockTransferController> controller()
    {
        return container.notifier(stockTransferControllerProvider);
    }
    Subscription watching = container.listen(stockTransferControllerProvider, [](auto, auto) {});
};

TEST_F(StockTransferCallsTest, TheListQueryCarriesOnlyTheFilterGiven)
{
    retail.onJson("GET", u"/api/v1/stock-transfers"_s, Json{{"data", Json::array()}});
    EXPECT_TRUE(settled(stockTransfersProvider(TransfersFilter{})).hasValue());
    EXPECT_EQ(retail.lastRequest().rawQuery, "per_page=50&page=1");
    settled(
        stockTransfersProvider(TransfersFilter{TransferStatus::inTransit, u"L1"_s, u"L2"_s, 3}));
    EXPECT_EQ(retail.lastRequest().rawQuery,
              "status=in_transit&origin_location_id=L1&destination_location_id=L2&per_page=50&"
              "page=3");
}

TEST_F(StockTransferCallsTest, CreateAndReceiveSendTheirBodies)
{
    retail.onJson("POST", u"/api/v1/stock-transfers"_s, Json{{"data", transferJson("draft")}});
    retail.onJson("POST", u"/api/v1/stock-transfers/T1/receive"_s,
                  Json{{"data", transferJson("received")}});
    const QString key = newIdempotencyKey();
    const StockTransfer draft = await(controller()->create(
        CreateStockTransferRequest(
            {.originLocationId = u"L1"_s,
             .destinationLocationId = u"L2"_s,
             .submit = true,
             .items = {StockTransferRequestLine({.variantId = u"V1"_s, .quantity = 2})}}),
        key));
    EXPECT_EQ(draft.status(), TransferStatus::draft);
    EXPECT_EQ(retail.lastRequest().body,
              R"({"origin_location_id":"L1","destination_location_id":"L2","notes":null,)"
              R"("submit":false,"items":[{"variant_id":"V1","quantity":2,"batch_id":null}]})");
    EXPECT_EQ(retail.lastRequest().header("idempotency-key"), key.toUtf8());

    await(controller()->receive(newTransferAction(u"T1"_s), {{u"12"_s, 3}, {u"13"_s, 0}}));
    EXPECT_EQ(retail.lastRequest().body, R"({"received_quantities":{"12":3,"13":0}})");
}

TEST_F(StockTransferCallsTest, TheBadgeSumsTwoOneLinePages)
{
    retail.on("GET", u"/api/v1/stock-transfers"_s,
              [](const RecordedRequest &request, const RouteParams &) {
                  const bool moving = request.queryValue(u"status"_s) == u"in_transit"_s;
                  return FakeResponse::json(
                      200, Json{{"data", Json::array()}, {"meta", {{"total", moving ? 2 : 3}}}});
              });
    const auto badge = settled(incomingTransfersBadgeProvider);
    ASSERT_TRUE(badge.hasValue());
    EXPECT_EQ(badge.value(), 5);
    const QList<RecordedRequest> counts = retail.requests("GET", u"/api/v1/stock-transfers"_s);
    // The working location may settle after the first read and ask again: every read is the
    // same two one-line pages.
    ASSERT_GE(counts.size(), 2);
    ASSERT_EQ(counts.size() % 2, 0);
    EXPECT_EQ(counts[0].rawQuery, "status=in_transit&per_page=1&page=1");
    EXPECT_EQ(counts[1].rawQuery, "status=pending&per_page=1&page=1");
    for (qsizetype i = 2; i < counts.size(); i += 2) {
        EXPECT_TRUE(counts[i].rawQuery.startsWith("status=in_transit&per_page=1&page=1"));
        EXPECT_TRUE(counts[i + 1].rawQuery.startsWith("status=pending&per_page=1&page=1"));
    }

    // Without paging data the counts are 0; one failing count fails the badge.
    retail.onJson("GET", u"/api/v1/stock-transfers"_s, Json{{"data", Json::array()}});
    container.invalidate(incomingTransfersBadgeProvider);
    EXPECT_EQ(settled(incomingTransfersBadgeProvider).value(), 0);
    retail.onSequence("GET", u"/api/v1/stock-transfers"_s,
                      {FakeResponse::json(200, Json{{"meta", {{"total", 1}}}}),
                       FakeResponse::json(500, Json{{"message", "Down"}})});
    container.invalidate(incomingTransfersBadgeProvider);
    EXPECT_TRUE(settled(incomingTransfersBadgeProvider).hasError());
}

TEST_F(StockTransferCallsTest, AnUncertainStepKeepsItsKeyForTheRetry)
{
    const QString path = u"/api/v1/stock-transfers/T1/ship"_s;
    retail.onSequence("POST", path,
                      {FakeResponse::json(504, Json{{"message", "Gateway time-out"}}),
                       FakeResponse::json(200, Json{{"data", transferJson("in_transit")}})});
    const TransferAction ship = newTransferAction(u"T1"_s);
    EXPECT_TRUE(isUncertainOutcome(failureOf(controller()->ship(ship))));
    EXPECT_TRUE(isUncertainOutcome(controller()->state().error));
    EXPECT_EQ(await(controller()->ship(ship)).status(), TransferStatus::inTransit);
    const QList<RecordedRequest> sent = retail.requests("POST", path);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
}

TEST_F(StockTransferCallsTest, AnUncertainCreateOrReceiveReadsTheTransfersAgain)
{
    retail.onJson("GET", u"/api/v1/stock-transfers"_s, Json{{"data", Json::array()}});
    retail.onJson("GET", u"/api/v1/stock-transfers/T1"_s,
                  Json{{"data", transferJson("in_transit")}});
    const TransfersFilter all;
    const auto list = container.listen(stockTransfersProvider(all), [](auto, auto) {});
    const auto detail = container.listen(stockTransferDetailProvider(u"T1"_s), [](auto, auto) {});
    settled(stockTransfersProvider(all));
    settled(stockTransferDetailProvider(u"T1"_s));
    const auto reads = [&] {
        return std::pair{retail.count("GET", u"/api/v1/stock-transfers"_s),
                         retail.count("GET", u"/api/v1/stock-transfers/T1"_s)};
    };
    const auto readAfter = [&](const std::pair<int, int> &before) {
        drainEvents();
        settled(stockTransfersProvider(all));
        settled(stockTransferDetailProvider(u"T1"_s));
        const auto now = reads();
        return std::pair{now.first - before.first, now.second - before.second};
    };

    // A refusal is certain: nothing is read again.
    retail.onJson("POST", u"/api/v1/stock-transfers/T1/receive"_s,
                  Json{{"message", "A received quantity exceeds what is outstanding."}}, 422);
    auto before = reads();
    EXPECT_NE(failureOf(controller()->receive(newTransferAction(u"T1"_s), {{u"I1"_s, 6}})),
              nullptr);
    EXPECT_EQ(readAfter(before), (std::pair{0, 0}));

    retail.onJson("POST", u"/api/v1/stock-transfers/T1/receive"_s,
                  Json{{"message", "Gateway time-out"}}, 504);
    before = reads();
    EXPECT_TRUE(isUncertainOutcome(
        failureOf(controller()->receive(newTransferAction(u"T1"_s), {{u"I1"_s, 6}}))));
    EXPECT_EQ(readAfter(before), (std::pair{1, 1}));

    retail.onJson("POST", u"/api/v1/stock-transfers"_s, Json{{"message", "Bad gateway"}}, 502);
    before = reads();
    EXPECT_TRUE(isUncertainOutcome(failureOf(controller()->create(
        CreateStockTransferRequest(
            {.originLocationId = u"L1"_s,
             .destinationLocationId = u"L2"_s,
             .items = {StockTransferRequestLine({.variantId = u"V1"_s, .quantity = 2})}}),
        newIdempotencyKey()))));
    EXPECT_EQ(readAfter(before).first, 1);
}

TEST_F(StockTransferCallsTest, ATransferIdIsOneEncodedSegmentAndAnEmptyOneAsksNothing)
{
    retail.onJson("GET", u"/api/v1/stock-transfers/:id"_s, Json{{"data", transferJson("draft")}});
    EXPECT_TRUE(settled(stockTransferDetailProvider(u"a/b?c"_s)).hasValue());
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/stock-transfers/a%2Fb%3Fc");
    const int asked = int(retail.requests().size());
    EXPECT_TRUE(settled(stockTransferDetailProvider(QString())).hasError());
    EXPECT_NE(failureOf(controller()->submit(newTransferAction(QString()))), nullptr);
    EXPECT_EQ(int(retail.requests().size()), asked);
}

// Against the demo store, whose Main floor awaits one pending transfer and one in transit from
// the back store.
class StockTransferDemoTest : public BackendSessionFixture {
protected:
    StockTransferDemoTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(StorageKeys::userId, u"1001"_s);
        await(container.notifier(selectedLocationProvider)
                  ->selectLocation(LocationModel::fromJson(
                      Json{{"id", "loc-11-main"}, {"name", "Main floor"}, {"is_active", true}})));
        const auto connectivity = container.read(connectivityServiceProvider);
        waitUntil([&] { return connectivity->isOnline(); });
    }

    template<class P> auto settledValue(const P &entry)
    {
        waitUntil([&] {
            const auto value = container.read(entry);
            return !value.isLoading() && value.hasValue();
        });
        return container.read(entry).value();
    }

    double availableAtMain(const QString &variantId)
    {
        for (const InventoryLevel &level : settledValue(locationInventoryProvider)) {
            if (level.variantId() == variantId)
                return level.available().toDouble();
        }
        return -1;
    }

    int reads(const QString &path) const { return retail.count("GET", path); }
};

TEST_F(StockTransferDemoTest, TheStoreHoldsTenTransfersOverEveryStatus)
{
    const auto list =
        container.listen(stockTransfersProvider(TransfersFilter{}), [](auto, auto) {});
    const PaginatedResult<StockTransfer> page =
        settledValue(stockTransfersProvider(TransfersFilter{}));
    ASSERT_EQ(page.data().size(), 10);
    QSet<int> statuses;
    for (const StockTransfer &transfer : page.data()) {
        statuses.insert(int(*transfer.status()));
        const QSet<QString> ends{transfer.originLocation()->id(),
                                 transfer.destinationLocation()->id()};
        EXPECT_EQ(ends, (QSet<QString>{u"loc-11-main"_s, u"loc-11-back"_s}));
    }
    EXPECT_EQ(statuses.size(), 5);
    const auto detail = container.listen(stockTransferDetailProvider(u"tr-2"_s), [](auto, auto) {});
    const StockTransfer moving = settledValue(stockTransferDetailProvider(u"tr-2"_s));
    EXPECT_EQ(moving.status(), TransferStatus::inTransit);
    EXPECT_EQ(moving.items()[0].outstanding().text(), u"6"_s);
}

TEST_F(StockTransferDemoTest, ATransferGoesFromDraftToReceivedAndADeleteMovesNoStock)
{
    const auto badge = container.listen(incomingTransfersBadgeProvider, [](auto, auto) {});
    const auto levels = container.listen(locationInventoryProvider, [](auto, auto) {});
    // The pending one and the one in transit.
    EXPECT_EQ(settledValue(incomingTransfersBadgeProvider), 2);
    // Once the working location is known the counts ask for transfers to it.
    EXPECT_TRUE(waitUntil([&] {
        return retail.requests("GET", u"/api/v1/stock-transfers"_s)
                   .back()
                   .queryValue(u"destination_location_id"_s) == u"loc-11-main"_s;
    }));
    EXPECT_EQ(settledValue(incomingTransfersBadgeProvider), 2);
    const double before = availableAtMain(u"v-2"_s);
    const auto controller = container.notifier(stockTransferControllerProvider);
    const auto watching = container.listen(stockTransferControllerProvider, [](auto, auto) {});

    const StockTransfer draft = await(controller->create(
        CreateStockTransferRequest(
            {.originLocationId = u"loc-11-back"_s,
             .destinationLocationId = u"loc-11-main"_s,
             .items = {StockTransferRequestLine({.variantId = u"v-2"_s, .quantity = 5})}}),
        newIdempotencyKey()));
    EXPECT_EQ(draft.status(), TransferStatus::draft);
    // A draft cannot ship: the server refuses the move.
    EXPECT_NE(failureOf(controller->ship(newTransferAction(draft.id()))), nullptr);
    EXPECT_EQ(await(controller->submit(newTransferAction(draft.id()))).status(),
              TransferStatus::pending);
    EXPECT_TRUE(waitUntil([&] { return settledValue(incomingTransfersBadgeProvider) == 3; }));

    const TransferAction ship = newTransferAction(draft.id());
    const StockTransfer shipped = await(controller->ship(ship));
    EXPECT_EQ(shipped.status(), TransferStatus::inTransit);
    // Resent, the step answers as before and moves nothing more.
    EXPECT_EQ(await(controller->ship(ship)), shipped);
    const QString line = *shipped.items()[0].id();
    const StockTransfer part =
        await(controller->receive(newTransferAction(draft.id()), {{line, 2}}));
    EXPECT_EQ(part.status(), TransferStatus::inTransit);
    EXPECT_EQ(part.items()[0].outstandingQuantity(), 3);
    EXPECT_TRUE(waitUntil([&] { return availableAtMain(u"v-2"_s) == before + 2; }));
    const StockTransfer received =
        await(controller->receive(newTransferAction(draft.id()), {{line, 3}}));
    EXPECT_EQ(received.status(), TransferStatus::received);
    EXPECT_TRUE(waitUntil([&] { return availableAtMain(u"v-2"_s) == before + 5; }));
    EXPECT_TRUE(waitUntil([&] { return settledValue(incomingTransfersBadgeProvider) == 2; }));
    EXPECT_NE(failureOf(controller->cancel(newTransferAction(draft.id()))), nullptr);

    // Deleting a draft reads the list and the badge again, not the stock.
    const StockTransfer spare = await(controller->create(
        CreateStockTransferRequest(
            {.originLocationId = u"loc-11-main"_s,
             .destinationLocationId = u"loc-11-back"_s,
             .items = {StockTransferRequestLine({.variantId = u"v-3"_s, .quantity = 1})}}),
        newIdempotencyKey()));
    // Main floor's own drafts: the demo's other transfers from it have moved on.
    const TransfersFilter outgoing{.status = TransferStatus::draft,
                                   .originLocationId = u"loc-11-main"_s};
    const auto list = container.listen(stockTransfersProvider(outgoing), [](auto, auto) {});
    ASSERT_EQ(settledValue(stockTransfersProvider(outgoing)).data().size(), 1);
    drainEvents();
    const QString levelsPath = u"/api/v1/inventory/locations/loc-11-main/levels"_s;
    const int levelReads = reads(levelsPath);
    await(controller->remove(newTransferAction(spare.id())));
    EXPECT_TRUE(
        waitUntil([&] { return settledValue(stockTransfersProvider(outgoing)).data().isEmpty(); }));
    drainEvents();
    EXPECT_EQ(reads(levelsPath), levelReads);
}

} // namespace
} // namespace kelvra::test
