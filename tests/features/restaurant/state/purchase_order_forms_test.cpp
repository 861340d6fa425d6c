// The purchase orders' checks and sums without widgets: the price per purchase unit, the
// editor's field checks and totals to the cent, the money text, the receipt's bounds, the steps
// each status offers and the save step of a new draft across a change of restaurant.

#include "features/restaurant/inventory/state/purchase_order_forms.h"

#include "data/repositories/restaurant/restaurant_inventory_repository.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

InventoryIngredient purchaseOrderIngredient(std::optional<QString> storage,
                                            std::optional<QString> purchase,
                                            std::optional<QString> factor, QString cost)
{
    InventoryIngredient ingredient;
    ingredient.id = u"7"_s;
    ingredient.name = u"Flour"_s;
    ingredient.storageUnit = std::move(storage);
    ingredient.purchaseUnit = std::move(purchase);
    ingredient.conversionFactor = std::move(factor);
    ingredient.costPerUnit = std::move(cost);
    return ingredient;
}

} // namespace

TEST(PurchaseOrderForms, APurchaseUnitPriceIsTheCostTimesItsFactor)
{
    struct Case {
        const char *name;
        InventoryIngredient ingredient;
        QString price;
        QString unit;
    };
    const Case cases[] = {
        {"cases of twelve kilograms",
         purchaseOrderIngredient(u"kg"_s, u"case"_s, u"12"_s, u"0.5"_s), u"6.0"_s, u"case"_s},
        {"bought as stored", purchaseOrderIngredient(u"kg"_s, u"kg"_s, u"12"_s, u"0.5"_s), u"0.5"_s,
         u"kg"_s},
        {"no purchase unit", purchaseOrderIngredient(u"kg"_s, std::nullopt, u"12"_s, u"2.5"_s),
         u"2.5"_s, u"kg"_s},
        {"no factor counts as 1",
         purchaseOrderIngredient(u"kg"_s, u"sack"_s, std::nullopt, u"3.55"_s), u"3.55"_s,
         u"sack"_s},
        {"an unreadable factor counts as 0",
         purchaseOrderIngredient(u"kg"_s, u"sack"_s, u"many"_s, u"3"_s), u"0.0"_s, u"sack"_s},
        {"a cost kept to the millionth",
         purchaseOrderIngredient(u"piece"_s, u"dozen"_s, u"12"_s, u"0.416667"_s), u"5.000004"_s,
         u"dozen"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(purchaseOrderPriceText(purchaseOrderPurchasePriceMicros(c.ingredient)), c.price);
        EXPECT_EQ(purchaseOrderUnit(c.ingredient), c.unit);
    }
}

TEST(PurchaseOrderForms, FieldsAreCheckedAndTotalledToTheCent)
{
    struct Case {
        QString text;
        bool quantityValid;
        bool amountValid;
    };
    const Case cases[] = {
        {u"0"_s, false, true},    {u"0.001"_s, true, true}, {u"0.0004"_s, false, true},
        {u""_s, false, false},    {u"-1"_s, false, false},  {u"abc"_s, false, false},
        {u" 2.5 "_s, true, true}, {u"inf"_s, false, false}, {u"1e10"_s, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(purchaseOrderFieldError(c.text, true),
                  c.quantityValid
                      ? std::nullopt
                      : std::optional<QString>(u"Enter a quantity of at least 0.001"_s));
        EXPECT_EQ(purchaseOrderFieldError(c.text, false),
                  c.amountValid ? std::nullopt : std::optional<QString>(u"Enter 0 or more"_s));
    }
    EXPECT_EQ(purchaseOrderLineCents(u"2"_s, u"3.5"_s), 700);
    EXPECT_EQ(purchaseOrderLineCents(u"0.333"_s, u"10"_s), 333);
    EXPECT_EQ(purchaseOrderLineCents(u"1.5"_s, u"0.01"_s), 2) << "half a cent rounds away";
    EXPECT_EQ(purchaseOrderLineCents(u"x"_s, u"3"_s), 0);
    EXPECT_EQ(purchaseOrderMoneyText(123450, u"MVR"_s), u"MVR 1,234.50"_s);
    EXPECT_EQ(purchaseOrderMoneyText(123450, std::nullopt), u"1,234.50"_s);
    EXPECT_EQ(purchaseOrderCurrencySuffix(u"MVR"_s), u" (MVR)"_s);
    EXPECT_EQ(purchaseOrderCurrencySuffix(std::nullopt), QString());

    const PurchaseOrderDraft draft = purchaseOrderDraft(
        u"sup-1"_s,
        {{purchaseOrderIngredient(u"kg"_s, u"case"_s, u"12"_s, u"0.5"_s), u"2"_s, u"3.5"_s}},
        std::nullopt, u"  \n "_s, u"1.7"_s, u"5"_s);
    EXPECT_EQ(draft.lines.dump(),
              R"([{"ingredient_id":"7","quantity_ordered":2.0,"unit_price":3.5,"unit":"case"}])");
    EXPECT_EQ(draft.notes, QString()) << "notes of blanks go empty";
    EXPECT_EQ(draft.tax, Money::fromCents(170));
    EXPECT_EQ(draft.shipping, Money::fromCents(500));
}

TEST(PurchaseOrderForms, AUnitPriceGoesAsTypedToSixDecimalsAndMoreAreRefused)
{
    const InventoryIngredient flour = purchaseOrderIngredient(u"kg"_s, u"kg"_s, u"1"_s, u"1"_s);
    const PurchaseOrderDraft draft = purchaseOrderDraft(
        u"sup-1"_s, {{flour, u"3"_s, u"1.275"_s}, {flour, u"0.5"_s, u"0.416667"_s}}, std::nullopt,
        QString(), u"0"_s, u"0"_s);
    EXPECT_EQ(draft.lines.at(0).at("unit_price").dump(), "1.275") << "not 1.27 or 1.28";
    EXPECT_EQ(draft.lines.at(1).at("unit_price").dump(), "0.416667");
    // The totals are the exact products, each shown to the cent: 3.825 and 0.2083335.
    EXPECT_EQ(purchaseOrderLineCents(u"3"_s, u"1.275"_s), 383);
    EXPECT_EQ(purchaseOrderLineCents(u"0.5"_s, u"0.416667"_s), 21);
    EXPECT_EQ(purchaseOrderFieldError(u"1.2750001"_s, false), u"Use at most 6 decimals."_s);
    EXPECT_EQ(purchaseOrderFieldError(u"0.416667"_s, false), std::nullopt);
    EXPECT_EQ(purchaseOrderLinePriceError(u"1.2750001"_s), u"Use at most 6 decimals."_s);
    // Tax and shipping are money: to the cent, never rounded on the way.
    EXPECT_EQ(purchaseOrderMoneyError(u"1.275"_s), u"Use at most 2 decimals."_s);
    EXPECT_EQ(purchaseOrderMoneyError(u"-1"_s), u"Enter 0 or more"_s);
    EXPECT_EQ(purchaseOrderMoneyError(u"1.70"_s), std::nullopt);
}

TEST(PurchaseOrderForms, AReceiptStaysBetweenWhatCameAndWhatWasOrdered)
{
    PurchaseOrderLine line;
    line.id = u"31"_s;
    line.quantityOrdered = 10;
    line.quantityReceived = 4;
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u"4"_s, std::nullopt},
        {u"10"_s, std::nullopt},
        {u"7.5"_s, std::nullopt},
        {u"3.9"_s, u"Enter a valid quantity"_s},
        {u"10.5"_s, u"Exceeds ordered quantity"_s},
        {u""_s, u"Enter a valid quantity"_s},
    };
    for (const auto &[text, error] : cases)
        EXPECT_EQ(purchaseOrderReceiptError(text, line), error) << text.toStdString();
    EXPECT_EQ(purchaseOrderReceiptLines({line}, {u"7.5"_s}).dump(),
              R"([{"purchase_order_item_id":"31","quantity_received":7.5}])");
    EXPECT_EQ(
        purchaseOrderHeaderFields(u"sup-1"_s, u"1.7"_s, u"0"_s, QString(), u" x"_s).dump(),
        R"({"supplier_id":"sup-1","tax":1.7,"shipping":0.0,"expected_date":null,"notes":" x"})");
}

