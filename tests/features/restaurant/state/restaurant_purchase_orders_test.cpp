// The inventory holder's purchase orders over the demo bistro on loopback: a draft made, edited,
// submitted, confirmed and received in two deliveries that book the goods into stock; the steps
// each status refuses; a draft whose answer is lost saved again under its key and made once; and
// one write at a time.

#include "features/restaurant/inventory/state/restaurant_inventory_provider.h"

#include "data/repositories/restaurant/restaurant_inventory_repository.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class RestaurantPurchaseOrdersTest : public test::BackendSessionFixture {
protected:
    RestaurantPurchaseOrdersTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        test::registerDemoRestaurantInventoryRoutes(restaurant);
        holder = std::make_shared<RestaurantInventoryNotifier>(
            container.read(restaurantInventoryRepositoryProvider));
        test::await(holder->load());
    }

    double mainStock(const QString &ingredientId) const
    {
        for (const InventoryStockRow &row : holder->state().stock)
            if (row.ingredientId == ingredientId && row.locationOrMain() == u"main"_s)
                return row.quantity;
        return -1;
    }

    PurchaseOrderDetails order(const QString &id) { return test::await(holder->purchaseOrder(id)); }

    static PurchaseOrderDraft tomatoDraft()
    {
        PurchaseOrderDraft draft;
        draft.supplierId = u"sup-1"_s;
        draft.lines = Json::array({{{"ingredient_id", "1"},
                                    {"quantity_ordered", 2},
                                    {"unit_price", 3.5},
                                    {"unit", "case"}},
                                   {{"ingredient_id", "2"},
                                    {"quantity_ordered", 1},
                                    {"unit_price", 10},
                                    {"unit", "sack"}}});
        draft.notes = u"Back door"_s;
        draft.tax = Money::fromCents(170);
        draft.shipping = Money::fromCents(500);
        return draft;
    }

    std::shared_ptr<RestaurantInventoryNotifier> holder;
};

} // namespace

TEST_F(RestaurantPurchaseOrdersTest, ADraftIsMadeEditedSubmittedConfirmedAndReceivedInTwoDeliveries)
{
    ASSERT_EQ(test::await(holder->createPurchaseOrder(tomatoDraft(), u"draft-1"_s)),
              RestaurantInventoryWrite::saved);
    ASSERT_EQ(holder->state().purchaseOrders.size(), 7) << "the list is read again";
    const InventoryPurchaseOrder &listed = holder->state().purchaseOrders.last();
    EXPECT_EQ(listed.number, u"PO-0507"_s);
    EXPECT_EQ(listed.supplierLabel, u"Tomkins Farm"_s);
    EXPECT_EQ(listed.totalCents, 2370) << "2 x 3.50 + 1 x 10 + 1.70 + 5";
    const QString id = listed.id;

    PurchaseOrderDetails draft = order(id);
    EXPECT_EQ(draft.status, u"draft"_s);
    EXPECT_EQ(draft.notes, u"Back door"_s);
    ASSERT_EQ(draft.lines.size(), 2);
    EXPECT_EQ(draft.lines.at(0).name, u"Tomatoes"_s);

    // The lines and header of a draft change; each change is read back.
    ASSERT_EQ(test::await(holder->removePurchaseOrderItem(id, draft.lines.at(1).id)),
              RestaurantInventoryWrite::saved);
    ASSERT_EQ(test::await(holder->updatePurchaseOrderItem(id, draft.lines.at(0).id,
                                                          Json{{"quantity_ordered", 10}})),
              RestaurantInventoryWrite::saved);
    ASSERT_EQ(test::await(holder->updatePurchaseOrder(
                  id, Json{{"supplier_id", "sup-3"}, {"tax", 0}, {"expected_date", nullptr}})),
              RestaurantInventoryWrite::saved);
    draft = order(id);
    ASSERT_EQ(draft.lines.size(), 1);
    EXPECT_EQ(draft.lines.at(0).quantityOrdered, 10);
    EXPECT_EQ(draft.supplierName, u"Island Dry Goods"_s);
    EXPECT_EQ(draft.totalCents, 4000) << "10 x 3.50 + 5 shipping";
    EXPECT_FALSE(draft.expectedDate);

    for (const char *step : {"submit", "confirm"})
        ASSERT_EQ(test::await(holder->purchaseOrderAction(id, QString::fromLatin1(step))),
                  RestaurantInventoryWrite::saved)
            << step;
    const std::string line = order(id).lines.at(0).id.toStdString();
    const double before = mainStock(u"1"_s);

    // Totals received, in cases of ten kilograms: 4 first, then the other 6.
    ASSERT_EQ(test::await(holder->receivePurchaseOrder(
                  id, Json::array({{{"purchase_order_item_id", line}, {"quantity_received", 4}}}),
                  u"receipt-1"_s)),
              RestaurantInventoryWrite::saved);
    EXPECT_EQ(order(id).status, u"partial"_s);
    EXPECT_EQ(mainStock(u"1"_s), before + 40);
    ASSERT_EQ(test::await(holder->receivePurchaseOrder(
                  id, Json::array({{{"purchase_order_item_id", line}, {"quantity_received", 10}}}),
                  u"receipt-2"_s)),
              RestaurantInventoryWrite::saved);
    EXPECT_EQ(order(id).status, u"received"_s);
    EXPECT_EQ(mainStock(u"1"_s), before + 100);
}

