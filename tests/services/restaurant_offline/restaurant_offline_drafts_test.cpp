// Local offline orders of the demo bistro: a draft opened from the prepared context, its lines
// built from the prepared catalogue, and its pricing checked against the draft's snapshot.

#include "services/restaurant_offline/restaurant_offline_fixture.h"

#include "data/models/restaurant/floor_plan_model.h"

#include <QtCore/QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class RestaurantOfflineDraftsTest : public RestaurantOfflineFixture {
protected:
    using ConfigChange = std::function<void(Json &config)>;

    // A fresh download of the bistro's configuration, changed as given.
    void freshPreparation(const ConfigChange &change = {})
    {
        Json config = demoConfig();
        if (change)
            change(config);
        prepareWith(config);
    }
    static Json &itemOf(Json &config, const char *id)
    {
        for (Json &item : config["items"]) {
            if (item["id"] == id)
                return item;
        }
        throw std::out_of_range(id);
    }
    // A takeaway draft seeded with `lines` after a fresh download.
    RestaurantOrderModel seededTakeout(Json lines, const ConfigChange &change = {})
    {
        freshPreparation(change);
        return openAndSeed(newOrder(), std::move(lines));
    }
    // A ribeye cooked medium.
    static Json ribeye() { return Json::array({seedLine("mi-8", 1, {{"mo-3", 1}})}); }
    static RestaurantOrderModel withFirstLine(
        const RestaurantOrderModel &order,
        const std::function<RestaurantOrderItemModel(const RestaurantOrderItemModel &)> &change)
    {
        QList<RestaurantOrderItemModel> lines = order.items();
        lines[0] = change(lines[0]);
        return order.copyWith({.items = lines});
    }
    void saveLocalTable(const char *id, TableStatus status)
    {
        TableModel::Fields fields;
        fields.id = QString::fromLatin1(id);
        fields.name = QString::fromLatin1(id);
        fields.floorPlanId = u"fp-1"_s;
        fields.status = status;
        await(database->restaurantFloorPlanDao().saveTable(TableModel(fields)));
    }
    void updateRecord(const QString &orderId, const std::function<void(Json &record)> &change)
    {
        Json stored = *record(orderId);
        change(stored);
        storeRecord(orderId, stored);
    }

    // "state: " or "format: " and the refusal's text; "succeeded" when the task succeeded.
    template<typename T> static QString refusal(QCoro::Task<T> task)
    {
        try {
            await(std::move(task));
        } catch (const RestaurantOfflineStateError &error) {
            return u"state: "_s + error.message();
        } catch (const FormatException &error) {
            return u"format: "_s + error.message();
        }
        return u"succeeded"_s;
    }
    // A refused draft writes no record.
    QString refusedDraft(const RestaurantOrderModel &order)
    {
        const QString text = refusal(engine->startDraft(order));
        EXPECT_FALSE(record(order.id())) << order.id().toStdString();
        return text;
    }
};

} // namespace

