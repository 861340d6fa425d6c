// Batch reads and writes over loopback: the queries and bodies sent, the key each user action
// carries, what a success and a failure make read again, and opening batches for stock
// recorded before batch tracking, against a scripted server and the demo store.

#include "data/api/uncertain_outcome.h"
#include "data/models/location_model.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/location_inventory_provider.h"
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

Json batchJson(const char *id)
{
    return Json{{"id", id}, {"variant_id", "V1"}, {"status", "active"}};
}

class InventoryBatchCallsTest : public BackendSessionFixture {
protected:
    InventoryBatchCallsTest()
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

    std::shared_ptr<BatchActionController> controller()
    {
        return container.notifier(batchActionControllerProvider);
    }
    Subscription watching = container.listen(batchActionControllerProvider, [](auto, auto) {});
};

TEST_F(InventoryBatchCallsTest, QueriesCarryOnlyWhatTheKeySays)
{
    retail.onJson("GET", u"/api/v1/inventory/batches"_s, Json{{"data", Json::array()}});
    retail.onJson("GET", u"/api/v1/inventory/batches/unbatched"_s,
                  Json{{"data", {{"items", Json::array()}}}});
    struct Case {
        const char *name;
        BatchesFilter filter;
        QByteArray query;
    };
    const Case cases[] = {
        {"only a page", BatchesFilter{}, "per_page=50&page=1"},
        {"a status", BatchesFilter{.status = BatchStatus::quarantine, .page = 2},
         "status=quarantine&per_page=50&page=2"},
        {"the overview's count",
         BatchesFilter{.expiringWithinDays = 30, .withStock = true, .perPage = 1},
         "expiring_within_days=30&with_stock=true&per_page=1&page=1"},
        {"every field", BatchesFilter{u"L1"_s, BatchStatus::active, 7, false, true, 3, 20},
         "location_id=L1&status=active&expiring_within_days=7&expired=false&with_stock=true&"
         "per_page=20&page=3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = settled(batchesProvider(c.filter));
        ASSERT_TRUE(page.hasValue());
        EXPECT_EQ(retail.lastRequest().rawQuery, c.query);
    }

    settled(unbatchedStockProvider(UnbatchedStockArgs{u"L1"_s, std::nullopt}));
    EXPECT_EQ(retail.lastRequest().rawQuery, "location_id=L1");
    settled(unbatchedStockProvider(UnbatchedStockArgs{u"L1"_s, u"V9"_s}));
    EXPECT_EQ(retail.lastRequest().query.toString(QUrl::FullyDecoded),
              u"location_id=L1&variant_ids[]=V9"_s);
}

TEST_F(InventoryBatchCallsTest, APageWithoutDataOrMetaIsEmptyAndABadStatusFailsIt)
{
    retail.onJson("GET", u"/api/v1/inventory/batches"_s, Json::object());
    const auto empty = settled(batchesProvider(BatchesFilter{}));
    ASSERT_TRUE(empty.hasValue());
    EXPECT_TRUE(empty.value().data().isEmpty());
    EXPECT_EQ(empty.value().meta().currentPage(), 1);
    EXPECT_EQ(empty.value().meta().lastPage(), 1);
    EXPECT_EQ(empty.value().meta().total(), 0);

    Json bogus = batchJson("B2");
    bogus["status"] = "bogus";
    retail.onJson("GET", u"/api/v1/inventory/batches"_s,
                  Json{{"data", Json::array({batchJson("B1"), bogus})}});
    EXPECT_TRUE(settled(batchesProvider(BatchesFilter{.page = 2})).hasError());
}

TEST_F(InventoryBatchCallsTest, ListsUnderDataReadTheirItemsAndRefuseOtherShapes)
{
    struct Case {
        const char *name;
        Json answer;
        int rows; // -1: the read fails
    };
    const Case cases[] = {
        {"no data", Json::object(), 0},
        {"data without the list", Json{{"data", Json::object()}}, 0},
        {"two batches",
         Json{{"data", Json{{"batches", Json::array({batchJson("B1"), batchJson("B2")})}}}}, 2},
        {"data a list", Json{{"data", Json::array()}}, -1},
        {"an item no object", Json{{"data", Json{{"batches", Json::array({"B1"})}}}}, -1},
    };
    int days = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.onJson("GET", u"/api/v1/inventory/batches/expiring"_s, c.answer);
        const auto value = settled(expiringBatchesProvider(days++));
        if (c.rows < 0) {
            EXPECT_TRUE(value.hasError());
            continue;
        }
        ASSERT_TRUE(value.hasValue());
        EXPECT_EQ(value.value().size(), c.rows);
    }
    EXPECT_EQ(retail.lastRequest().rawQuery, "days=5");
}

