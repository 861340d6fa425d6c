// Goods receipts over loopback: how history lines and answers read, the receive and relocation
// bodies, the key a retry resends, and what a receipt makes read again, against a scripted
// server and the demo store.

#include "data/api/uncertain_outcome.h"
#include "data/models/location_model.h"
#include "data/models/record_format_exception.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "features/inventory/state/receive_stock_form_model.h"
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

Json receiptLine(const char *id)
{
    return Json{{"id", id}, {"location_id", "L1"}, {"variant_id", "V1"}};
}

QString receiptFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AppException &error) {
        return error.message();
    } catch (...) {
    }
    return {};
}

TEST(StockReceiptRecordsTest, HistoryLinesReadTheirDefaultsAndLooseFigures)
{
    const StockReceiptEntry bare = StockReceiptEntry::fromJson(receiptLine("R1"));
    EXPECT_TRUE(bare.relocations().isEmpty());
    EXPECT_EQ(bare.relocatableQuantity(), 0);
    EXPECT_FALSE(bare.canRelocate());
    EXPECT_TRUE(bare.costSnapshotAvailable());
    EXPECT_FALSE(bare.unitCost().has_value());

    struct Case {
        const char *name;
        Json member;
        std::function<void(const StockReceiptEntry &)> check;
    };
    const Case cases[] = {
        {"a numeric variant id", Json{{"received_variant_id", 42}},
         [](const StockReceiptEntry &e) { EXPECT_EQ(e.receivedVariantId(), u"42"_s); }},
        {"a quantity in text", Json{{"quantity", "7.5"}},
         [](const StockReceiptEntry &e) { EXPECT_EQ(e.quantity(), 7.5); }},
        {"a quantity no number", Json{{"quantity", "many"}},
         [](const StockReceiptEntry &e) { EXPECT_EQ(e.quantity(), 0); }},
        {"a cost in text", Json{{"unit_cost", "12.345"}},
         [](const StockReceiptEntry &e) { EXPECT_EQ(e.unitCostMicros(), 12'345'000); }},
        {"a cost no number", Json{{"total_cost", "n/a"}},
         [](const StockReceiptEntry &e) { EXPECT_FALSE(e.totalCostMicros().has_value()); }},
        {"a legacy cost", Json{{"cost_snapshot_available", false}},
         [](const StockReceiptEntry &e) { EXPECT_FALSE(e.costSnapshotAvailable()); }},
        {"something left to move", Json{{"relocatable_quantity", 4}},
         [](const StockReceiptEntry &e) { EXPECT_TRUE(e.canRelocate()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json line = receiptLine("R1");
        line.update(c.member);
        c.check(StockReceiptEntry::fromJson(line));
    }

    // A relocation's quantity must be a number: in text the line, and its page, fail.
    Json relocated = receiptLine("R2");
    relocated["relocations"] =
        Json::array({Json{{"id", "M1"}, {"to_location_id", "L2"}, {"quantity", "3"}}});
    EXPECT_THROW(StockReceiptEntry::fromJson(relocated), RecordFormatException);
    EXPECT_THROW(PaginatedResult<StockReceiptEntry>::fromAnswer(
                     Json{{"data", Json::array({receiptLine("R1"), relocated})}}),
                 RecordFormatException);

    const Json answer{{"location_id", "L1"}, {"location_name", "Main floor"}};
    EXPECT_EQ(ReceiveStockResponse::fromJson(answer).totalLines(), 0);
    Json whole = answer;
    whole["total_lines"] = 3.0;
    EXPECT_EQ(ReceiveStockResponse::fromJson(whole).totalLines(), 3);
    whole["total_lines"] = "3";
    EXPECT_THROW(ReceiveStockResponse::fromJson(whole), RecordFormatException);
}

class InventoryReceiptCallsTest : public BackendSessionFixture {
protected:
    InventoryReceiptCallsTest()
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

    static ReceiveStockRequest twoLines()
    {
        return ReceiveStockRequest(
            {.locationId = u"L1"_s,
             .items = {ReceiveStockLine({.variantId = u"V1"_s,
                                         .quantity = 3,
                                         .unitCostMicros = 12'500'000,
                                         .batchNumber = u"B-7"_s,
                                         .expirationDate = u"2027-03-01"_s}),
                       ReceiveStockLine({.variantId = u"V2"_s, .quantity = 1.5})}});
    }

    std::shared_ptr<ReceiveStockController> receiver()
    {
        return container.notifier(receiveStockControllerProvider);
    }
    std::shared_ptr<ReceiptRelocationController> relocator()
    {
        return container.notifier(receiptRelocationControllerProvider);
    }
    Subscription watchingReceive =
        container.listen(receiveStockControllerProvider, [](auto, auto) {});
    Subscription watchingRelocate =
        container.listen(receiptRelocationControllerProvider, [](auto, auto) {});
};

TEST_F(InventoryReceiptCallsTest, ThePagesQueryOnlyTheGivenLocation)
{
    retail.onJson("GET", u"/api/v1/inventory/receipts"_s,
                  Json{{"data", Json::array({receiptLine("R1")})}});
    EXPECT_EQ(settled(receiptsProvider(ReceiptsFilter{})).value().data().size(), 1);
    EXPECT_EQ(retail.lastRequest().rawQuery, "per_page=50&page=1");
    settled(receiptsProvider(ReceiptsFilter{u"L1"_s, 2}));
    EXPECT_EQ(retail.lastRequest().rawQuery, "location_id=L1&per_page=50&page=2");

    retail.onJson("GET", u"/api/v1/inventory/receipts"_s, Json::object());
    const auto empty = settled(receiptsProvider(ReceiptsFilter{u"L2"_s}));
    ASSERT_TRUE(empty.hasValue());
    EXPECT_TRUE(empty.value().data().isEmpty());
}

TEST_F(InventoryReceiptCallsTest, AReceiptSendsEveryKeyAndReadsItsAnswer)
{
    retail.onJson("POST", u"/api/v1/inventory/receive"_s,
                  Json{{"data",
                        {{"location_id", "L1"},
                         {"location_name", "Main floor"},
                         {"total_quantity", 4.5},
                         {"total_lines", 2},
                         {"items", Json::array({Json{{"variant_id", "V1"}, {"quantity", 3}}})}}}});
    const ReceiveStockAction action = newReceiveStockAction(twoLines());
    const ReceiveStockResponse answer = await(receiver()->submit(action));
    EXPECT_EQ(answer.totalQuantity(), 4.5);
    EXPECT_EQ(answer.totalLines(), 2);
    ASSERT_EQ(answer.items().size(), 1);
    EXPECT_EQ(receiver()->state().status, InventoryWriteStatus::done);
    EXPECT_EQ(retail.lastRequest().body,
              R"({"location_id":"L1","supplier_name":null,"purchase_order_number":null,)"
              R"("received_date":null,"notes":null,"items":[)"
              R"({"variant_id":"V1","quantity":3,"unit_cost":12.5,"batch_number":"B-7",)"
              R"("lot_number":null,"expiration_date":"2027-03-01","manufactured_date":null,)"
              R"("supplier_batch_number":null},)"
              R"({"variant_id":"V2","quantity":1.5,"unit_cost":null,"batch_number":null,)"
              R"("lot_number":null,"expiration_date":null,"manufactured_date":null,)"
              R"("supplier_batch_number":null}]})");
    EXPECT_EQ(retail.lastRequest().header("idempotency-key"), action.requestId.toUtf8());
}

TEST_F(InventoryReceiptCallsTest, AnAnswerWithoutDataFailsAndNothingIsReadAgain)
{
    retail.onJson("GET", u"/api/v1/inventory/receipts"_s, Json{{"data", Json::array()}});
    const auto page = container.listen(receiptsProvider(ReceiptsFilter{}), [](auto, auto) {});
    waitUntil([&] { return !container.read(receiptsProvider(ReceiptsFilter{})).isLoading(); });
    const int reads = retail.count("GET", u"/api/v1/inventory/receipts"_s);

    for (const char *path : {"/api/v1/inventory/receive", "/api/v1/inventory/receipts/relocate"})
        retail.onJson("POST", QString::fromLatin1(path), Json{{"data", nullptr}});
    const std::exception_ptr received =
        failureOf(receiver()->submit(newReceiveStockAction(twoLines())));
    EXPECT_EQ(receiptFailureText(received), u"Empty response body"_s);
    EXPECT_EQ(receiver()->state().status, InventoryWriteStatus::failed);
    const std::exception_ptr moved = failureOf(
        relocator()->relocate(newReceiptRelocationAction({{u"R1"_s, 1}}, std::nullopt, u"L2"_s)));
    EXPECT_EQ(receiptFailureText(moved), u"Empty response body"_s);
    EXPECT_EQ(relocator()->state().status, InventoryWriteStatus::failed);
    drainEvents();
    EXPECT_EQ(retail.count("GET", u"/api/v1/inventory/receipts"_s), reads);
}

TEST_F(InventoryReceiptCallsTest, AnUnknownOutcomeReadsTheHistoryAgainARefusalDoesNot)
{
    retail.onJson("GET", u"/api/v1/inventory/receipts"_s, Json{{"data", Json::array()}});
    const auto page = container.listen(receiptsProvider(ReceiptsFilter{}), [](auto, auto) {});
    waitUntil([&] { return !container.read(receiptsProvider(ReceiptsFilter{})).isLoading(); });
    struct Case {
        int status;
        bool readsAgain;
    };
    for (const Case c : {Case{503, true}, Case{408, true}, Case{422, false}}) {
        SCOPED_TRACE(c.status);
        for (const char *path :
             {"/api/v1/inventory/receive", "/api/v1/inventory/receipts/relocate"})
            retail.onJson("POST", QString::fromLatin1(path), Json{{"message", "No."}}, c.status);
        const auto readAgain = [&](int before) {
            const auto later = [&] {
                return retail.count("GET", u"/api/v1/inventory/receipts"_s) > before;
            };
            if (c.readsAgain)
                return waitUntil(later);
            drainEvents(10);
            return later();
        };
        int reads = retail.count("GET", u"/api/v1/inventory/receipts"_s);
        EXPECT_NE(failureOf(receiver()->submit(newReceiveStockAction(twoLines()))), nullptr);
        EXPECT_EQ(readAgain(reads), c.readsAgain) << "after a receipt";
        reads = retail.count("GET", u"/api/v1/inventory/receipts"_s);
        EXPECT_NE(failureOf(relocator()->relocate(
                      newReceiptRelocationAction({{u"R1"_s, 1}}, std::nullopt, u"L2"_s))),
                  nullptr);
        EXPECT_EQ(readAgain(reads), c.readsAgain) << "after a relocation";
    }
}

TEST_F(InventoryReceiptCallsTest, ARelocationKeepsThePickedOrderAndLeavesEmptyNotesOut)
{
    retail.onJson("POST", u"/api/v1/inventory/receipts/relocate"_s,
                  Json{{"data", {{"total_quantity", 5}, {"total_lines", 2.0}}}});
    struct Case {
        const char *name;
        std::optional<QString> notes;
        QByteArray body;
    };
    const Case cases[] = {
        {"no notes", std::nullopt,
         R"({"to_location_id":"L2","items":[{"receipt_id":"R9","quantity":2},)"
         R"({"receipt_id":"R1","quantity":3}]})"},
        {"empty notes", u""_s,
         R"({"to_location_id":"L2","items":[{"receipt_id":"R9","quantity":2},)"
         R"({"receipt_id":"R1","quantity":3}]})"},
        {"notes", u"Shelved at the back"_s,
         R"({"to_location_id":"L2","notes":"Shelved at the back","items":[)"
         R"({"receipt_id":"R9","quantity":2},{"receipt_id":"R1","quantity":3}]})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReceiptRelocationResult result = await(relocator()->relocate(
            newReceiptRelocationAction({{u"R9"_s, 2}, {u"R1"_s, 3}}, c.notes, u"L2"_s)));
        EXPECT_EQ(result.totalQuantity(), 5);
        EXPECT_EQ(result.totalLines(), 2);
        EXPECT_EQ(retail.lastRequest().body, c.body);
    }
}

TEST_F(InventoryReceiptCallsTest, AnUncertainReceiptIsRetriedUnderItsOwnKey)
{
    const QString path = u"/api/v1/inventory/receive"_s;
    const Json booked{{"data", {{"location_id", "L1"}, {"location_name", "Main floor"}}}};
    retail.onSequence("POST", path,
                      {FakeResponse::json(503, Json{{"message", "Try again."}}),
                       FakeResponse::json(200, booked), FakeResponse::json(200, booked)});
    const ReceiveStockAction first = newReceiveStockAction(twoLines());
    const std::exception_ptr failure = failureOf(receiver()->submit(first));
    EXPECT_TRUE(isUncertainOutcome(failure));
    EXPECT_TRUE(isUncertainOutcome(receiver()->state().error));
    await(receiver()->submit(first));
    await(receiver()->submit(newReceiveStockAction(twoLines())));

    QList<QByteArray> keys;
    for (const RecordedRequest &request : retail.requests("POST", path))
        keys << request.header("idempotency-key");
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_NE(keys[2], keys[0]);
}

TEST_F(InventoryReceiptCallsTest, AnUncertainRelocationKeepsItsKeyALaterOneHasItsOwn)
{
    const QString path = u"/api/v1/inventory/receipts/relocate"_s;
    const Json moved{{"data", {{"total_quantity", 2}, {"total_lines", 1}}}};
    for (const int status : {503, 504}) {
        SCOPED_TRACE(status);
        retail.clearRequests();
        retail.onSequence("POST", path,
                          {FakeResponse::json(status, Json{{"message", "Try again."}}),
                           FakeResponse::json(200, moved), FakeResponse::json(200, moved)});
        const ReceiptRelocationAction first =
            newReceiptRelocationAction({{u"R1"_s, 2}}, std::nullopt, u"L2"_s);
        const std::exception_ptr failure = failureOf(relocator()->relocate(first));
        EXPECT_TRUE(isUncertainOutcome(failure));
        EXPECT_TRUE(isUncertainOutcome(relocator()->state().error));
        EXPECT_EQ(await(relocator()->relocate(first)).totalQuantity(), 2);
        await(relocator()->relocate(
            newReceiptRelocationAction({{u"R1"_s, 2}}, std::nullopt, u"L2"_s)));

        QList<QByteArray> keys;
        for (const RecordedRequest &request : retail.requests("POST", path))
            keys << request.header("idempotency-key");
        ASSERT_EQ(keys.size(), 3);
        EXPECT_FALSE(keys[0].isEmpty());
        EXPECT_EQ(keys[1], keys[0]);
        EXPECT_NE(keys[2], keys[0]);
    }
}

// Against the demo store: a receipt books stock at Main floor, a relocation moves part of it to
// the back store, and a resent receipt books nothing.
class InventoryReceiptDemoTest : public BackendSessionFixture {
protected:
    InventoryReceiptDemoTest()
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

    std::optional<double> availableOf(const QString &variantId)
    {
        for (const InventoryLevel &level : settledValue(locationInventoryProvider)) {
            if (level.variantId() == variantId)
                return level.available().toDouble();
        }
        return std::nullopt;
    }
};

TEST_F(InventoryReceiptDemoTest, AReceiptBooksStockAndARelocationMovesIt)
{
    const ReceiptsFilter main{u"loc-11-main"_s};
    const auto page = container.listen(receiptsProvider(main), [](auto, auto) {});
    const auto levels = container.listen(locationInventoryProvider, [](auto, auto) {});
    ASSERT_EQ(settledValue(receiptsProvider(main)).data().size(), 14);
    const std::optional<double> before = availableOf(u"v-1"_s);
    ASSERT_TRUE(before.has_value());

    const auto receiver = container.notifier(receiveStockControllerProvider);
    const auto watching = container.listen(receiveStockControllerProvider, [](auto, auto) {});
    const ReceiveStockAction action = newReceiveStockAction(
        ReceiveStockRequest({.locationId = u"loc-11-main"_s,
                             .supplierName = u"Island Wholesale"_s,
                             .items = {ReceiveStockLine({.variantId = u"v-1"_s, .quantity = 6})}}));
    const ReceiveStockResponse answer = await(receiver->submit(action));
    EXPECT_EQ(answer.totalQuantity(), 6);
    EXPECT_EQ(answer.locationName(), u"Main floor"_s);
    EXPECT_TRUE(waitUntil([&] { return availableOf(u"v-1"_s) == *before + 6; }));
    const QList<StockReceiptEntry> lines = settledValue(receiptsProvider(main)).data();
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0].variantId(), u"v-1"_s);
    EXPECT_EQ(lines[0].relocatableQuantity(), 6);

    // The same action again is answered as before and books nothing.
    EXPECT_EQ(await(receiver->submit(action)), answer);
    drainEvents();
    EXPECT_EQ(settledValue(receiptsProvider(main)).data().size(), 15);
    EXPECT_EQ(availableOf(u"v-1"_s), *before + 6);

    const auto relocator = container.notifier(receiptRelocationControllerProvider);
    const auto relocating =
        container.listen(receiptRelocationControllerProvider, [](auto, auto) {});
    const ReceiptRelocationResult moved = await(relocator->relocate(newReceiptRelocationAction(
        {{lines[0].id(), 4}}, u"Found in the back"_s, u"loc-11-back"_s)));
    EXPECT_EQ(moved.totalQuantity(), 4);
    EXPECT_TRUE(waitUntil([&] { return availableOf(u"v-1"_s) == *before + 2; }));
    const StockReceiptEntry line = settledValue(receiptsProvider(main)).data().front();
    EXPECT_EQ(line.relocatableQuantity(), 2);
    ASSERT_EQ(line.relocations().size(), 1);
    EXPECT_EQ(line.relocations()[0].toLocationName(), u"Back store"_s);

    // More than is left to move is refused and changes nothing.
    EXPECT_NE(failureOf(relocator->relocate(
                  newReceiptRelocationAction({{line.id(), 3}}, std::nullopt, u"loc-11-back"_s))),
              nullptr);
    EXPECT_EQ(availableOf(u"v-1"_s), *before + 2);
}