TEST_F(RestaurantOfflineDraftsTest, SeedingBuildsTheLinesFromThePreparedCatalogue)
{
    // The cappuccino is made at the counter here, not at a preparation station.
    Json served = demoConfig();
    for (Json &item : served["items"])
        if (item["id"] == "mi-21")
            item["requires_kitchen"] = false;
    const Json context = prepareWith(served);
    const RestaurantOrderModel order =
        newOrder().copyWith({.items = QList{RestaurantOrderItemModel({.id = u"old"_s})}});
    const int revisions = revision;
    await(engine->startDraft(order));
    EXPECT_EQ(revision, revisions + 1);
    EXPECT_EQ(record(order.id()), (Json{{"staff_id", staffScopeOf().toStdString()},
                                        {"status", "draft"},
                                        {"context", context},
                                        {"order_id", order.id().toStdString()},
                                        {"order_number", order.orderNumber().toStdString()},
                                        {"created_at", stamp(order.createdAt()).toStdString()}}));
    EXPECT_EQ(await(engine->draft(order.id())), record(order.id()));
    EXPECT_FALSE(await(engine->draft(u"no-such-order"_s)));

    clock.advance(5s);
    Json steak = seedLine("mi-8", 2, {{"mo-3", 1}, {"mo-5", 1}});
    steak["notes"] = "No pepper";
    const RestaurantOrderModel priced =
        await(engine->seed(order, Json::array({steak, seedLine("mi-21", 1, {{"mo-10", 1}})})));

    ASSERT_EQ(priced.items().size(), 2) << "the order's earlier lines are dropped";
    const RestaurantOrderItemModel &first = priced.items().at(0);
    EXPECT_EQ(QUuid::fromString(first.id()).version(), QUuid::Random);
    EXPECT_EQ(first.orderId(), order.id());
    EXPECT_EQ(first.menuItemId(), u"mi-8"_s);
    EXPECT_EQ(first.menuItemName(), u"Grilled Ribeye"_s);
    EXPECT_EQ(first.quantity(), 2);
    EXPECT_EQ(first.unitPriceCents(), 42000);
    EXPECT_EQ(first.totalPriceCents(), 89000) << "(420 + 0 + 25) × 2";
    EXPECT_EQ(first.createdAt(), clock.now());
    EXPECT_EQ(
        first.modifiers(),
        (QList{OrderItemModifier({.id = u"mo-3"_s, .name = u"Medium"_s, .priceCents = 0}),
               OrderItemModifier({.id = u"mo-5"_s, .name = u"Fries"_s, .priceCents = 2500})}));
    EXPECT_EQ(first.notes(), u"No pepper"_s);
    EXPECT_EQ(first.courseStatus(), u"pending"_s);
    EXPECT_EQ(first.prepStationId(), u"ks-1"_s);
    EXPECT_TRUE(first.requiresKitchen());
    EXPECT_EQ(first.status(), OrderItemStatus::pending);
    EXPECT_FALSE(first.isFired());
    const RestaurantOrderItemModel &coffee = priced.items().at(1);
    EXPECT_NE(coffee.id(), first.id());
    EXPECT_FALSE(coffee.requiresKitchen()) << "the catalogue's flag is kept";
    EXPECT_EQ(coffee.prepStationId(), u"ks-3"_s);
    EXPECT_EQ(coffee.totalPriceCents(), 6000);
    EXPECT_FALSE(coffee.notes());

    // A takeaway pays no service charge; GST at 8 %.
    EXPECT_EQ(priced.subtotalCents(), 95000);
    EXPECT_EQ(priced.serviceFeeCents(), 0);
    EXPECT_EQ(priced.taxCents(), 7600);
    EXPECT_EQ(priced.taxLabel(), u"GST"_s);
    EXPECT_EQ(priced.totalCents(), 102600);
    EXPECT_EQ(priced.amountDueCents(), 102600);
    EXPECT_EQ(priced.autoGratuityAmountCents(), 0);
    EXPECT_EQ(await(engine->price(priced)), priced) << "pricing again changes nothing";
}

