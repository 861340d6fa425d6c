// The ingredient inventory's sections read whole on loopback: rows in "data" or in
// "data"."data", the last page from "meta" or the "data" object (a text read as a number), the
// pages in order, a server that never stops paging held at the cap or at its first repeated
// page, suppliers read once, and the demo bistro's inventory read into its records.

#include "data/repositories/restaurant/restaurant_inventory_repository.h"

#include "data/api/restaurant/purchase_order_api_provider.h"
#include "data/api/restaurant/restaurant_inventory_api_provider.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class RestaurantInventoryRepositoryTest : public test::BackendSessionFixture {
protected:
    RestaurantInventoryRepositoryTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }

    // Answers each page with `answer(page)`.
    void servePages(const QString &path, std::function<Json(int page)> answer)
    {
        restaurant.on(
            "GET", path, [answer](const test::RecordedRequest &request, const test::RouteParams &) {
                return test::FakeResponse::json(200, answer(request.queryValue(u"page"_s).toInt()));
            });
    }
    QStringList pagesAsked(const QString &path) const
    {
        QStringList pages;
        for (const test::RecordedRequest &request : restaurant.requests("GET", path))
            pages.append(request.queryValue(u"page"_s));
        return pages;
    }

    std::shared_ptr<RestaurantInventoryRepository> repository =
        container.read(restaurantInventoryRepositoryProvider);
};

Json wasteRow(int page, int n)
{
    return Json{{"ingredient_name", QStringLiteral("p%1-%2").arg(page).arg(n).toStdString()}};
}

QStringList titles(const QList<InventoryWasteEntry> &entries)
{
    QStringList out;
    for (const InventoryWasteEntry &entry : entries)
        out.append(entry.title);
    return out;
}

} // namespace

TEST_F(RestaurantInventoryRepositoryTest, PagesAreReadInOrderUpToTheLastOneTheAnswersName)
{
    // {"data": {"data": [...], "last_page": 3}}: pages 1, 2 and 3, their rows in page order,
    // and whatever is no object among them dropped.
    servePages(u"/api/v1/waste"_s, [](int page) {
        return Json{{"data",
                     {{"data", Json::array({wasteRow(page, 1), 7, "x", wasteRow(page, 2)})},
                      {"last_page", 3}}}};
    });
    EXPECT_EQ(titles(test::await(repository->waste())),
              QStringList({"p1-1", "p1-2", "p2-1", "p2-2", "p3-1", "p3-2"}));
    EXPECT_EQ(pagesAsked(u"/api/v1/waste"_s), QStringList({"1", "2", "3"}));

    // "meta" names the last page as a text; "meta" wins over the "data" object.
    restaurant.clearRequests();
    servePages(u"/api/v1/waste"_s, [](int page) {
        return Json{{"data", {{"data", Json::array({wasteRow(page, 1)})}, {"last_page", 9}}},
                    {"meta", {{"last_page", "2"}}}};
    });
    EXPECT_EQ(titles(test::await(repository->waste())), QStringList({"p1-1", "p2-1"}));

    // A list without paging, or a last page that is no whole number, is one page.
    const Json onePage[] = {
        Json{{"data", Json::array({wasteRow(1, 1)})}},
        Json{{"data", Json::array({wasteRow(1, 1)})}, {"meta", {{"last_page", "2.5"}}}},
        Json{{"data", Json::array({wasteRow(1, 1)})}, {"meta", {{"last_page", "many"}}}},
        Json{{"data", Json::array({wasteRow(1, 1)})}, {"meta", {{"last_page", nullptr}}}},
    };
    for (const Json &answer : onePage) {
        restaurant.clearRequests();
        servePages(u"/api/v1/waste"_s, [answer](int) { return answer; });
        EXPECT_EQ(test::await(repository->waste()).size(), 1) << answer.dump();
        EXPECT_EQ(pagesAsked(u"/api/v1/waste"_s), QStringList({"1"})) << answer.dump();
    }

    // Rows that are no list read as none.
    servePages(u"/api/v1/waste"_s, [](int) { return Json{{"data", {{"data", "none"}}}}; });
    EXPECT_TRUE(test::await(repository->waste()).isEmpty());
}

TEST_F(RestaurantInventoryRepositoryTest, ANeverEndingListStopsAtTheCapOrAtARepeatedPage)
{
    // Every page different, the last page beyond reach: read up to the cap, no further.
    servePages(u"/api/v1/inventory"_s, [](int page) {
        return Json{{"data", Json::array({{{"name", std::to_string(page)}}})},
                    {"meta", {{"last_page", 1000000}}}};
    });
    EXPECT_EQ(test::await(repository->stock()).size(),
              RestaurantInventoryRepository::maxSectionPages);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/inventory"_s),
              RestaurantInventoryRepository::maxSectionPages);

    // A server that ignores "page" answers page 1 again: the repeat ends the list.
    restaurant.clearRequests();
    servePages(u"/api/v1/ingredients"_s, [](int) {
        return Json{{"data", Json::array({{{"id", 1}, {"name", "Tomatoes"}}})},
                    {"meta", {{"last_page", 40}}}};
    });
    EXPECT_EQ(test::await(repository->ingredients()).size(), 1);
    EXPECT_EQ(pagesAsked(u"/api/v1/ingredients"_s), QStringList({"1", "2"}));
}