// The server keeps the six decimals typed; the history shows them and the value to the cent.
TEST_F(InventoryReceiptDemoTest, APackCostComesBackFromTheServerUnrounded)
{
    const ReceiptsFilter main{u"loc-11-main"_s};
    const auto page = container.listen(receiptsProvider(main), [](auto, auto) {});
    ASSERT_EQ(settledValue(receiptsProvider(main)).data().size(), 14);
    const auto receiver = container.notifier(receiveStockControllerProvider);
    const auto watching = container.listen(receiveStockControllerProvider, [](auto, auto) {});
    const ReceiveStockResponse answer =
        await(receiver->submit(newReceiveStockAction(ReceiveStockRequest(
            {.locationId = u"loc-11-main"_s,
             .items = {ReceiveStockLine(
                 {.variantId = u"v-1"_s, .quantity = 24, .unitCostMicros = 416'667})}}))));
    ASSERT_EQ(answer.items().size(), 1);
    EXPECT_EQ(answer.items()[0].unitCostMicros(), 416'667);
    EXPECT_TRUE(waitUntil([&] {
        const auto value = container.read(receiptsProvider(main));
        return value.hasValue() && value.value().data().size() == 15;
    }));
    const StockReceiptEntry line = settledValue(receiptsProvider(main)).data().front();
    EXPECT_EQ(line.unitCostMicros(), 416'667);
    EXPECT_EQ(line.totalCostMicros(), 10'000'008);
    EXPECT_TRUE(receipt_history::rowSubtitle(line).contains(
        u"Unit cost 0.416667/pcs · Receipt total cost 10.000008"_s));
    EXPECT_EQ(line.totalCost(), Money::fromCents(1000));
}

} // namespace
} // namespace kelvra::test