TEST_F(RestaurantOfflineDraftsTest, EveryRefusalOfDraftsSeedingAndPricing)
{
    const QString unsupported = u"state: Offline cash supports new dine-in, takeaway and pickup "
                                u"orders without discounts or delivery charges."_s;
    const QString notPrepared =
        u"state: This table was not available during offline preparation."_s;
    const QString busyTable = u"state: This table is not locally available. Reconcile and release "
                              u"it online before taking another offline order."_s;
    const QString notEditable = u"state: Only an unpaid local offline order can be edited."_s;
    const QString snapshotExpired =
        u"state: Offline currency or preparation has expired. Reconnect before taking cash."_s;
    const QString steakModifiers = u"state: Review the required modifiers for Grilled Ribeye."_s;
    const QString modifierChanged = u"state: Modifier price or availability changed."_s;
    const auto dineIn = [this](const char *table, std::int64_t guests = 2) {
        return newOrder(RestaurantOrderType::dineIn, QString::fromLatin1(table), guests);
    };
    const auto seedFails = [this](Json lines, const ConfigChange &change = {}) {
        freshPreparation(change);
        const RestaurantOrderModel order = newOrder();
        await(engine->startDraft(order));
        return refusal(engine->seed(order, std::move(lines)));
    };
    const auto priceFails = [this](const RestaurantOrderModel &order) {
        return refusal(engine->price(order));
    };

    const struct {
        const char *name;
        std::function<QString()> run;
        QString refusal;
    } cases[] = {
        // ---- opening a draft
        {"a discount",
         [&] {
             freshPreparation();
             return refusedDraft(newOrder().copyWith({.discountAmountCents = 1}));
         },
         unsupported},
        {"a delivery order",
         [&] {
             freshPreparation();
             return refusedDraft(newOrder(RestaurantOrderType::delivery));
         },
         unsupported},
        {"a delivery fee",
         [&] {
             freshPreparation();
             return refusedDraft(
                 newOrder(RestaurantOrderType::pickup).copyWith({.deliveryFeeCents = 500}));
         },
         unsupported},
        {"an automatic gratuity",
         [&] {
             freshPreparation();
             return refusedDraft(newOrder().copyWith({.autoGratuityAmountCents = 100}));
         },
         unsupported},
        {"dine-in without a table",
         [&] {
             freshPreparation();
             return refusedDraft(newOrder(RestaurantOrderType::dineIn));
         },
         notPrepared},
        {"a table the preparation did not list",
         [&] {
             freshPreparation();
             return refusedDraft(dineIn("tbl-99"));
         },
         notPrepared},
        {"a table not available offline",
         [&] {
             freshPreparation(
                 [](Json &config) { config["tables"][0]["offline_available"] = false; });
             return refusedDraft(dineIn("tbl-1"));
         },
         notPrepared},
        {"a bar order without a table",
         [&] {
             freshPreparation();
             return refusedDraft(newOrder(RestaurantOrderType::bar));
         },
         notPrepared},
        {"a table left dirty locally",
         [&] {
             freshPreparation();
             saveLocalTable("tbl-3", TableStatus::dirty);
             return refusedDraft(dineIn("tbl-3"));
         },
         busyTable},
        {"a table with another open local order",
         [&] {
             freshPreparation();
             await(database->restaurantOrderDao().saveOrder(
                 RestaurantOrderModel({.id = u"other-order"_s,
                                       .createdAt = clock.now(),
                                       .status = RestaurantOrderStatus::open,
                                       .tableId = u"tbl-4"_s})));
             return refusedDraft(dineIn("tbl-4"));
         },
         busyTable},
        {"a party with automatic gratuity",
         [&] {
             freshPreparation([](Json &config) {
                 config["auto_gratuity_party_size"] = 8;
                 config["auto_gratuity_percentage"] = 18;
             });
             return refusedDraft(dineIn("tbl-5", 8));
         },
         u"state: Automatic gratuity parties require an online checkout."_s},
        {"a gratuity party size that is no number",
         [&] {
             freshPreparation([](Json &config) {
                 config["auto_gratuity_party_size"] = "8";
                 config["auto_gratuity_percentage"] = 18;
             });
             return refusedDraft(dineIn("tbl-5", 2));
         },
         u"format: Invalid offline gratuity policy."_s},
        {"no prepared context",
         [&] {
             freshPreparation();
             await(engine->invalidatePreparation());
             return refusedDraft(newOrder());
         },
         u"state: Connect online and open the assigned cash drawer to enable offline cash."_s},
        {"an order in another currency",
         [&] {
             freshPreparation();
             return refusedDraft(newOrder().copyWith({.currency = u"USD"_s}));
         },
         u"state: Currency or cash drawer changed. Reconnect to refresh offline data."_s},

        // ---- seeding
        {"seeding without a draft",
         [&] {
             freshPreparation();
             return refusal(engine->seed(newOrder(), ribeye()));
         },
         u"state: Offline draft is unavailable."_s},
        {"an item outside the catalogue",
         [&] { return seedFails(Json::array({seedLine("mi-99", 1)})); },
         u"state: Item is unavailable in the prepared offline catalogue."_s},
        {"a sold-out item", [&] { return seedFails(Json::array({seedLine("mi-11", 1)})); },
         u"state: Item is unavailable in the prepared offline catalogue."_s},
        {"a modifier outside the preparation",
         [&] {
             return seedFails(Json::array({seedLine("mi-8", 1, {{"mo-99", 1}})}));
         },
         u"state: Modifier is unavailable in offline preparation."_s},
        {"a modifier without a price",
         [&] {
             return seedFails(ribeye(), [](Json &config) {
                 config["modifier_options"][2]["price_adjustment"] = "0";
             });
         },
         u"format: Missing offline modifier price."_s},

        // ---- pricing
        {"pricing without a draft", [&] { return priceFails(newOrder()); }, notEditable},
        {"pricing a paid order",
         [&] {
             const RestaurantOrderModel order = seededTakeout(ribeye());
             updateRecord(order.id(), [](Json &stored) { stored["status"] = "pending"; });
             return priceFails(order);
         },
         notEditable},
        {"another staff member's draft",
         [&] {
             const RestaurantOrderModel order = seededTakeout(ribeye());
             updateRecord(order.id(), [](Json &stored) { stored["staff_id"] = "1001_other"; });
             return priceFails(order);
         },
         u"state: Sign in as the staff member who captured this order."_s},
        {"the drawer session changed since the draft",
         [&] {
             const RestaurantOrderModel order = seededTakeout(ribeye());
             freshPreparation([](Json &config) { config["session_id"] = "cds-bistro-2"; });
             return priceFails(order);
         },
         u"state: Currency or cash drawer changed. Reconnect to refresh offline data."_s},
        {"a snapshot older than a day",
         [&] {
             const RestaurantOrderModel order = seededTakeout(ribeye());
             updateRecord(order.id(), [this](Json &stored) {
                 stored["context"]["prepared_at"] =
                     stamp(clock.now().addSecs(-25 * 3600)).toStdString();
             });
             return priceFails(order);
         },
         snapshotExpired},
        {"a snapshot in another currency",
         [&] {
             const RestaurantOrderModel order = seededTakeout(ribeye());
             updateRecord(order.id(), [](Json &stored) { stored["context"]["currency"] = "USD"; });
             return priceFails(order);
         },
         snapshotExpired},
        {"the terminal reassigned since the draft",
         [&] {
             terminal = u"term-1"_s;
             const RestaurantOrderModel order = seededTakeout(ribeye());
             terminal = u"term-2"_s;
             freshPreparation();
             const QString text = priceFails(order);
             terminal.reset();
             return text;
         },
         u"state: Restore the original terminal assignment before taking cash."_s},
        {"an item the preparation did not include",
         [&] {
             return priceFails(withFirstLine(seededTakeout(ribeye()), [](const auto &line) {
                 return line.copyWith({.menuItemId = u"mi-99"_s});
             }));
         },
         u"state: Item was not included in offline preparation."_s},
        {"a prepared price a cent off the line's",
         [&] {
             const RestaurantOrderModel order = seededTakeout(ribeye());
             updateRecord(order.id(), [](Json &stored) {
                 itemOf(stored["context"], "mi-8")["base_price"] = 420.01;
             });
             return priceFails(order);
         },
         u"state: Item price changed. Refresh offline preparation."_s},
        {"a prepared price that is no number",
         [&] {
             const RestaurantOrderModel order = seededTakeout(ribeye());
             updateRecord(order.id(), [](Json &stored) {
                 itemOf(stored["context"], "mi-8")["base_price"] = "420";
             });
             return priceFails(order);
         },
         u"state: Item price changed. Refresh offline preparation."_s},
        {"the kitchen flag changed",
         [&] {
             return priceFails(withFirstLine(seededTakeout(ribeye()), [](const auto &line) {
                 return line.copyWith({.requiresKitchen = false});
             }));
         },
         u"state: Item preparation settings changed. Refresh offline preparation."_s},
        {"an item not sold offline",
         [&] {
             return seedFails(Json::array({seedLine("mi-1", 1)}), [](Json &config) {
                 itemOf(config, "mi-1")["offline_supported"] = false;
             });
         },
         u"state: Tuna Tartare is unavailable or requires online modifier pricing."_s},
        {"the same modifier twice",
         [&] {
             return seedFails(Json::array({seedLine("mi-8", 1, {{"mo-3", 1}, {"mo-3", 1}})}));
         },
         u"state: Duplicate offline modifier selection."_s},
        {"a modifier price changed",
         [&] {
             return priceFails(withFirstLine(
                 seededTakeout(Json::array({seedLine("mi-8", 1, {{"mo-3", 1}, {"mo-5", 1}})})),
                 [](const auto &line) {
                     QList<OrderItemModifier> modifiers = line.modifiers();
                     modifiers[1] = modifiers[1].copyWith({.priceCents = 2600});
                     return line.copyWith({.modifiers = modifiers});
                 }));
         },
         modifierChanged},
        {"an unavailable modifier",
         [&] {
             return seedFails(Json::array({seedLine("mi-21", 1, {{"mo-11", 1}})}));
         },
         modifierChanged},
        {"a modifier of no quantity",
         [&] {
             return seedFails(Json::array({seedLine("mi-8", 1, {{"mo-3", 1}, {"mo-5", 0}})}));
         },
         modifierChanged},
        {"two options of a single group",
         [&] {
             return seedFails(Json::array({seedLine("mi-8", 1, {{"mo-1", 1}, {"mo-2", 1}})}));
         },
         steakModifiers},
        {"one option of a single group twice",
         [&] {
             return seedFails(Json::array({seedLine("mi-8", 1, {{"mo-3", 2}})}));
         },
         steakModifiers},
        {"a required group left empty",
         [&] {
             return seedFails(Json::array({seedLine("mi-8", 1, {{"mo-5", 1}})}));
         },
         steakModifiers},
        {"more options than the group allows",
         [&] {
             return seedFails(Json::array(
                 {seedLine("mi-8", 1, {{"mo-3", 1}, {"mo-5", 1}, {"mo-6", 1}, {"mo-7", 1}})}));
         },
         steakModifiers},
        {"fewer options than the group's minimum",
         [&] {
             return seedFails(ribeye(), [](Json &config) {
                 itemOf(config, "mi-8")["modifier_groups"][1]["min_selections"] = 1;
             });
         },
         steakModifiers},
        {"a selection in an inactive group",
         [&] {
             return seedFails(Json::array({seedLine("mi-8", 1, {{"mo-3", 1}, {"mo-5", 1}})}),
                              [](Json &config) {
                                  itemOf(config, "mi-8")["modifier_groups"][1].erase("is_active");
                              });
         },
         steakModifiers},
        {"a modifier of another item",
         [&] {
             return seedFails(Json::array({seedLine("mi-8", 1, {{"mo-3", 1}, {"mo-9", 1}})}));
         },
         u"state: Modifier does not belong to the prepared menu item."_s},
        {"an item without a tax category",
         [&] {
             return seedFails(Json::array({seedLine("mi-1", 1)}), [](Json &config) {
                 itemOf(config, "mi-1")["tax_category"] = "beverage";
             });
         },
         u"state: Refresh offline preparation: missing item tax policy."_s},
        {"a line of no quantity", [&] { return seedFails(Json::array({seedLine("mi-1", 0)})); },
         u"state: Invalid offline order item."_s},
        {"a tax rate as a percentage",
         [&] {
             return seedFails(ribeye(),
                              [](Json &config) { config["pricing"]["default_tax_rate"] = 8; });
         },
         u"format: Invalid offline pricing policy: default_tax_rate."_s},
        {"no service-charge order types",
         [&] {
             return seedFails(ribeye(), [](Json &config) {
                 config["pricing"].erase("service_charge_order_types");
             });
         },
         u"format: Missing offline service-charge policy."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.refusal);
    }
}