TEST_F(RestaurantInventoryRepositoryTest, SuppliersAreReadOnceWhateverPagingTheAnswerNames)
{
    servePages(u"/api/v1/suppliers"_s, [](int) {
        return Json{
            {"data",
             {{"data", Json::array({{{"id", "sup-1"}, {"name", "Tomkins"}}})}, {"last_page", 3}}}};
    });
    EXPECT_EQ(test::await(repository->suppliers()).size(), 1);
    const QList<test::RecordedRequest> asked = restaurant.requests("GET", u"/api/v1/suppliers"_s);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().rawQuery, "active_only=false");
}

TEST_F(RestaurantInventoryRepositoryTest, TheDemoBistrosInventoryReadsIntoItsRecords)
{
    test::registerDemoRestaurantInventoryRoutes(restaurant);
    const QList<InventoryIngredient> ingredients = test::await(repository->ingredients());
    EXPECT_EQ(ingredients.size(), 40);
    EXPECT_EQ(pagesAsked(u"/api/v1/ingredients"_s), QStringList({"1", "2"}));
    EXPECT_EQ(ingredients.first().id, u"1"_s) << "a number id in its text form";
    EXPECT_EQ(ingredients.first().conversionFactor, u"10"_s);
    EXPECT_EQ(ingredients.first().costPerUnit, u"18.5"_s);
    EXPECT_FALSE(ingredients.last().active);

    const QList<InventoryStockRow> stock = test::await(repository->stock());
    qsizetype atBar = 0;
    qsizetype lowAtBar = 0;
    const InventoryStockRow *unplaced = nullptr;
    for (const InventoryStockRow &row : stock) {
        if (row.location == u"bar"_s) {
            ++atBar;
            lowAtBar += row.isLow() ? 1 : 0;
        }
        if (!row.location)
            unplaced = &row;
    }
    EXPECT_GT(atBar, 5);
    EXPECT_GT(lowAtBar, 0);
    EXPECT_LT(lowAtBar, atBar);
    ASSERT_NE(unplaced, nullptr);
    EXPECT_EQ(unplaced->locationOrMain(), u"main"_s);
    EXPECT_EQ(unplaced->name, u"Vanilla pods"_s) << "\"ingredient_name\" when there is no name";
    EXPECT_EQ(unplaced->quantity, 12) << "\"quantity\" as a text";
    EXPECT_EQ(unplaced->par, 20) << "\"par\" when there is no \"par_level\"";

    EXPECT_EQ(test::await(repository->waste()).size(), 26);
    EXPECT_EQ(pagesAsked(u"/api/v1/waste"_s), QStringList({"1", "2", "3"}));
    EXPECT_EQ(test::await(repository->suppliers()).size(), 4);
    const QList<InventoryPurchaseOrder> orders = test::await(repository->purchaseOrders());
    ASSERT_EQ(orders.size(), 6);
    EXPECT_EQ(orders.at(0).supplierName, u"Tomkins Farm"_s);
    EXPECT_FALSE(orders.at(1).supplierName) << "\"supplier_name\" is no supplier object";
    EXPECT_EQ(test::await(repository->history(u"1"_s)).size(), 2);
}

