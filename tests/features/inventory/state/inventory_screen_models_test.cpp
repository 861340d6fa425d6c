// What the workspace's screens work out before drawing: the destination an address is on, the
// levels tab's shown figures, filters and sort, the overview's figures and actions, the texts
// of an adjustment, and the export the levels tab asks the server for.

#include "features/inventory/state/inventory_levels_model.h"
#include "features/inventory/state/inventory_overview_model.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "foundation/constants/storage_keys.h"
#include "session/session_context.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <QtCore/QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

InventoryLevel level(Json fields)
{
    Json json{{"variant_id", "V1"},
              {"product_id", "P1"},
              {"product_title", "Tea"},
              {"variant_title", "Green"}};
    json.update(fields);
    return InventoryLevel::fromJson(json);
}

// A product whose variants are given as (id, pack of, pack size, location stock, stock).
ProductModel product(const char *id, const QList<Json> &variants)
{
    Json list = Json::array();
    for (const Json &variant : variants) {
        Json full{{"title", "Default"}, {"price", 1}};
        full.update(variant);
        list.push_back(full);
    }
    return ProductModel::fromJson(Json{{"id", id}, {"title", "Cola"}, {"variants", list}});
}

TEST(InventoryDestinationTest, AnAddressIsOnTheLongestRouteItsPathEqualsOrContinues)
{
    struct Case {
        const char *location;
        int index;
    };
    const Case cases[] = {
        {"/inventory", 0},
        {"/inventory/stock", 1},
        {"/inventory/stock/x", 1},
        // The query is no part of the path.
        {"/inventory/stock?x", 1},
        {"/inventory/stock?view=low#top", 1},
        {"/inventory/stockx", 0},
        {"/inventory/counts/new", 4},
        {"/inventory/expiration", 5},
        {"/backoffice/inventory", 0},
        {"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(inventoryDestinationIndex(QString::fromLatin1(c.location)), c.index);
    }
}

TEST(InventoryLevelsModelTest, APackShowsWholePacksOfItsBaseStock)
{
    const PagedRows<ProductModel> catalogue(QList<ProductModel>{product(
        "P7", {Json{{"id", "BASE"}},
               Json{{"id", "PACK6"},
                    {"parent_variant_id", "BASE"},
                    {"is_pack_variant", true},
                    {"pack_quantity", 6},
                    {"location_inventory_quantity", 100}},
               Json{{"id", "PACK0"},
                    {"parent_variant_id", "BASE"},
                    {"is_pack_variant", true},
                    {"pack_quantity", 0}},
               Json{{"id", "ORPHAN"},
                    {"parent_variant_id", "GONE"},
                    {"is_pack_variant", true},
                    {"pack_quantity", 4},
                    {"location_inventory_quantity", 9},
                    {"inventory_quantity", 40}},
               Json{{"id", "LOOSE"},
                    {"parent_variant_id", "GONE"},
                    {"is_pack_variant", true},
                    {"pack_quantity", 4},
                    {"inventory_quantity", 40}},
               Json{{"id", "NOPARENT"}, {"is_pack_variant", true}, {"pack_quantity", 6}}})});
    const InventoryLevelsModel model({level({{"variant_id", "BASE"}, {"available", 20}}),
                                      level({{"variant_id", "PACK6"}, {"available", 0}}),
                                      level({{"variant_id", "PACK0"}, {"available", 0}}),
                                      level({{"variant_id", "ORPHAN"}, {"available", 0}}),
                                      level({{"variant_id", "LOOSE"}, {"available", 0}}),
                                      level({{"variant_id", "NOPARENT"}, {"available", 7}}),
                                      level({{"variant_id", "ELSEWHERE"}, {"available", 5}})},
                                     catalogue);
    struct Case {
        qsizetype row;
        double shown;
        const char *text;
    };
    const Case cases[] = {
        {0, 20, "Avail 20"},       {1, 3, "Avail 3 packs"}, // 20 / 6, the fraction dropped
        {2, 20, "Avail 20 packs"},                          // a size below 1 divides by 1
        {3, 2, "Avail 2 packs"},   // no base level: the location stock, 9 / 4
        {4, 10, "Avail 10 packs"}, // nor that: the store stock, 40 / 4
        {5, 7, "Avail 7"},         // no base named: its own figure
        {6, 5, "Avail 5"},         // not in the catalogue
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(model.displayAvailable(c.row), c.shown);
        EXPECT_EQ(model.availableText(c.row), QString::fromUtf8(c.text));
    }

    // Eleven in the base is one pack, said in the singular; the filter uses the pack figure.
    const InventoryLevelsModel eleven({level({{"variant_id", "BASE"}, {"available", 11}}),
                                       level({{"variant_id", "PACK6"}, {"available", 50}})},
                                      catalogue);
    EXPECT_EQ(eleven.availableText(1), u"Avail 1 pack"_s);
    EXPECT_EQ(eleven.filtered(InventoryStockView::lowStock, {}), QList<qsizetype>({1}));
    // With several locations the base's stock is its last level in the list.
    const InventoryLevelsModel two({level({{"variant_id", "BASE"}, {"available", 60}}),
                                    level({{"variant_id", "PACK6"}}),
                                    level({{"variant_id", "BASE"}, {"available", 12}})},
                                   catalogue);
    EXPECT_EQ(two.displayAvailable(1), 2);
}

TEST(InventoryLevelsModelTest, ViewsAndSearch)
{
    QList<InventoryLevel> levels;
    for (int available : {0, 1, 10, 11})
        levels << level(
            {{"variant_id", "A" + std::to_string(available)}, {"available", available}});
    levels << level({{"variant_id", "T1"},
                     {"product_title", "Cotton tee"},
                     {"sku", "TEE-M"},
                     {"available", 3},
                     {"low_stock_threshold", 2},
                     {"out_of_stock_threshold", 3}});
    levels << level({{"variant_id", "T2"},
                     {"product_title", "Cotton socks"},
                     {"sku", "SOCK-M"},
                     {"available", 50}});
    const InventoryLevelsModel model(levels, {});
    using Rows = QList<qsizetype>;
    // Low: above the out-of-stock threshold and at most the low one (10 and 0 when absent).
    EXPECT_EQ(model.filtered(InventoryStockView::lowStock, {}), Rows({1, 2}));
    // Out: at most the out-of-stock threshold, that level's own one included.
    EXPECT_EQ(model.filtered(InventoryStockView::outOfStock, {}), Rows({0, 4}));
    EXPECT_EQ(model.filtered(InventoryStockView::all, {}).size(), 6);
    // Every word in one of the texts: the title and the SKU together.
    EXPECT_EQ(model.filtered(InventoryStockView::all, u"cotton tee-m"_s), Rows({4}));
    EXPECT_EQ(model.filtered(InventoryStockView::all, u"cotton"_s), Rows({4, 5}));
    // Empty against empty through isEmpty: Qt compares two empty lists with a null pointer.
    EXPECT_TRUE(model.filtered(InventoryStockView::all, u"cotton hat"_s).isEmpty());
    EXPECT_EQ(model.filtered(InventoryStockView::outOfStock, u"tee"_s), Rows({4}));
}

TEST(InventoryLevelsModelTest, EqualKeysKeepTheLoadedOrderBothWays)
{
    // Enough rows that an unstable sort would move equal ones.
    QList<InventoryLevel> levels;
    for (int i = 0; i < 64; ++i)
        levels << level({{"variant_id", "V" + std::to_string(i)},
                         {"product_title", i % 2 ? "Tea" : "Coffee"},
                         {"on_hand", i % 3}});
    const InventoryLevelsModel model(levels, {});
    QList<qsizetype> all;
    for (qsizetype i = 0; i < levels.size(); ++i)
        all << i;
    const auto expected = [&](const QList<int> &keys, auto keyOf) {
        QList<qsizetype> rows;
        for (int key : keys) {
            for (qsizetype i = 0; i < levels.size(); ++i) {
                if (keyOf(i) == key)
                    rows << i;
            }
        }
        return rows;
    };
    const auto onHand = [](qsizetype i) { return int(i % 3); };
    EXPECT_EQ(model.sorted(all, InventoryStockColumn::onHand, true), expected({0, 1, 2}, onHand));
    EXPECT_EQ(model.sorted(all, InventoryStockColumn::onHand, false), expected({2, 1, 0}, onHand));
    const auto coffeeFirst = [](qsizetype i) { return int(i % 2); };
    EXPECT_EQ(model.sorted(all, InventoryStockColumn::product, true),
              expected({0, 1}, coffeeFirst));
    EXPECT_EQ(model.sorted(all, InventoryStockColumn::product, false),
              expected({1, 0}, coffeeFirst));
}

TEST(InventoryOverviewModelTest, FiguresCountVariantsOnceAndLevelsEach)
{
    const QList<InventoryLevel> levels{
        level({{"variant_id", "V1"}, {"location_id", "L1"}, {"available", 0}}),
        level({{"variant_id", "V1"}, {"location_id", "L2"}, {"available", 0}}),
        level({{"variant_id", "V2"}, {"location_id", "L1"}, {"available", 1}}),
        level({{"variant_id", "V3"},
               {"location_id", "L1"},
               {"available", 4},
               {"out_of_stock_threshold", 5}}),
    };
    EXPECT_EQ(activeSkuCount(levels), 3);
    EXPECT_EQ(outOfStockLevelCount(levels), 3);
    EXPECT_EQ(activeSkuCount({}), 0);
}

TEST(InventoryOverviewModelTest, QuickActionsByRights)
{
    const auto labels = [](const InventoryQuickActionRights &rights) {
        QStringList out;
        for (InventoryQuickAction action : inventoryQuickActions(rights))
            out << inventoryQuickActionLabel(action);
        return out.join(u'|');
    };
    struct Case {
        const char *name;
        InventoryQuickActionRights rights;
        const char *actions;
    };
    const Case cases[] = {
        {"everything",
         {true, true, true, true},
         "Receive stock|Start count|New transfer|View batches|Cost corrections|New product"},
        {"all locations", {true, false, false, false}, "New transfer|View batches"},
        {"products only", {false, true, false, true}, "View batches|New product"},
        {"offline", {false, true, false, false}, "View batches"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labels(c.rights), QString::fromLatin1(c.actions));
    }
}

InventoryAdjustment adjustment(Json fields)
{
    Json json{{"id", "A1"}, {"variant_id", "V9"}};
    json.update(fields);
    return InventoryAdjustment::fromJson(json);
}

TEST(InventoryAdjustmentTextsTest, RowsAndDetail)
{
    const InventoryAdjustment removed =
        adjustment({{"product_title", "Tea"},
                    {"reason", "damaged"},
                    {"quantity_before", 10},
                    {"quantity_adjusted", -3},
                    {"quantity_after", 7},
                    {"notes", "Dropped"},
                    {"location", {{"id", "L1"}, {"name", "Main floor"}}},
                    {"user", {{"name", "Aisha"}}},
                    {"created_at", "2026-12-28T09:15:00Z"},
                    {"variant_sku", "T-1"},
                    {"reference_type", "transfer"},
                    {"reference_id", "TR-7"}});
    EXPECT_EQ(adjustmentRowTitle(removed), u"Tea · Damaged"_s);
    EXPECT_EQ(adjustmentMovementText(removed), u"10 → 7 (-3)"_s);
    EXPECT_EQ(adjustmentActivitySubtitle(removed), u"10 → 7 (-3) · Dropped"_s);
    EXPECT_EQ(adjustmentActivityDate(removed), u"2026-12-28"_s);
    EXPECT_EQ(adjustmentHistorySubtitle(removed), u"Main floor · 10 → 7 (-3)\nAisha · Dropped"_s);
    EXPECT_EQ(adjustmentDetailTitle(removed), u"Tea"_s);
    EXPECT_EQ(adjustmentDetailLines(removed).join(u'|'),
              u"Location: Main floor|SKU: T-1|Before: 10|After: 7|Reason: Damaged|"
              "Notes: Dropped|By: Aisha|Reference: transfer TR-7|Recorded: 2026-12-28T09:15:00Z"_s);

    // Nothing but the figures: the variant id, dashes, and a plus before a zero.
    const InventoryAdjustment bare = adjustment({{"quantity_before", 4},
                                                 {"quantity_adjusted", 0},
                                                 {"quantity_after", 4},
                                                 {"reference_type", "count"},
                                                 {"created_at", "yesterday"}});
    EXPECT_EQ(adjustmentRowTitle(bare), u"V9 · —"_s);
    EXPECT_EQ(adjustmentMovementText(bare), u"4 → 4 (+0)"_s);
    EXPECT_EQ(adjustmentActivitySubtitle(bare), u"4 → 4 (+0)"_s);
    EXPECT_EQ(adjustmentActivityDate(bare), u"yesterday"_s);
    EXPECT_EQ(adjustmentHistorySubtitle(bare), u" · 4 → 4 (+0)\n · "_s);
    EXPECT_EQ(adjustmentDetailTitle(bare), u"Inventory adjustment"_s);
    EXPECT_EQ(adjustmentDetailLines(bare).join(u'|'),
              u"Location: -|SKU: -|Before: 4|After: 4|Reason: -|Notes: -|By: -|"
              "Reference: count |Recorded: yesterday"_s);
    EXPECT_EQ(adjustmentActivityDate(adjustment(Json::object())), QString());
}

QStringList valuesOf(const QUrlQuery &query, const QString &key)
{
    QStringList values;
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == key)
            values << value;
    }
    return values;
}

