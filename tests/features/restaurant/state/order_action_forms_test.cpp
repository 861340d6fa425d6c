// The check actions' widget-free rules: the sheet's entries, the split's choice and request,
// the tip presets (configured, fetched from the demo bistro, failed) and what a chip fills in,
// the discount's check and name, the tables an order may move to; and a refusal of the server
// for comp, discount, split, transfer and cancel, which ends in its own words and changes
// nothing on the device.

#include "features/restaurant/orders/state/order_action_forms.h"

#include "features/restaurant/common/state/restaurant_settings_provider.h"
#include "features/restaurant/state/order_entry_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

RestaurantOrderModel orderActionFormsOrder(const Json &tableId, double total = 85.5)
{
    return RestaurantOrderModel::fromJson(Json{{"id", "O1"},
                                               {"restaurant_id", demo::kBistroId},
                                               {"order_number", "1042"},
                                               {"status", "open"},
                                               {"order_type", "dine_in"},
                                               {"table_id", tableId},
                                               {"guest_count", 2},
                                               {"created_at", "2026-12-15T08:00:00Z"},
                                               {"currency", "MVR"},
                                               {"subtotal", total},
                                               {"total", total},
                                               {"items", Json::array()}});
}

QStringList orderActionLabels(const QList<OrderActionSheetEntry> &entries)
{
    QStringList labels;
    for (const OrderActionSheetEntry &entry : entries)
        labels << entry.label;
    return labels;
}

TableModel orderActionTable(const char *id, TableStatus status)
{
    TableModel::Fields fields;
    fields.id = QString::fromLatin1(id);
    fields.name = QString::fromLatin1(id);
    fields.seats = 4;
    fields.status = status;
    return TableModel(fields);
}

TEST(OrderActionFormsTest, TheSheetOffersTransferOnlyWithATableAndNoGuestCount)
{
    const QList<OrderActionSheetEntry> onTable =
        orderActionSheetEntries(orderActionFormsOrder("T2"));
    EXPECT_EQ(orderActionLabels(onTable),
              (QStringList{u"Preview / share check"_s, u"Email check"_s, u"Apply Discount"_s,
                           u"Add Tip"_s, u"Transfer to Another Table"_s, u"Split Check"_s,
                           u"Print Check"_s, u"Cancel Order"_s}));
    for (qsizetype i = 0; i < onTable.size(); ++i)
        EXPECT_EQ(onTable.at(i).destructive, i == onTable.size() - 1) << i;
    for (const Json &none : {Json(nullptr), Json("")}) {
        const QStringList labels =
            orderActionLabels(orderActionSheetEntries(orderActionFormsOrder(none)));
        EXPECT_FALSE(labels.contains(u"Transfer to Another Table"_s)) << none.dump();
        EXPECT_EQ(labels.size(), 7);
    }
}

TEST(OrderActionFormsTest, TheSplitCountStartsAtTwoAndOnlyAnEvenSplitSendsIt)
{
    OrderSplitForm form;
    EXPECT_EQ(form.type(), OrderSplitType::evenly);
    EXPECT_EQ(form.countLabel(), u"2 checks"_s);
    EXPECT_FALSE(form.canDecrease());
    form.decrease();
    EXPECT_EQ(form.count(), 2);
    EXPECT_EQ(form.request(), (OrderSplitRequest{u"evenly"_s, 2}));
    for (int i = 0; i < 5; ++i)
        form.increase();
    EXPECT_EQ(form.count(), 7) << "no upper limit";
    EXPECT_TRUE(form.canDecrease());
    form.setType(OrderSplitType::bySeat);
    EXPECT_FALSE(form.showsCount());
    EXPECT_EQ(form.request(), (OrderSplitRequest{u"by_seat"_s, std::nullopt}));
    form.setType(OrderSplitType::byItem);
    EXPECT_EQ(form.request(), (OrderSplitRequest{u"by_item"_s, std::nullopt}));
    form.setType(OrderSplitType::evenly);
    EXPECT_EQ(form.request(), (OrderSplitRequest{u"evenly"_s, 7}));
    EXPECT_EQ(orderSplitDoneMessage(3), u"Split into 3 checks"_s);
}