TEST_F(InventoryBatchCallsTest, WritesSendTheirBodiesUnderTheActionsKey)
{
    retail.onJson("POST", u"/api/v1/inventory/batches/*"_s, Json{{"data", batchJson("B1")}});
    struct Case {
        const char *name;
        std::function<QCoro::Task<InventoryBatch>(BatchActionController &, BatchAction)> run;
        QString path;
        QByteArray body;
    };
    const Case cases[] = {
        {"a transfer of a fraction",
         [](BatchActionController &c, BatchAction a) {
             return c.transfer(std::move(a), u"L1"_s, 2.5, u"L2"_s);
         },
         u"/api/v1/inventory/batches/B1/transfer"_s,
         R"({"from_location_id":"L1","to_location_id":"L2","quantity":2.5})"},
        {"a transfer of whole units",
         [](BatchActionController &c, BatchAction a) {
             return c.transfer(std::move(a), u"L1"_s, 3, u"L2"_s);
         },
         u"/api/v1/inventory/batches/B1/transfer"_s,
         R"({"from_location_id":"L1","to_location_id":"L2","quantity":3})"},
        {"a recall, with the user's reason",
         [](BatchActionController &c, BatchAction a) {
             return c.recall(std::move(a), u"Supplier notice"_s);
         },
         u"/api/v1/inventory/batches/B1/recall"_s,
         R"({"reason":"manual","notes":"Supplier notice"})"},
        {"expire", [](BatchActionController &c, BatchAction a) { return c.expire(std::move(a)); },
         u"/api/v1/inventory/batches/B1/expire"_s, ""},
        {"release", [](BatchActionController &c, BatchAction a) { return c.release(std::move(a)); },
         u"/api/v1/inventory/batches/B1/release"_s, ""},
        {"quarantine",
         [](BatchActionController &c, BatchAction a) { return c.quarantine(std::move(a)); },
         u"/api/v1/inventory/batches/B1/quarantine"_s, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BatchAction action = newBatchAction(u"B1"_s);
        const InventoryBatch batch = await(c.run(*controller(), action));
        EXPECT_EQ(batch.id(), u"B1"_s);
        EXPECT_EQ(retail.lastRequest().path, c.path);
        EXPECT_EQ(retail.lastRequest().body, c.body);
        EXPECT_EQ(retail.lastRequest().header("idempotency-key"), action.requestId.toUtf8());
        EXPECT_EQ(controller()->state().status, InventoryWriteStatus::done);
    }
}

TEST_F(InventoryBatchCallsTest, ARetryRepeatsItsActionsKeyALaterActionHasItsOwn)
{
    const QString path = u"/api/v1/inventory/batches/B1/expire"_s;
    retail.onSequence("POST", path,
                      {FakeResponse::json(503, Json{{"message", "Try again."}}),
                       FakeResponse::json(200, Json{{"data", batchJson("B1")}}),
                       FakeResponse::json(200, Json{{"data", batchJson("B1")}})});
    const BatchAction first = newBatchAction(u"B1"_s);
    EXPECT_TRUE(isUncertainOutcome(failureOf(controller()->expire(first))));
    EXPECT_EQ(controller()->state().status, InventoryWriteStatus::failed);
    await(controller()->expire(first));
    await(controller()->expire(newBatchAction(u"B1"_s)));

    QList<QByteArray> keys;
    for (const RecordedRequest &request : retail.requests("POST", path))
        keys << request.header("idempotency-key");
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_NE(keys[2], keys[0]);
}

TEST_F(InventoryBatchCallsTest, AnUnknownTransferOutcomeStartsAgainAReadOfTheBatchBegunBefore)
{
    const QString detailPath = u"/api/v1/inventory/batches/B1"_s;
    const auto withStock = [](int available) {
        Json batch = batchJson("B1");
        batch["total_available"] = available;
        return FakeResponse::json(200, Json{{"data", std::move(batch)}});
    };
    // The read on its way when the transfer goes out answers late, with the figures before it.
    retail.onSequence("GET", detailPath,
                      {withStock(6).withDelay(std::chrono::seconds(1)), withStock(4)});
    retail.onJson("POST", u"/api/v1/inventory/batches/B1/transfer"_s,
                  Json{{"message", "Gateway time-out"}}, 504);
    const auto detail = container.listen(batchDetailProvider(u"B1"_s), [](auto, auto) {});
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", detailPath) == 1; }));
    const auto lost = [&] {
        return failureOf(controller()->transfer(newBatchAction(u"B1"_s), u"L1"_s, 2, u"L2"_s));
    };
    EXPECT_TRUE(isUncertainOutcome(lost()));
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", detailPath) == 2; }));
    clock.advance(std::chrono::seconds(1));
    const AsyncValue<InventoryBatch> shown = settled(batchDetailProvider(u"B1"_s));
    ASSERT_TRUE(shown.hasValue());
    EXPECT_EQ(shown.value().totalAvailable().toDouble(), 4.0) << "the late answer is dropped";

    // With no read running the batch stays as shown.
    EXPECT_TRUE(isUncertainOutcome(lost()));
    drainEvents();
    EXPECT_EQ(retail.count("GET", detailPath), 2);
}

TEST_F(InventoryBatchCallsTest, AWriteAnswerWithoutABatchFails)
{
    retail.onJson("POST", u"/api/v1/inventory/batches/B1/recall"_s, Json{{"data", nullptr}});
    EXPECT_NE(failureOf(controller()->recall(newBatchAction(u"B1"_s), u"Damaged seal"_s)), nullptr);
    EXPECT_EQ(controller()->state().status, InventoryWriteStatus::failed);
}

TEST_F(InventoryBatchCallsTest, OpeningBatchesCountsWhatOpenedAndGathersWhatWasSkipped)
{
    const QString path = u"/api/v1/inventory/batches/open-legacy"_s;
    struct Case {
        const char *name;
        Json answer;
        int opened;
        QStringList reasons;
    };
    const Case cases[] = {
        {"nothing opened, two skipped and a text",
         Json{{"data", Json{{"opened", Json::array()},
                            {"skipped", Json::array({Json{{"reason", "No stock"}},
                                                     Json{{"variant_id", "V2"}}, "V3"})}}}},
         0,
         {u"No stock"_s, u"Skipped"_s}},
        {"two opened",
         Json{{"data", Json{{"opened", Json::array({batchJson("B1"), batchJson("B2")})}}}},
         2,
         {}},
        {"no data", Json::object(), 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.onJson("POST", path, c.answer);
        const QString key = newIdempotencyKey();
        const OpeningBatchResult result =
            await(openLegacyStock(container, u"L1"_s, QStringList{u"V1"_s, u"V2"_s}, key));
        EXPECT_EQ(result.openedCount, c.opened);
        EXPECT_EQ(result.skippedReasons, c.reasons);
        EXPECT_EQ(retail.lastRequest().body, R"({"location_id":"L1","variant_ids":["V1","V2"]})");
        EXPECT_EQ(retail.lastRequest().header("idempotency-key"), key.toUtf8());
    }
    await(openLegacyStock(container, std::nullopt, std::nullopt, newIdempotencyKey()));
    EXPECT_EQ(retail.lastRequest().body, "{}");
}

// The server may have opened batches even when its answer cannot be read: the lists that show
// batches and unbatched stock are read again after any 2xx; a refusal reads nothing again.
TEST_F(InventoryBatchCallsTest, OpeningBatchesRereadsTheBatchListsAfterAny2xx)
{
    const QString path = u"/api/v1/inventory/batches/open-legacy"_s;
    retail.onJson("GET", u"/api/v1/inventory/batches"_s, Json{{"data", Json::array()}});
    retail.onJson("GET", u"/api/v1/inventory/batches/unbatched"_s,
                  Json{{"data", {{"items", Json::array()}}}});
    retail.onJson("GET", u"/api/v1/inventory/batches/variants/V1/summary"_s,
                  Json{{"data", {{"batches", Json::array()}}}});
    const auto pages = container.listen(batchesProvider(BatchesFilter{}), [](auto, auto) {});
    const auto unbatched = container.listen(
        unbatchedStockProvider(UnbatchedStockArgs{u"L1"_s, u"V1"_s}), [](auto, auto) {});
    const auto summary = container.listen(
        variantBatchSummaryProvider(VariantBatchSummaryArgs{u"V1"_s, u"L1"_s}), [](auto, auto) {});
    const auto reads = [&] {
        return std::array{retail.count("GET", u"/api/v1/inventory/batches"_s),
                          retail.count("GET", u"/api/v1/inventory/batches/unbatched"_s),
                          retail.count("GET", u"/api/v1/inventory/batches/variants/V1/summary"_s)};
    };
    ASSERT_TRUE(waitUntil([&] { return reads() == std::array{1, 1, 1}; }));

    struct Case {
        const char *name;
        FakeResponse answer;
        bool fails;
        bool reread;
    };
    const Case cases[] = {
        {"a readable answer",
         FakeResponse::json(200, Json{{"data", Json{{"opened", Json::array({batchJson("B1")})}}}}),
         false, true},
        {"data no object", FakeResponse::json(200, Json{{"data", "opened"}}), true, true},
        {"opened no list", FakeResponse::json(200, Json{{"data", {{"opened", 3}}}}), true, true},
        {"a refusal", FakeResponse::json(422, Json{{"message", "No."}}), true, false},
    };
    int expected = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.on("POST", path, c.answer);
        auto opening =
            openLegacyStock(container, u"L1"_s, QStringList{u"V1"_s}, newIdempotencyKey());
        if (c.fails)
            EXPECT_NE(failureOf(std::move(opening)), nullptr);
        else
            EXPECT_EQ(await(std::move(opening)).openedCount, 1);
        if (c.reread)
            ++expected;
        EXPECT_TRUE(waitUntil([&] { return reads() == std::array{expected, expected, expected}; }));
        drainEvents();
        EXPECT_EQ(reads(), (std::array{expected, expected, expected}));
    }
}

// Against the demo store's Tuna flakes: what each action makes read again, and what a failure
// leaves alone.
class InventoryBatchDemoTest : public BackendSessionFixture {
protected:
    InventoryBatchDemoTest()
    {
        registerDemoRetailRoutes(retail);
        // The manager of Kelvra Demo Mart.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(StorageKeys::userId, u"1001"_s);
        await(container.notifier(selectedLocationProvider)
                  ->selectLocation(LocationModel::fromJson(
                      Json{{"id", "loc-11-main"}, {"name", "Main floor"}, {"is_active", true}})));
        const auto connectivity = container.read(connectivityServiceProvider);
        waitUntil([&] { return connectivity->isOnline(); });
    }

    int reads(const QString &path) const { return retail.count("GET", path); }

    template<class P> bool settles(const P &entry)
    {
        return waitUntil([&] {
            const auto value = container.read(entry);
            return !value.isLoading() && value.hasValue();
        });
    }
};

TEST_F(InventoryBatchDemoTest, ATransferRereadsTheHistoryARecallNot)
{
    const QString batch = u"b-tuna-1"_s;
    const QString detailPath = u"/api/v1/inventory/batches/b-tuna-1"_s;
    const QString historyPath = u"/api/v1/inventory/batches/b-tuna-1/history"_s;
    const QString pagesPath = u"/api/v1/inventory/batches"_s;
    const QString levelsPath = u"/api/v1/inventory/locations/loc-11-main/levels"_s;
    const BatchesFilter page{.locationId = u"loc-11-main"_s};
    const auto detail = container.listen(batchDetailProvider(batch), [](auto, auto) {});
    const auto history = container.listen(batchHistoryProvider(batch), [](auto, auto) {});
    const auto pages = container.listen(batchesProvider(page), [](auto, auto) {});
    const auto levels = container.listen(locationInventoryProvider, [](auto, auto) {});
    ASSERT_TRUE(settles(batchDetailProvider(batch)) && settles(batchHistoryProvider(batch)) &&
                settles(batchesProvider(page)) && settles(locationInventoryProvider));
    EXPECT_EQ(container.read(batchHistoryProvider(batch)).value().data().size(), 1);
    // Demo Mart's fourteen batches all have a level at Main floor.
    EXPECT_EQ(container.read(batchesProvider(page)).value().data().size(), 14);
    const auto controller = container.notifier(batchActionControllerProvider);
    const auto watching = container.listen(batchActionControllerProvider, [](auto, auto) {});

    const int levelReads = reads(levelsPath);
    const InventoryBatch moved =
        await(controller->transfer(newBatchAction(batch), u"loc-11-main"_s, 2.5, u"loc-11-back"_s));
    EXPECT_EQ(moved.totalAvailable().toDouble(), 20.0);
    ASSERT_EQ(moved.levels().size(), 2);
    EXPECT_EQ(moved.levels()[0].available().toDouble(), 17.5);
    EXPECT_TRUE(waitUntil([&] {
        return reads(detailPath) == 2 && reads(historyPath) == 2 && reads(pagesPath) == 2 &&
               reads(levelsPath) > levelReads;
    }));
    ASSERT_TRUE(settles(batchHistoryProvider(batch)));
    EXPECT_EQ(container.read(batchHistoryProvider(batch)).value().data().size(), 3);

    const InventoryBatch recalled =
        await(controller->recall(newBatchAction(batch), u"Supplier notice"_s));
    EXPECT_EQ(recalled.status(), BatchStatus::recalled);
    EXPECT_TRUE(waitUntil([&] { return reads(detailPath) == 3 && reads(pagesPath) == 3; }));
    drainEvents();
    EXPECT_EQ(reads(historyPath), 2);

    // A refused action reads nothing again; the next one starts from loading.
    const int levelsBefore = reads(levelsPath);
    const std::exception_ptr refused = failureOf(controller->quarantine(newBatchAction(batch)));
    EXPECT_NE(refused, nullptr);
    EXPECT_EQ(controller->state().status, InventoryWriteStatus::failed);
    drainEvents();
    EXPECT_EQ(reads(detailPath), 3);
    EXPECT_EQ(reads(pagesPath), 3);
    EXPECT_EQ(reads(levelsPath), levelsBefore);
    auto next = controller->expire(newBatchAction(batch));
    EXPECT_EQ(controller->state().status, InventoryWriteStatus::loading);
    failureOf(std::move(next)); // a recalled batch cannot expire
}

TEST_F(InventoryBatchDemoTest, OpenedStockLeavesTheUnbatchedListForTheBatchList)
{
    const UnbatchedStockArgs rice{u"loc-11-main"_s, u"v-3"_s};
    const BatchesFilter page{.locationId = u"loc-11-main"_s};
    const auto unbatched = container.listen(unbatchedStockProvider(rice), [](auto, auto) {});
    const auto pages = container.listen(batchesProvider(page), [](auto, auto) {});
    ASSERT_TRUE(settles(unbatchedStockProvider(rice)) && settles(batchesProvider(page)));
    const QList<UnbatchedStock> before = container.read(unbatchedStockProvider(rice)).value();
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before[0].onHand(), StockQuantity(17));

    const OpeningBatchResult result = await(openLegacyStock(
        container, u"loc-11-main"_s, QStringList{u"v-3"_s, u"v-4"_s}, newIdempotencyKey()));
    EXPECT_EQ(result.openedCount, 1);
    EXPECT_EQ(result.skippedReasons, QStringList{u"No stock recorded before batch tracking."_s});
    EXPECT_TRUE(waitUntil([&] {
        const auto list = container.read(unbatchedStockProvider(rice));
        const auto batches = container.read(batchesProvider(page));
        return !list.isLoading() && list.hasValue() && list.value().isEmpty() &&
               !batches.isLoading() && batches.hasValue() && batches.value().data().size() == 15;
    }));
}

