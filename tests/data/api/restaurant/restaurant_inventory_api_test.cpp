// The ingredient inventory and purchase order clients over the restaurant connection on
// loopback: each call's method, path, query and body byte for byte, the write key header, an
// empty answer read as an empty object, and ids as single encoded segments (an empty one never
// sent).

#include "data/api/restaurant/purchase_order_api.h"
#include "data/api/restaurant/restaurant_inventory_api.h"

#include "foundation/constants/invalid_path_argument.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class RestaurantInventoryApiTest : public test::BackendSessionFixture {
protected:
    RestaurantInventoryApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        restaurant.on("*", u"/api/v1/*"_s, test::FakeResponse::json(200, Json{{"ok", true}}));
    }

    struct Case {
        std::function<QCoro::Task<Json>()> call;
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QByteArray body;
        QByteArray key = {};
    };

    void expectSent(const QList<Case> &cases)
    {
        for (const Case &c : cases) {
            restaurant.clearRequests();
            EXPECT_EQ(test::await(c.call()), (Json{{"ok", true}})) << c.path.constData();
            const test::RecordedRequest sent = restaurant.lastRequest();
            EXPECT_EQ(sent.method, c.method) << c.path.constData();
            EXPECT_EQ(sent.rawPath, c.path);
            EXPECT_EQ(sent.rawQuery, c.query) << c.path.constData();
            EXPECT_EQ(sent.body, c.body) << c.path.constData();
            EXPECT_EQ(sent.header("Idempotency-Key"), c.key) << c.path.constData();
            EXPECT_EQ(sent.header("X-Restaurant-Id"), "21");
        }
    }

    RestaurantInventoryApi inventory{restaurantClient()};
    PurchaseOrderApi orders{restaurantClient()};
};

} // namespace

TEST_F(RestaurantInventoryApiTest, InventoryCallsSendTheirPathsQueriesBodiesAndKeys)
{
    const Json fields{{"name", "Tomkins Farm"}, {"is_active", true}};
    expectSent({
        {[&] { return inventory.stockLevels(2); }, "GET", "/api/v1/inventory", "page=2", ""},
        {[&] { return inventory.listIngredients(3); }, "GET", "/api/v1/ingredients",
         "active_only=false&page=3", ""},
        {[&] { return inventory.listSuppliers(); }, "GET", "/api/v1/suppliers", "active_only=false",
         ""},
        {[&] { return inventory.listWaste(1); }, "GET", "/api/v1/waste", "page=1", ""},
        {[&] { return inventory.recordWaste(u"7"_s, u"bar"_s, 0.25, u"dropped"_s, u"k-w"_s); },
         "POST", "/api/v1/waste", "",
         R"({"ingredient_id":"7","quantity":0.25,"reason":"dropped","location":"bar"})", "k-w"},
        {[&] { return inventory.adjust(-2.5, u"7"_s, u"main"_s, u"Broken jar"_s, u"k-a"_s); },
         "POST", "/api/v1/inventory/adjust", "",
         R"({"ingredient_id":"7","delta":-2.5,"reason":"Broken jar","location":"main"})", "k-a"},
        // No reason: no "reason" member; a whole delta goes whole.
        {[&] { return inventory.adjust(3, u"7"_s, u"bar"_s, std::nullopt, u"k-b"_s); }, "POST",
         "/api/v1/inventory/adjust", "", R"({"ingredient_id":"7","delta":3,"location":"bar"})",
         "k-b"},
        {[&] { return inventory.history(u"7"_s); }, "GET", "/api/v1/inventory/history",
         "ingredient_id=7", ""},
        {[&] { return inventory.variance(QDate(2026, 11, 15), QDate(2026, 12, 5)); }, "GET",
         "/api/v1/inventory/variance", "from=2026-11-15&to=2026-12-05", ""},
        {[&] {
             return inventory.count({{u"7"_s, 12}, {u"9"_s, 0.5}}, u"bar"_s, u"k-c"_s);
         },
         "POST", "/api/v1/inventory/count", "",
         R"({"counts":[{"ingredient_id":"7","counted_qty":12},{"ingredient_id":"9","counted_qty":0.5}],"location":"bar"})",
         "k-c"},
        {[&] { return inventory.createSupplier(fields); }, "POST", "/api/v1/suppliers", "",
         R"({"name":"Tomkins Farm","is_active":true})"},
        {[&] { return inventory.updateSupplier(u"sup 1"_s, fields); }, "PUT",
         "/api/v1/suppliers/sup%201", "", R"({"name":"Tomkins Farm","is_active":true})"},
        {[&] { return inventory.createIngredient(fields); }, "POST", "/api/v1/ingredients", "",
         R"({"name":"Tomkins Farm","is_active":true})"},
        {[&] { return inventory.updateIngredient(u"a/b"_s, fields); }, "PUT",
         "/api/v1/ingredients/a%2Fb", "", R"({"name":"Tomkins Farm","is_active":true})"},
    });
}

