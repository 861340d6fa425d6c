// The batch records as the server fills them: which members are read leniently, which fail
// the whole record, and the JSON and text forms they give back.

#include "data/models/inventory_batch_model.h"
#include "data/models/record_format_exception.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

Json batchWith(const char *key, Json value)
{
    Json batch{{"id", "B1"}, {"variant_id", "V1"}};
    batch[key] = std::move(value);
    return batch;
}

TEST(InventoryBatchRecordTest, MembersReadAsTheServerFillsThem)
{
    struct Case {
        const char *name;
        Json json;
        std::function<void(const InventoryBatch &)> check;
    };
    const Case cases[] = {
        {"no status", Json{{"id", "B1"}, {"variant_id", "V1"}},
         [](const InventoryBatch &b) {
             EXPECT_EQ(b.status(), std::nullopt);
             EXPECT_TRUE(b.levels().isEmpty());
             EXPECT_FALSE(b.isExpired());
             EXPECT_EQ(b.totalCommitted(), StockQuantity(0));
         }},
        {"a quarantined batch", batchWith("status", "quarantine"),
         [](const InventoryBatch &b) { EXPECT_EQ(b.status(), BatchStatus::quarantine); }},
        {"available as a text", batchWith("total_available", "12.5"),
         [](const InventoryBatch &b) { EXPECT_EQ(b.totalAvailable(), StockQuantity(12.5)); }},
        {"available as a whole number", batchWith("total_available", 12),
         [](const InventoryBatch &b) {
             EXPECT_TRUE(b.totalAvailable().isInteger());
             EXPECT_EQ(b.totalAvailable(), StockQuantity(12));
         }},
        {"available no number", batchWith("total_available", "many"),
         [](const InventoryBatch &b) { EXPECT_EQ(b.totalAvailable(), StockQuantity(0)); }},
        {"a unit cost as a text", batchWith("unit_cost", "3.20"),
         [](const InventoryBatch &b) {
             EXPECT_EQ(b.unitCostCents(), 320);
             EXPECT_EQ(b.unitCost(), Money::fromCents(320));
         }},
        {"a unit cost no number", batchWith("unit_cost", "n/a"),
         [](const InventoryBatch &b) { EXPECT_EQ(b.unitCost(), std::nullopt); }},
        {"days as a real", batchWith("days_until_expiration", 4.7),
         [](const InventoryBatch &b) { EXPECT_EQ(b.daysUntilExpiration(), 4); }},
        {"days as a whole text", batchWith("days_until_expiration", "4"),
         [](const InventoryBatch &b) { EXPECT_EQ(b.daysUntilExpiration(), 4); }},
        {"days as a real text", batchWith("days_until_expiration", "4.7"),
         [](const InventoryBatch &b) { EXPECT_EQ(b.daysUntilExpiration(), std::nullopt); }},
        {"a level",
         batchWith("levels", Json::array({Json{{"location_id", "L1"}, {"available", 3}}})),
         [](const InventoryBatch &b) {
             ASSERT_EQ(b.levels().size(), 1);
             EXPECT_EQ(b.levels()[0].locationId(), u"L1"_s);
             EXPECT_EQ(b.levels()[0].committed(), StockQuantity(0));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(InventoryBatch::fromJson(c.json));
    }
}

TEST(InventoryBatchRecordTest, AMemberOfAnotherKindFailsTheRecord)
{
    const Json cases[] = {
        batchWith("status", "bogus"),
        batchWith("status", 1),
        batchWith("id", 42),
        Json{{"variant_id", "V1"}},
        batchWith("is_expired", "yes"),
        batchWith("batch_number", 7),
        batchWith("levels", Json::array({"L1"})),
        batchWith("levels", Json::array({Json{{"available", 1}}})), // a level without location
        batchWith("total_available", 1e13),                         // beyond any shop's stock
    };
    for (const Json &json : cases) {
        SCOPED_TRACE(json.dump());
        EXPECT_THROW(InventoryBatch::fromJson(json), RecordFormatException);
    }
}

TEST(InventoryBatchRecordTest, JsonAndTextFormsKeepTheServersKeys)
{
    const Json level{
        {"location_id", "L1"}, {"location_name", "Main"}, {"available", 2.5}, {"committed", 1}};
    const BatchLevel read = BatchLevel::fromJson(level);
    EXPECT_EQ(read.toJson().dump(), level.dump());
    EXPECT_EQ(read.toString(),
              u"BatchLevel(locationId: L1, locationName: Main, available: 2.5, committed: 1)"_s);
    EXPECT_EQ(enumText(BatchStatus::recalled), u"BatchStatus.recalled"_s);

    // Written back under the same keys in the same order, the status as its wire text.
    Json full = batchWith("status", "expired");
    full["unit_cost"] = "3.20";
    full["levels"] = Json::array({level});
    const Json written = InventoryBatch::fromJson(full).toJson();
    QStringList keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys.join(u','),
              u"id,batch_number,lot_number,serial_number,status,variant_id,variant_sku,"
              "variant_title,product_title,manufactured_date,expiration_date,best_before_date,"
              "received_date,supplier_name,supplier_batch_number,purchase_order_number,unit_cost,"
              "is_expired,is_expiring_soon,days_until_expiration,total_available,total_committed,"
              "levels"_s);
    EXPECT_EQ(fieldOf(written, "status"), "expired");
    EXPECT_EQ(fieldOf(written, "unit_cost"), 3.2);
    EXPECT_EQ(fieldOf(written, "levels").dump(), Json::array({level}).dump());
}

TEST(BatchHistoryEntryTest, AUserIdOfAnyKindReadsAsText)
{
    const BatchHistoryEntry entry = BatchHistoryEntry::fromJson(
        Json{{"id", "H1"}, {"user_id", 17}, {"quantity_adjusted", "-2"}});
    EXPECT_EQ(entry.userId(), u"17"_s);
    EXPECT_EQ(entry.quantityAdjusted(), StockQuantity(-2));
    EXPECT_EQ(entry.userName(), std::nullopt);
}

TEST(AffectedOrderTest, TotalAndCustomer)
{
    struct Case {
        Json json;
        std::int64_t cents;
        bool customer;
    };
    const Case cases[] = {
        {Json{{"id", "O1"}}, 0, false},
        {Json{{"id", "O1"}, {"total", "99.50"}}, 9950, false},
        {Json{{"id", "O1"}, {"total", 12.345}, {"customer", {{"id", "C1"}, {"name", "Ali"}}}}, 1235,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json.dump());
        const AffectedOrder order = AffectedOrder::fromJson(c.json);
        EXPECT_EQ(order.total(), Money::fromCents(c.cents));
        EXPECT_EQ(order.customer().has_value(), c.customer);
    }
    EXPECT_THROW(AffectedOrder::fromJson(Json{{"id", "O1"}, {"customer", "Ali"}}),
                 RecordFormatException);
    EXPECT_THROW(AffectedOrder::fromJson(Json{{"id", "O1"}, {"customer", {{"name", "Ali"}}}}),
                 RecordFormatException);
}

TEST(UnbatchedStockTest, OnHandIsAvailablePlusCommitted)
{
    struct Case {
        Json json;
        QString variantId;
        StockQuantity onHand;
    };
    const Case cases[] = {
        {Json{{"unbatched_available", -2}, {"unbatched_committed", 5}}, QString(),
         StockQuantity(3)},
        {Json{{"variant_id", 42}, {"unbatched_available", "1.5"}, {"unbatched_committed", 1}},
         u"42"_s, StockQuantity(2.5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json.dump());
        const UnbatchedStock stock = UnbatchedStock::fromJson(c.json);
        EXPECT_EQ(stock.variantId(), c.variantId);
        EXPECT_EQ(stock.onHand(), c.onHand);
    }
}

} // namespace
} // namespace kelvra::test