// A change naming a batch is checked against that batch's on hand there and books on both the
// batch and the variant's level.
TEST_F(InventoryBatchDemoTest, ADemoAdjustmentNamingABatchMovesTheBatchAndTheLevel)
{
    const QString batch = u"b-tuna-1"_s;
    const auto detail = container.listen(batchDetailProvider(batch), [](auto, auto) {});
    ASSERT_TRUE(settles(batchDetailProvider(batch)));
    EXPECT_EQ(container.read(batchDetailProvider(batch)).value().totalAvailable(),
              StockQuantity(20));
    const auto controller = container.notifier(inventoryMutationControllerProvider);
    const auto watching = container.listen(inventoryMutationControllerProvider, [](auto, auto) {});
    InventoryQuantityChange change{u"v-2"_s,         -2,    AdjustmentReason::damaged,
                                   u"loc-11-main"_s, batch, 50};
    // The level's on hand is not the batch's: refused as stale.
    EXPECT_NE(failureOf(controller->adjustQuantity(newInventoryQuantityAction(change))), nullptr);
    change.expectedOnHand = 20;
    const InventoryMutationResult result =
        await(controller->adjustQuantity(newInventoryQuantityAction(change)));
    EXPECT_EQ(result.previousQuantity(), 50);
    EXPECT_EQ(result.resultingQuantity(), 48);
    container.invalidate(batchDetailProvider(batch));
    EXPECT_TRUE(waitUntil([&] {
        const auto value = container.read(batchDetailProvider(batch));
        return !value.isLoading() && value.hasValue() &&
               value.value().totalAvailable() == StockQuantity(18);
    }));
}

} // namespace
} // namespace kelvra::test