TEST_F(RestaurantOfflineDraftsTest, ADineInTableNeedsNoLocalRowOrAnAvailableOne)
{
    prepare();
    saveLocalTable("tbl-2", TableStatus::available);
    const RestaurantOrderModel own = newOrder(RestaurantOrderType::dineIn, u"tbl-6"_s);
    await(database->restaurantOrderDao().saveOrder(own));
    const struct {
        const char *name;
        RestaurantOrderModel order;
    } cases[] = {
        {"no local row", newOrder(RestaurantOrderType::dineIn, u"tbl-1"_s)},
        {"an available row", newOrder(RestaurantOrderType::dineIn, u"tbl-2"_s)},
        {"its own open order", own},
        {"a bar order at a prepared table", newOrder(RestaurantOrderType::bar, u"tbl-7"_s)},
        {"a takeaway names no table", newOrder(RestaurantOrderType::takeout)},
        {"a quick-service order", newOrder(RestaurantOrderType::quickService)},
        {"a pickup", newOrder(RestaurantOrderType::pickup)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        await(engine->startDraft(c.order));
        EXPECT_EQ((*record(c.order.id()))["status"], "draft");
    }

    // The bar order is priced as dine-in: it pays the service charge, taxed.
    const RestaurantOrderModel bar = cases[3].order;
    const RestaurantOrderModel priced =
        await(engine->seed(bar, Json::array({seedLine("mi-12", 2, {{"mo-5", 1}})})));
    EXPECT_EQ(priced.subtotalCents(), 50000);
    EXPECT_EQ(priced.serviceFeeCents(), 5000);
    EXPECT_EQ(priced.taxCents(), 4400);
    EXPECT_EQ(priced.totalCents(), 59400);
}

TEST_F(RestaurantOfflineDraftsTest, APartyThatGrowsIntoAutomaticGratuityPaysIt)
{
    freshPreparation([](Json &config) {
        config["auto_gratuity_party_size"] = 8;
        config["auto_gratuity_percentage"] = 18;
    });
    const RestaurantOrderModel six = newOrder(RestaurantOrderType::dineIn, u"tbl-4"_s, 6);
    const RestaurantOrderModel priced =
        openAndSeed(six, Json::array({seedLine("mi-12", 2), seedLine("mi-19", 1)}));
    // 495 + 49.50 service + 8 % of 544.50.
    EXPECT_EQ(priced.subtotalCents(), 49500);
    EXPECT_EQ(priced.autoGratuityAmountCents(), 0);
    EXPECT_EQ(priced.totalCents(), 58806);

    const RestaurantOrderModel eight =
        await(engine->price(priced.copyWith({.guestCount = std::int64_t{8}})));
    EXPECT_EQ(eight.autoGratuityAmountCents(), 8910) << "18 % of the subtotal";
    EXPECT_EQ(eight.totalCents(), 67716);
    EXPECT_EQ(eight.amountDueCents(), 67716);
    EXPECT_EQ(eight.taxCents(), priced.taxCents()) << "the gratuity is not taxed";

    // A takeaway of eight pays none.
    const RestaurantOrderModel takeaway = newOrder(RestaurantOrderType::takeout, std::nullopt, 8);
    const RestaurantOrderModel bag = openAndSeed(takeaway, Json::array({seedLine("mi-12", 2)}));
    EXPECT_EQ(bag.autoGratuityAmountCents(), 0);
    EXPECT_EQ(bag.totalCents(), 48600);
}

TEST_F(RestaurantOfflineDraftsTest,
       PricesAgreeWithinATenthOfACentAndVoidedLinesAreCheckedNotCounted)
{
    const RestaurantOrderModel order =
        seededTakeout(Json::array({seedLine("mi-8", 1, {{"mo-3", 1}}), seedLine("mi-1", 1)}));
    // The line holds 420.00; a prepared price a tenth of a cent off still agrees with it.
    updateRecord(order.id(),
                 [](Json &stored) { itemOf(stored["context"], "mi-8")["base_price"] = 420.0009; });
    EXPECT_EQ(await(engine->price(order)).subtotalCents(), 56500);
    updateRecord(order.id(),
                 [](Json &stored) { itemOf(stored["context"], "mi-8")["base_price"] = 420; });

    const auto voidedSecond = [&](const RestaurantOrderModel &from) {
        QList<RestaurantOrderItemModel> lines = from.items();
        lines[1] = lines[1].copyWith({.status = OrderItemStatus::voided});
        return from.copyWith({.items = lines});
    };
    const RestaurantOrderModel voided = await(engine->price(voidedSecond(order)));
    EXPECT_EQ(voided.subtotalCents(), 42000);
    EXPECT_EQ(voided.totalCents(), 45360);
    EXPECT_EQ(voided.items().size(), 2) << "the voided line stays on the order";

    QList<RestaurantOrderItemModel> lines = voidedSecond(order).items();
    lines[1] = lines[1].copyWith({.menuItemId = u"mi-99"_s});
    EXPECT_EQ(refusal(engine->price(order.copyWith({.items = lines}))),
              u"state: Item was not included in offline preparation."_s);
}

TEST_F(RestaurantOfflineDraftsTest, AnOptionalGroupLeftEmptyPassesEvenWhenInactive)
{
    const RestaurantOrderModel burger =
        seededTakeout(Json::array({seedLine("mi-9", 1, {{"mo-1", 1}})}), [](Json &config) {
            itemOf(config, "mi-9")["modifier_groups"][1]["is_active"] = false;
        });
    EXPECT_EQ(burger.subtotalCents(), 19500);
    EXPECT_EQ(refusal(engine->seed(burger,
                                   Json::array({seedLine("mi-9", 1, {{"mo-1", 1}, {"mo-6", 1}})}))),
              u"state: Review the required modifiers for Chicken Burger."_s);
}

// A line total left behind by an edit of the quantity is not what is charged: the checked unit
// and modifier prices are.
TEST_F(RestaurantOfflineDraftsTest, AStaleLineTotalIsPricedFromItsCheckedPrices)
{
    const RestaurantOrderModel order =
        seededTakeout(Json::array({seedLine("mi-8", 1, {{"mo-3", 1}, {"mo-5", 1}})}));
    const RestaurantOrderModel three = withFirstLine(
        order, [](const auto &line) { return line.copyWith({.quantity = std::int64_t{3}}); });
    ASSERT_EQ(three.items().at(0).totalPriceCents(), 44500);
    const RestaurantOrderModel priced = await(engine->price(three));
    EXPECT_EQ(priced.items().at(0).totalPriceCents(), 133500);
    EXPECT_EQ(priced.subtotalCents(), 133500);
    EXPECT_EQ(priced.totalCents(), 144180);
}

// A price is compared in whole cents, as the line holds it: a difference below half a cent is
// the same price, and a prepared price with sub-cent digits sells at its cents.
TEST_F(RestaurantOfflineDraftsTest, PreparedPricesAgreeInWholeCents)
{
    const QString itemChanged = u"state: Item price changed. Refresh offline preparation."_s;
    const QString modifierChanged = u"state: Modifier price or availability changed."_s;
    const auto friesOf = [](Json &item) -> Json & {
        for (Json &group : item["modifier_groups"])
            for (Json &option : group["options"])
                if (option["id"] == "mo-5")
                    return option;
        throw std::out_of_range("mo-5");
    };
    const struct {
        double base;
        double fries;
        QString refusal;
    } cases[] = {
        {420.004, 25, u"succeeded"_s},  {419.996, 25, u"succeeded"_s},
        {420.006, 25, itemChanged},     {419.994, 25, itemChanged},
        {420, 25.004, u"succeeded"_s},  {420, 24.996, u"succeeded"_s},
        {420, 25.006, modifierChanged}, {420, 24.994, modifierChanged},
    };
    const Json steakWithFries = Json::array({seedLine("mi-8", 1, {{"mo-3", 1}, {"mo-5", 1}})});
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " / " << c.fries);
        const RestaurantOrderModel order = seededTakeout(steakWithFries);
        updateRecord(order.id(), [&](Json &stored) {
            Json &steak = itemOf(stored["context"], "mi-8");
            steak["base_price"] = c.base;
            friesOf(steak)["price_adjustment"] = c.fries;
        });
        EXPECT_EQ(refusal(engine->price(order)), c.refusal);
    }

    // Seeded from a catalogue priced with sub-cent digits, the line is its own price.
    const RestaurantOrderModel seeded = seededTakeout(steakWithFries, [&](Json &config) {
        itemOf(config, "mi-8")["base_price"] = 420.004;
        friesOf(itemOf(config, "mi-8"))["price_adjustment"] = 24.996;
    });
    EXPECT_EQ(seeded.items().at(0).unitPriceCents(), 42000);
    EXPECT_EQ(seeded.items().at(0).modifiers().at(1).priceCents(), 2500);
    EXPECT_EQ(refusal(engine->price(seeded)), u"succeeded"_s);
}

// The draft keeps the context it was opened with: a later download changes nothing for it.
TEST_F(RestaurantOfflineDraftsTest, ADraftIsPricedAgainstItsOwnSnapshot)
{
    const RestaurantOrderModel order = seededTakeout(ribeye());
    const Json snapshot = (*record(order.id()))["context"];
    freshPreparation([](Json &config) { itemOf(config, "mi-8")["base_price"] = 450; });
    EXPECT_EQ(await(engine->price(order)).subtotalCents(), 42000);
    EXPECT_EQ((*record(order.id()))["context"], snapshot);
}