class InventoryLevelsExportTest : public BackendSessionFixture {
protected:
    InventoryLevelsExportTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(StorageKeys::userId, u"1001"_s);
    }
};

TEST_F(InventoryLevelsExportTest, TheLowStockViewsCsvCarriesTheColumnsSearchAndFlag)
{
    ProviderContainer &c = container;
    const ReportExportBytes file = await(
        exportInventoryLevels(c, c.read(inventoryStockColumnsProvider),
                              InventoryStockView::lowStock, u"loc-11-main"_s, u"tee"_s, u"csv"_s));
    EXPECT_FALSE(file.bytes.isEmpty());
    const auto sent = retail.requests("GET", u"/api/v1/inventory"_s);
    ASSERT_EQ(sent.size(), 1);
    const QUrlQuery &query = sent[0].query;
    EXPECT_EQ(query.queryItemValue(u"format"_s), u"csv"_s);
    EXPECT_EQ(query.queryItemValue(u"location_id"_s), u"loc-11-main"_s);
    EXPECT_EQ(query.queryItemValue(u"search"_s), u"tee"_s);
    EXPECT_EQ(query.queryItemValue(u"by_location"_s), u"1"_s);
    EXPECT_EQ(
        valuesOf(query, u"columns[]"_s),
        QStringList({u"product_title"_s, u"variant_title"_s, u"sku"_s, u"location"_s,
                     u"available"_s, u"committed"_s, u"on_hand"_s, u"incoming"_s, u"unit"_s}));
    EXPECT_EQ(query.queryItemValue(u"low_stock"_s), u"true"_s);
    EXPECT_FALSE(query.hasQueryItem(u"out_of_stock"_s));

    // All locations, no search, out of stock: neither the location nor the search goes.
    await(exportInventoryLevels(c, {InventoryStockColumn::product, InventoryStockColumn::barcode},
                                InventoryStockView::outOfStock, std::nullopt, {}, u"pdf"_s));
    const QUrlQuery &second = retail.requests("GET", u"/api/v1/inventory"_s).last().query;
    EXPECT_FALSE(second.hasQueryItem(u"location_id"_s));
    EXPECT_FALSE(second.hasQueryItem(u"search"_s));
    EXPECT_FALSE(second.hasQueryItem(u"low_stock"_s));
    EXPECT_EQ(second.queryItemValue(u"out_of_stock"_s), u"true"_s);
    EXPECT_EQ(valuesOf(second, u"columns[]"_s),
              QStringList({u"product_title"_s, u"variant_title"_s, u"barcode"_s}));
}

} // namespace
} // namespace kelvra::test