TEST(PurchaseOrderForms, EachStatusOffersItsSteps)
{
    using Step = PurchaseOrderStep;
    PurchaseOrderDetails order;
    const auto steps = [&order](const char *status, bool lines) {
        order.status = QString::fromLatin1(status);
        order.lines =
            lines ? QList<PurchaseOrderLine>{PurchaseOrderLine{}} : QList<PurchaseOrderLine>{};
        return purchaseOrderSteps(order);
    };
    EXPECT_EQ(steps("draft", false),
              (QList<Step>{Step::addItem, Step::editDetails, Step::cancel, Step::remove}));
    EXPECT_EQ(steps("draft", true), (QList<Step>{Step::addItem, Step::editDetails, Step::submit,
                                                 Step::cancel, Step::remove}));
    EXPECT_EQ(steps("submitted", true), (QList<Step>{Step::confirm, Step::cancel}));
    EXPECT_EQ(steps("confirmed", true), (QList<Step>{Step::receive, Step::cancel}));
    EXPECT_EQ(steps("partial", true), (QList<Step>{Step::receive}));
    for (const char *status : {"received", "cancelled", "closed"})
        EXPECT_TRUE(steps(status, true).isEmpty()) << status;
}

class PurchaseOrderDraftSaverTest : public test::BackendSessionFixture {
protected:
    PurchaseOrderDraftSaverTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        test::registerDemoRestaurantInventoryRoutes(restaurant);
        holder = std::make_shared<RestaurantInventoryNotifier>(
            container.read(restaurantInventoryRepositoryProvider));
        saver = std::make_unique<PurchaseOrderDraftSaver>(
            holder, u"21"_s, [this] { return selected; }, [this] { return shown; },
            [this] { return u"key-%1"_s.arg(++keys); });
    }
    PurchaseOrderDraft draft() const
    {
        PurchaseOrderDraft made;
        made.supplierId = u"sup-1"_s;
        made.lines = Json::array({{{"ingredient_id", "1"},
                                   {"quantity_ordered", 1},
                                   {"unit_price", 5},
                                   {"unit", "case"}}});
        return made;
    }
    std::shared_ptr<RestaurantInventoryNotifier> holder;
    std::optional<QString> selected = u"21"_s;
    bool shown = true;
    int keys = 0;
    std::unique_ptr<PurchaseOrderDraftSaver> saver;
};