TEST(OrderActionFormsTest, TipPresetsComeFromTheFirstNonEmptyListRounded)
{
    // Each list as the settings document holds it, read by the settings record.
    const auto read = [](const std::optional<Json> &list) -> std::optional<QList<double>> {
        if (!list)
            return std::nullopt;
        return RestaurantTipConfig::fromJson(Json{{"tip_percentages", *list}}).tipPercentages;
    };
    const Json none;
    struct Case {
        const char *what;
        std::optional<Json> configured;
        std::optional<Json> fetched;
        QList<int> presets;
    } cases[] = {
        {"configured", Json::array({12.5, 20}), Json::array({5}), {13, 20}},
        {"empty configured, fetched", Json::array(), Json::array({10, "x", 22.4}), {10, 22}},
        {"no list configured", Json::object(), Json::array({7}), {7}},
        {"none anywhere", none, std::nullopt, {15, 18, 20, 25}},
        {"both empty", Json::array(), Json::array(), {15, 18, 20, 25}},
        {"fetched not a list", none, Json("15"), {15, 18, 20, 25}},
        {"beyond a hundred percent skipped", std::nullopt, Json::array({150, 18, -5}), {18}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(orderTipPresets(read(c.configured), read(c.fetched)), c.presets) << c.what;

    EXPECT_EQ(orderTipChipAmount(Money::fromCents(8550), 18), u"15.39"_s);
    EXPECT_EQ(orderTipChipAmount(Money::fromCents(8550), 15), u"12.83"_s) << "12.825 rounds up";
    EXPECT_EQ(orderTipChipAmount(Money(), 20), u"0.00"_s);

    EXPECT_EQ(parseOrderTip(u" 0 "_s), Money()) << "a tip of nothing is a tip";
    EXPECT_EQ(parseOrderTip(u"15.39"_s), Money::fromCents(1539));
    EXPECT_EQ(parseOrderTip(u"1000000000"_s), Money::fromCents(100'000'000'000))
        << "the shop's largest amount";
    for (const QString &bad : {u""_s, u"abc"_s, u"-1"_s, u"1.234"_s, u"inf"_s, u"1000000000.01"_s,
                               u"99999999999999999999"_s, u"1,000"_s})
        EXPECT_FALSE(parseOrderTip(bad)) << bad.toStdString();
}

TEST(OrderActionFormsTest, ADiscountIsAboveZeroAndAtMostAllOrAHundredPercent)
{
    using Type = OrderDiscountType;
    struct Case {
        Type type;
        const char *value;
        const char *reason;
        std::optional<OrderDiscountRequest> request;
    } cases[] = {
        {Type::percentage, "12.5", "  ",
         OrderDiscountRequest{u"13% discount"_s, std::nullopt, u"percentage"_s, 12.5}},
        {Type::percentage, "2.5", "Regular",
         OrderDiscountRequest{u"3% discount"_s, u"Regular"_s, u"percentage"_s, 2.5}},
        {Type::percentage, "100", "",
         OrderDiscountRequest{u"100% discount"_s, std::nullopt, u"percentage"_s, 100}},
        {Type::percentage, "150", "", std::nullopt},
        {Type::percentage, "100.01", "", std::nullopt},
        {Type::percentage, "0", "", std::nullopt},
        {Type::percentage, "abc", "", std::nullopt},
        {Type::fixed, " 20 ", "  VIP  ",
         OrderDiscountRequest{u"Fixed discount"_s, u"VIP"_s, u"fixed"_s, 20}},
        {Type::fixed, "85.50", "",
         OrderDiscountRequest{u"Fixed discount"_s, std::nullopt, u"fixed"_s, 85.5}},
        {Type::fixed, "0.01", "",
         OrderDiscountRequest{u"Fixed discount"_s, std::nullopt, u"fixed"_s, 0.01}},
        {Type::fixed, "85.51", "", std::nullopt},
        {Type::fixed, "85.499", "", std::nullopt},
        {Type::fixed, "-5", "", std::nullopt},
        {Type::fixed, "0.00", "", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(orderDiscountRequest(c.type, QString::fromLatin1(c.value),
                                       QString::fromLatin1(c.reason), Money::fromCents(8550)),
                  c.request)
            << c.value;
    }
    EXPECT_EQ(orderDiscountValueLabel(Type::percentage), u"Percent (0-100)"_s);
    EXPECT_EQ(orderDiscountValueLabel(Type::fixed), u"Amount"_s);
}

TEST(OrderActionFormsTest, OnlyOtherAvailableTablesTakeATransferInFloorOrder)
{
    const QList<TableModel> tables{
        orderActionTable("T1", TableStatus::available),
        orderActionTable("T2", TableStatus::available),
        orderActionTable("T3", TableStatus::occupied),
        orderActionTable("T4", TableStatus::reserved),
        orderActionTable("T5", TableStatus::dirty),
        orderActionTable("T6", TableStatus::blocked),
        orderActionTable("T7", TableStatus::checkPresented),
        orderActionTable("P1", TableStatus::available),
    };
    QStringList ids;
    for (const TableModel &table : orderTransferCandidates(tables, u"T2"_s))
        ids << table.id();
    EXPECT_EQ(ids, (QStringList{u"T1"_s, u"P1"_s}));
}

TEST(OrderActionFormsTest, AChangeTheHolderWouldSkipWithoutAWordIsRefusedWithAReason)
{
    const QString finished = u"This order can no longer be changed."_s;
    const QString busy =
        u"Another change to this order is still being saved. Try again in a moment."_s;
    const RestaurantOrderModel open = orderActionFormsOrder("T2");
    const RestaurantOrderModel paid = open.copyWith({.status = RestaurantOrderStatus::paid});
    struct Case {
        const char *what;
        std::optional<RestaurantOrderModel> order;
        bool isSaving;
        bool finishedAllowed;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {"no order", std::nullopt, false, false, finished},
        {"no order, even where a finished one may go on", std::nullopt, false, true, finished},
        {"an open order", open, false, false, std::nullopt},
        {"another change being saved", open, true, false, busy},
        {"another change being saved, split or move", open, true, true, busy},
        {"a paid order", paid, false, false, finished},
        {"a paid order, where the server decides", paid, false, true, std::nullopt},
    };
    for (const Case &c : cases) {
        CurrentOrderState state;
        state.order = c.order;
        state.isSaving = c.isSaving;
        EXPECT_EQ(orderChangeRefusal(state, c.finishedAllowed), c.refusal) << c.what;
    }
}

class OrderActionFormsBistroTest : public OrderEntryFixture {
protected:
    QList<int> presets() { return await(loadOrderTipPresets(container)); }
    int settingsReads() { return restaurant.count("GET", u"/api/v1/restaurant/settings"_s); }
    std::shared_ptr<CurrentOrderNotifier> holder()
    {
        return container.notifier(currentOrderProvider);
    }
};

TEST_F(OrderActionFormsBistroTest,
       TipPresetsUnsetInTheSettingsAreFetchedAndAFailedFetchGivesTheDefaults)
{
    // Nothing loaded in the settings holder: the bistro's financial settings are asked for.
    EXPECT_EQ(presets(), (QList<int>{15, 18, 20, 25}));
    EXPECT_EQ(settingsReads(), 1);

    restaurant.onJson(
        "GET", u"/api/v1/restaurant/settings"_s,
        Json{{"data", {{"tip_config", {{"tip_percentages", Json::array({12.5, 20})}}}}}});
    container.invalidate(restaurantFinancialSettingsProvider);
    EXPECT_EQ(presets(), (QList<int>{13, 20}));

    restaurant.onJson("GET", u"/api/v1/restaurant/settings"_s, Json{{"message", "Down"}}, 500);
    container.invalidate(restaurantFinancialSettingsProvider);
    EXPECT_EQ(presets(), (QList<int>{15, 18, 20, 25})) << "a failed fetch counts as none";
}

TEST_F(OrderActionFormsBistroTest, ARefusalOfTheServerIsShownInItsWordsAndChangesNothing)
{
    const QString refusal = u"A manager must approve this."_s;
    const std::optional<TableModel> t2 = floorTable(u"T2"_s);
    const std::optional<TableModel> t1 = floorTable(u"T1"_s);
    ASSERT_TRUE(t2 && t1);
    ASSERT_EQ(t2->currentOrderId(), u"ro-1001"_s);
    struct Case {
        const char *what;
        const char *path;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"comp", "/api/v1/orders/:id/items/:item/comp",
         [&] { await(holder()->compItem(current().order->items().at(1).id(), 50, u"Cold"_s)); }},
        {"discount", "/api/v1/orders/:id/discount",
         [&] {
             await(holder()->applyDiscount(u"10% discount"_s, std::nullopt, u"percentage"_s, 10));
         }},
        {"split", "/api/v1/orders/:id/split",
         [&] { EXPECT_FALSE(await(holder()->splitOrder(2, u"evenly"_s))); }},
        {"transfer", "/api/v1/orders/:id/transfer",
         [&] { await(holder()->transferToTable(t1->id())); }},
        {"cancel", "/api/v1/orders/:id/close", [&] { await(holder()->cancelOrder()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        await(holder()->loadOrderById(u"ro-1001"_s));
        ASSERT_TRUE(current().order);
        const RestaurantOrderModel before = *current().order;
        restaurant.onJson("POST", QString::fromLatin1(c.path),
                          Json{{"message", refusal.toStdString()}}, 403);
        const int sent = restaurant.count("POST", QString::fromLatin1(c.path));
        c.act();
        EXPECT_EQ(restaurant.count("POST", QString::fromLatin1(c.path)), sent + 1);
        EXPECT_EQ(current().error, refusal);
        EXPECT_FALSE(current().isSaving);
        ASSERT_TRUE(current().order);
        EXPECT_EQ(*current().order, before);
        EXPECT_EQ(floorTable(u"T2"_s)->currentOrderId(), u"ro-1001"_s);
        EXPECT_EQ(floorTable(u"T2"_s)->status(), t2->status());
        EXPECT_EQ(floorTable(u"T1"_s)->status(), TableStatus::available);
        EXPECT_EQ(session->state().status(), AuthStatus::staffLoggedIn) << "not signed out";
    }
}

} // namespace