TEST(RestaurantInventoryRecords, MembersReadLenientlyWithTheirFallbacks)
{
    const InventoryStockRow low = InventoryStockRow::fromJson(
        Json{{"quantity_on_hand", 2}, {"reorder_point", "5"}, {"quantity", 99}});
    EXPECT_TRUE(low.isLow());
    EXPECT_EQ(low.quantity, 2) << "\"quantity_on_hand\" before \"quantity\"";
    EXPECT_EQ(low.name, u"Item"_s);
    EXPECT_FALSE(
        InventoryStockRow::fromJson(Json{{"quantity_on_hand", 8}, {"reorder_point", 5}}).isLow());
    EXPECT_TRUE(InventoryStockRow::fromJson(Json{{"quantity_on_hand", 0}}).isLow())
        << "a missing reorder point is 0";
    EXPECT_EQ(InventoryStockRow::fromJson(Json{{"quantity_on_hand", "x"}}).quantity, 0);

    EXPECT_TRUE(InventoryIngredient::fromJson(Json{{"is_active", 0}}).active);
    EXPECT_TRUE(InventoryIngredient::fromJson(Json{{"is_active", "false"}}).active);
    EXPECT_FALSE(InventorySupplier::fromJson(Json{{"is_active", false}}).active);

    const InventoryWasteEntry waste = InventoryWasteEntry::fromJson(Json{
        {"name", "Tomato paste"}, {"ingredient_name", ""}, {"created_at", "2024-03-05T10:00:00Z"}});
    EXPECT_EQ(waste.title, u"Tomato paste"_s) << "an empty \"ingredient_name\" gives way";
    EXPECT_EQ(waste.day, u"2024-03-05"_s);
    EXPECT_EQ(InventoryWasteEntry::fromJson(Json{{"createdAt", "2024"}}).day, u"2024"_s);
    EXPECT_EQ(InventoryWasteEntry::fromJson(Json::object()).title, u"—"_s);

    // The search: name, ingredient name, order number, status and a supplier object's name.
    using restaurantinventory::matchesSearch;
    EXPECT_TRUE(matchesSearch(
        InventoryPurchaseOrder::fromJson(Json{{"supplier", {{"name", "Tomkins Farm"}}}})
            .searchTexts,
        u"tom"_s));
    EXPECT_FALSE(matchesSearch(
        InventoryPurchaseOrder::fromJson(Json{{"supplier_name", "Tomkins Farm"}}).searchTexts,
        u"tom"_s));
    EXPECT_TRUE(matchesSearch(waste.searchTexts, u"tom"_s));
    EXPECT_TRUE(matchesSearch({}, QString()));
    EXPECT_EQ(InventoryPurchaseOrder::fromJson(Json::object()).status, u"draft"_s);

    const Json movement{
        {"type", "usage"}, {"quantity", -4}, {"notes", "Service"}, {"created_at", "d"}};
    const Json history{{"data", {{"data", Json::array({movement, 3})}}}};
    EXPECT_EQ(inventoryHistoryLines(history),
              (QList<InventoryReportLine>{{u"usage  -4"_s, u"Service\nd"_s}}));
    EXPECT_FALSE(inventoryVarianceLines(Json{{"data", Json::array()}}));
    EXPECT_EQ(
        inventoryVarianceLines(Json{{"data",
                                     {{"items", Json::array({{{"ingredient_name", "Milk"},
                                                              {"variance", -2},
                                                              {"unit", "l"},
                                                              {"expected_quantity", 18},
                                                              {"actual_quantity", 16},
                                                              {"variance_cost", -48}}})}}}}),
        (QList<InventoryReportLine>{{u"Milk  -2 l"_s, u"Expected 18 - Actual 16 - Cost -48"_s}}));
}

} // namespace kelvra

namespace kelvra {

TEST(RestaurantPurchaseOrderRecords, ListAndDetailsReadTheirFallbacks)
{
    struct Case {
        const char *name;
        Json order;
        QString number;
        QString supplier;
        QString status;
        std::int64_t totalCents;
    };
    const Case cases[] = {
        {"a full order",
         Json{{"id", 7},
              {"po_number", "PO-7"},
              {"supplier", {{"name", "Tomkins Farm"}}},
              {"status", "partial"},
              {"total", "1480.5"}},
         u"PO-7"_s, u"Tomkins Farm"_s, u"partial"_s, 148050},
        {"number, supplier name, total amount",
         Json{{"id", 7}, {"number", 12}, {"supplier_name", "Reef"}, {"total_amount", 9.999}},
         u"12"_s, u"Reef"_s, u"draft"_s, 1000},
        {"the id and the camel-case name",
         Json{{"id", 7}, {"po_number", ""}, {"supplierName", "Reef"}, {"status", ""}}, u"7"_s,
         u"Reef"_s, u"draft"_s, 0},
        {"a supplier object without name wins over a supplier name",
         Json{{"supplier", Json::object()}, {"supplier_name", "Reef"}, {"total", "abc"}}, u"—"_s,
         QString(), u"draft"_s, 0},
        {"a total beyond the shop's range", Json{{"total", 1e12}}, u"—"_s, QString(), u"draft"_s,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InventoryPurchaseOrder order = InventoryPurchaseOrder::fromJson(c.order);
        EXPECT_EQ(order.number, c.number);
        EXPECT_EQ(order.supplierLabel, c.supplier);
        EXPECT_EQ(order.status, c.status);
        EXPECT_EQ(order.totalCents, c.totalCents);
    }

    const PurchaseOrderDetails details = PurchaseOrderDetails::fromJson(
        Json{{"id", 9},
             {"supplier_id", 3},
             {"tax", "1.7"},
             {"items", Json::array({{{"id", 91},
                                     {"ingredient", {{"name", "Rice"}}},
                                     {"ingredient_name", "Other"},
                                     {"quantity_ordered", 10},
                                     {"quantity_received", "4"},
                                     {"unit", "sack"},
                                     {"unit_price", "96.05"}},
                                    {{"ingredient_name", "Salt"}},
                                    "not a line"})}});
    EXPECT_EQ(details.status, u"draft"_s);
    EXPECT_EQ(details.supplierId, u"3"_s);
    EXPECT_EQ(details.taxCents, 170);
    ASSERT_EQ(details.lines.size(), 2);
    EXPECT_EQ(details.lines.at(0).name, u"Rice"_s);
    EXPECT_EQ(details.lines.at(0).quantityReceived, 4);
    EXPECT_EQ(details.lines.at(0).quantityReceivedText, u"4"_s);
    EXPECT_EQ(details.lines.at(0).unitPriceCents, 9605);
    EXPECT_EQ(details.lines.at(1).name, u"Salt"_s);
    EXPECT_EQ(details.lines.at(1).receiptName, u"Ingredient"_s)
        << "the receipt does not look at \"ingredient_name\"";
}

} // namespace kelvra