TEST_F(RestaurantPurchaseOrdersTest, EachStatusRefusesTheStepsItDoesNotTake)
{
    struct Case {
        const char *order;
        const char *action;
        const char *message;
    };
    const Case cases[] = {
        {"502", "submit", "Add at least one item before submitting."},
        {"501", "delete", "Only a draft can be deleted."},
        {"503", "cancel", "This purchase order can no longer be cancelled."},
        {"505", "confirm", "Only a submitted order can be confirmed."},
        // An unknown step sends nothing and fails like a refused write.
        {"502", "approve", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        restaurant.clearRequests();
        EXPECT_EQ(test::await(holder->purchaseOrderAction(QString::fromLatin1(c.order),
                                                          QString::fromLatin1(c.action))),
                  RestaurantInventoryWrite::failed);
        EXPECT_EQ(holder->state().error, c.message
                                             ? QString::fromUtf8(c.message)
                                             : RestaurantInventoryNotifier::fallbackMessage());
        EXPECT_EQ(restaurant.requests().size(), c.message ? 1 : 0) << "no reload after a refusal";
        EXPECT_FALSE(holder->state().isSaving);
    }
    EXPECT_EQ(order(u"502"_s).status, u"draft"_s);

    // A receipt above what was ordered is the server's refusal too.
    EXPECT_EQ(test::await(holder->receivePurchaseOrder(
                  u"503"_s,
                  Json::array({{{"purchase_order_item_id", "5031"}, {"quantity_received", 11}}}),
                  u"r"_s)),
              RestaurantInventoryWrite::failed);
    EXPECT_EQ(holder->state().error, u"A line cannot receive more than ordered."_s);

    // The draft without lines is deleted and leaves the list.
    EXPECT_EQ(test::await(holder->purchaseOrderAction(u"502"_s, u"delete"_s)),
              RestaurantInventoryWrite::saved);
    EXPECT_EQ(holder->state().purchaseOrders.size(), 5);
    EXPECT_THROW(order(u"502"_s), std::exception) << "a failed read reaches the caller";
}

TEST_F(RestaurantPurchaseOrdersTest, ADraftAnswered503IsSavedAgainUnderItsKeyAndMadeOnce)
{
    // The server makes the draft, then its answer is lost in a 503.
    bool lose = true;
    restaurant.onFilter("POST", u"/api/v1/purchase-orders"_s,
                        [&lose](const test::RecordedRequest &, const test::RouteParams &,
                                const test::FakeBackend::Next &next) {
                            test::FakeResponse response = next();
                            if (std::exchange(lose, false))
                                return test::FakeResponse::json(503, Json{{"message", "Busy"}});
                            return response;
                        });
    EXPECT_EQ(test::await(holder->createPurchaseOrder(tomatoDraft(), u"draft-key"_s)),
              RestaurantInventoryWrite::uncertain);
    EXPECT_EQ(holder->state().error, u"Busy"_s);
    EXPECT_FALSE(holder->state().uncertainWrite) << "no stock write to retry from the banner";
    EXPECT_EQ(test::await(holder->createPurchaseOrder(tomatoDraft(), u"draft-key"_s)),
              RestaurantInventoryWrite::saved);

    const QList<test::RecordedRequest> posts =
        restaurant.requests("POST", u"/api/v1/purchase-orders"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), "draft-key");
    EXPECT_EQ(posts.at(1).header("Idempotency-Key"), "draft-key");
    EXPECT_EQ(holder->state().purchaseOrders.size(), 7) << "one draft made";
}

TEST_F(RestaurantPurchaseOrdersTest, AWriteWhileAnotherRunsIsRefusedUnsent)
{
    auto first = holder->purchaseOrderAction(u"501"_s, u"confirm"_s);
    EXPECT_TRUE(holder->state().isSaving);
    EXPECT_EQ(test::await(holder->purchaseOrderAction(u"504"_s, u"cancel"_s)),
              RestaurantInventoryWrite::busy);
    EXPECT_EQ(test::await(std::move(first)), RestaurantInventoryWrite::saved);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/purchase-orders/:id/cancel"_s), 0);
    EXPECT_EQ(order(u"504"_s).status, u"confirmed"_s);
    EXPECT_EQ(order(u"501"_s).status, u"confirmed"_s);
}

} // namespace kelvra