TEST_F(PurchaseOrderDraftSaverTest, ARestaurantChangedOrAHubClosedIsToldAndNothingSentBefore)
{
    selected = u"22"_s;
    EXPECT_EQ(test::await(saver->save(draft())),
              u"Restaurant changed. Close this draft and start again."_s);
    selected = u"21"_s;
    shown = false;
    EXPECT_EQ(test::await(saver->save(draft())),
              u"Restaurant changed. Close this draft and start again."_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/purchase-orders"_s), 0);

    // A switch while the create runs: the draft went to the first restaurant.
    shown = true;
    restaurant.onFilter("POST", u"/api/v1/purchase-orders"_s,
                        [this](const test::RecordedRequest &, const test::RouteParams &,
                               const test::FakeBackend::Next &next) {
                            selected = u"22"_s;
                            return next();
                        });
    EXPECT_EQ(test::await(saver->save(draft())),
              u"Restaurant changed. Check the original restaurant for the saved draft before "
              u"retrying."_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/purchase-orders"_s), 1);
}

TEST_F(PurchaseOrderDraftSaverTest, TheKeyLastsUntilTheServerRefusesAndTheDraftChanges)
{
    restaurant.onFilter("POST", u"/api/v1/purchase-orders"_s,
                        [](const test::RecordedRequest &request, const test::RouteParams &,
                           const test::FakeBackend::Next &next) {
                            if (request.json().value("supplier_id", "") == "none")
                                return test::FakeResponse::json(422, Json{{"message", "No."}});
                            return next();
                        });
    PurchaseOrderDraft refused = draft();
    refused.supplierId = u"none"_s;
    EXPECT_EQ(test::await(saver->save(refused)), u"No."_s);
    EXPECT_EQ(test::await(saver->save(draft())), std::nullopt);
    const QList<test::RecordedRequest> posts =
        restaurant.requests("POST", u"/api/v1/purchase-orders"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), "key-1");
    EXPECT_EQ(posts.at(1).header("Idempotency-Key"), "key-2") << "an edited draft is a new write";
}

} // namespace kelvra