TEST_F(RestaurantInventoryApiTest, PurchaseOrderCallsSendTheirBodies)
{
    const Json lines = Json::array({{{"ingredient_id", 4}, {"quantity", 6}, {"unit_price", 12.5}},
                                    {{"ingredient_id", "5"}, {"quantity_ordered", 2}}});
    const Json receipt =
        Json::array({{{"item_id", 31}, {"quantity_received", 4}},
                     {{"purchase_order_item_id", 32}, {"item_id", 99}, {"quantity_received", 1}}});
    expectSent({
        {[&] { return orders.list(2); }, "GET", "/api/v1/purchase-orders", "page=2", ""},
        {[&] { return orders.show(u"a/b"_s); }, "GET", "/api/v1/purchase-orders/a%2Fb", "", ""},
        // No date: no "expected_date"; "notes" always, empty included; a line's "quantity"
        // becomes its "quantity_ordered" too.
        {[&] {
             return orders.create(u"sup-1"_s, lines, std::nullopt, QString(),
                                  Money::fromCents(1250), Money::fromCents(300));
         },
         "POST", "/api/v1/purchase-orders", "",
         R"({"supplier_id":"sup-1","tax":3.0,"shipping":12.5,"items":[{"ingredient_id":4,"quantity":6,"unit_price":12.5,"quantity_ordered":6},{"ingredient_id":"5","quantity_ordered":2}],"notes":""})"},
        {[&] {
             return orders.create(u"sup-1"_s, Json::array(), QDate(2026, 12, 20), u"Back door"_s,
                                  Money::fromCents(0), Money::fromCents(0));
         },
         "POST", "/api/v1/purchase-orders", "",
         R"({"supplier_id":"sup-1","tax":0.0,"shipping":0.0,"items":[],"expected_date":"2026-12-20","notes":"Back door"})"},
        {[&] {
             return orders.update(u"501"_s, Json{{"notes", "x"}});
         },
         "PUT", "/api/v1/purchase-orders/501", "", R"({"notes":"x"})"},
        {[&] { return orders.submit(u"501"_s); }, "POST", "/api/v1/purchase-orders/501/submit", "",
         ""},
        {[&] { return orders.confirm(u"501"_s); }, "POST", "/api/v1/purchase-orders/501/confirm",
         "", ""},
        {[&] { return orders.cancel(u"501"_s); }, "POST", "/api/v1/purchase-orders/501/cancel", "",
         "{}"},
        {[&] { return orders.receive(u"501"_s, receipt); }, "POST",
         "/api/v1/purchase-orders/501/receive", "",
         R"({"items":[{"item_id":31,"quantity_received":4,"purchase_order_item_id":31},{"purchase_order_item_id":32,"item_id":99,"quantity_received":1}]})"},
        // A draft and a receipt go under the key their caller keeps for a retry.
        {[&] {
             return orders.create(u"sup-1"_s, Json::array(), std::nullopt, QString(),
                                  Money::fromCents(0), Money::fromCents(0), u"k-po"_s);
         },
         "POST", "/api/v1/purchase-orders", "",
         R"({"supplier_id":"sup-1","tax":0.0,"shipping":0.0,"items":[],"notes":""})", "k-po"},
        {[&] { return orders.receive(u"501"_s, Json::array(), u"k-r"_s); }, "POST",
         "/api/v1/purchase-orders/501/receive", "", R"({"items":[]})", "k-r"},
        {[&] { return orders.addItem(u"501"_s, u"7"_s, 4, u"case"_s, 18'500'000); }, "POST",
         "/api/v1/purchase-orders/501/items", "",
         R"({"ingredient_id":"7","quantity_ordered":4.0,"unit_price":18.5,"unit":"case"})"},
    });
}

TEST_F(RestaurantInventoryApiTest, DeletionsDropTheAnswerAndEmptyAnswersReadAsObjects)
{
    restaurant.on("*", u"/api/v1/*"_s, test::FakeResponse::empty(204));
    EXPECT_EQ(test::await(inventory.stockLevels(1)), Json::object());
    EXPECT_EQ(test::await(orders.show(u"7"_s)), Json::object());
    const std::function<QCoro::Task<>()> deletions[] = {
        [&] { return inventory.deleteSupplier(u"sup-1"_s); },
        [&] { return inventory.deleteIngredient(u"7"_s); },
        [&] { return orders.deleteOrder(u"501"_s); },
        [&] { return orders.removeItem(u"501"_s, u"i/1"_s); },
        [&] {
            return orders.updateItem(u"501"_s, u"31"_s, Json{{"unit", "kg"}});
        },
    };
    for (const auto &call : deletions)
        test::await(call());
    const QList<test::RecordedRequest> sent = restaurant.requests();
    ASSERT_EQ(sent.size(), 7);
    EXPECT_EQ(sent.at(2).method, "DELETE");
    EXPECT_EQ(sent.at(2).rawPath, "/api/v1/suppliers/sup-1");
    EXPECT_EQ(sent.at(5).rawPath, "/api/v1/purchase-orders/501/items/i%2F1");
    EXPECT_EQ(sent.at(6).method, "PUT");
    EXPECT_EQ(sent.at(6).body, R"({"unit":"kg"})");
}

TEST_F(RestaurantInventoryApiTest, AnEmptyIdSendsNothing)
{
    EXPECT_THROW(test::await(inventory.updateSupplier(QString(), Json::object())),
                 InvalidPathArgument);
    EXPECT_THROW(test::await(inventory.deleteIngredient(QString())), InvalidPathArgument);
    EXPECT_THROW(test::await(orders.cancel(QString())), InvalidPathArgument);
    EXPECT_THROW(test::await(orders.removeItem(u"501"_s, QString())), InvalidPathArgument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST(RestaurantInventoryQuantity, WholeValuesGoWholeAndOthersAsTheyAre)
{
    EXPECT_EQ(json::dump(RestaurantInventoryApi::quantityJson(12)), "12");
    EXPECT_EQ(json::dump(RestaurantInventoryApi::quantityJson(12.5)), "12.5");
    EXPECT_EQ(json::dump(RestaurantInventoryApi::quantityJson(-2.5)), "-2.5");
    EXPECT_EQ(json::dump(RestaurantInventoryApi::quantityJson(0.0001)), "0.0001");
}

} // namespace kelvra
