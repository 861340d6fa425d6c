// Cash collection and local cancellation of offline drafts: the whole balance in cash, the
// sale, its table and its journal record committed together, never twice.

#include "services/restaurant_offline/restaurant_offline_cash_fixture.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kCashNotLocal = u"Cash is already recorded or this is not a local order."_s;
const QString kCashShort =
    u"Offline cash must settle the full balance, with sufficient cash for payment and tip."_s;
const QString kCashUnsent = u"Send all items to preparation before taking cash."_s;

using RestaurantOfflineCashTest = RestaurantOfflineCashFixture;

Money mvr(qint64 cents)
{
    return Money::fromCents(cents, u"MVR"_s);
}

} // namespace

TEST_F(RestaurantOfflineCashTest, TheWholeBalanceWithEnoughCashForPaymentAndTip)
{
    // The amounts as typed at the till, taken to cents there as every amount is.
    struct Case {
        double amount;
        double tendered;
        double tip;
        bool accepted;
        double change;
        double journalledTendered;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {27.70, 30.00, 2.30, true, 0.00, 30.00}, {27.70, 29.99, 2.30, false, 0, 0},
        {27.704, 27.704, 0, true, 0.00, 27.70},  {27.706, 30.00, 0, false, 0, 0},
        {27.71, 30.00, 0, false, 0, 0},          {27.70, 30.00, -0.01, false, 0, 0},
        {27.70, 50.00, 0, true, 22.30, 50.00},   {27.70, nan, 0, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " / " << c.tendered << " / " << c.tip);
        const RestaurantOrderModel draft = sentDraftOf2770();
        ASSERT_EQ(await(engine->price(draft)).totalCents(), 2770);
        const Money amount = Money::fromReal(c.amount);
        const Money tendered = Money::fromReal(c.tendered);
        const Money tip = Money::fromReal(c.tip);
        if (!c.accepted) {
            EXPECT_EQ(stateError(engine->collectCash(draft, amount, tendered, tip)), kCashShort);
            EXPECT_EQ(statusOf(draft.id()), u"draft"_s);
            EXPECT_FALSE(await(database->restaurantOrderDao().getOrder(draft.id())).has_value());
            continue;
        }
        const RestaurantOrderModel completed =
            await(engine->collectCash(draft, amount, tendered, tip));
        EXPECT_EQ(completed.status(), RestaurantOrderStatus::completed);
        EXPECT_EQ(completed.totalCents(), 2770);
        EXPECT_EQ(completed.amountPaidCents(), 2770);
        EXPECT_EQ(completed.amountDueCents(), 0);
        EXPECT_EQ(completed.tipAmountCents(), 0) << "the tip stays in the record";
        const Json kept = *record(draft.id());
        EXPECT_EQ(fieldOf(kept, "status"), "pending");
        EXPECT_DOUBLE_EQ(fieldOf(kept, "change").get<double>(), c.change);
        EXPECT_FALSE(std::signbit(fieldOf(kept, "change").get<double>()));
        // The cash the till took, in whole cents.
        EXPECT_DOUBLE_EQ(fieldOf(kept, "cash_tendered").get<double>(), c.journalledTendered);
        EXPECT_DOUBLE_EQ(fieldOf(kept, "tip_amount").get<double>(), c.tip);
        EXPECT_EQ(fieldOf(kept, "order"), completed.toJson());
        const std::optional<RestaurantOrderModel> stored =
            await(database->restaurantOrderDao().getOrder(draft.id()));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->status(), RestaurantOrderStatus::completed);
        EXPECT_EQ(stored->amountPaidCents(), 2770);
        EXPECT_EQ(stored->items().size(), 3);
    }
}

TEST_F(RestaurantOfflineCashTest, TheUploadBodyIsMadeAtCollection)
{
    const RestaurantOrderModel draft = sentDraftOf2770();
    await(engine->collectCash(draft, mvr(2770), mvr(3000), mvr(230)));
    const Json payload = (*record(draft.id()))["payload"];
    EXPECT_EQ(fieldOf(payload, "request_id"), draft.id().toStdString());
    EXPECT_EQ(fieldOf(payload, "session_id"), kDrawerSession);
    EXPECT_FALSE(payload.contains("terminal_id")) << "prepared without a terminal";
    EXPECT_EQ(fieldOf(payload, "currency"), "MVR");
    EXPECT_EQ(fieldOf(payload, "method"), "cash");
    EXPECT_EQ(fieldOf(payload, "pricing"), inclusiveContext()["pricing"]);
    EXPECT_EQ(fieldOf(payload, "occurred_at"), stamp(clock.now()).toStdString());
    EXPECT_EQ(fieldOf(payload, "type"), "dine_in");
    EXPECT_EQ(fieldOf(payload, "table_id"), "t-1");
    EXPECT_EQ(fieldOf(payload, "guest_count"), 2);
    EXPECT_DOUBLE_EQ(fieldOf(payload, "expected_total").get<double>(), 27.70);
    EXPECT_DOUBLE_EQ(fieldOf(payload, "cash_tendered").get<double>(), 30.00);
    EXPECT_DOUBLE_EQ(fieldOf(payload, "tip_amount").get<double>(), 2.30);
    EXPECT_DOUBLE_EQ(fieldOf(payload, "change_due").get<double>(), 0);
    ASSERT_EQ(fieldOf(payload, "items").size(), 3u);
    EXPECT_EQ(fieldOf(payload, "sent_local_item_ids").size(), 3u);
    const Json &beer = fieldOf(payload, "items")[2];
    EXPECT_EQ(fieldOf(beer, "local_item_id"), draft.items().at(2).id().toStdString());
    EXPECT_EQ(fieldOf(beer, "menu_item_id"), "beer");
    EXPECT_EQ(fieldOf(beer, "quantity"), 1);
    EXPECT_DOUBLE_EQ(fieldOf(beer, "unit_price").get<double>(), 5.0);
    EXPECT_EQ(fieldOf(beer, "requires_kitchen"), true);
    EXPECT_EQ(fieldOf(beer, "track_stock"), false);
    EXPECT_EQ(fieldOf(beer, "tax_category"), "alcohol");
    EXPECT_TRUE(fieldOf(beer, "notes").is_null());
    EXPECT_EQ(fieldOf(beer, "modifiers"), Json::array());
}

TEST_F(RestaurantOfflineCashTest, EveryLineMustHaveGoneToPreparationUnlessItsCourseIsHeld)
{
    const RestaurantOrderModel draft = sentDraftOf2770();
    QList<RestaurantOrderItemModel> lines = draft.items();
    lines[1] = lines[1].copyWith({.status = OrderItemStatus::pending, .isFired = false});
    EXPECT_EQ(stateError(engine->collectCash(draft.copyWith({.items = lines}), mvr(2770), mvr(3000),
                                             Money())),
              kCashUnsent);

    lines[1] = lines[1].copyWith({.courseStatus = u"held"_s});
    const RestaurantOrderModel held = draft.copyWith({.items = lines});
    EXPECT_EQ(await(engine->collectCash(held, mvr(2770), mvr(3000), Money())).status(),
              RestaurantOrderStatus::completed);

    const RestaurantOrderModel empty = newOrder();
    await(engine->startDraft(empty));
    EXPECT_EQ(stateError(engine->collectCash(empty, Money(), Money(), Money())), kCashUnsent);
}

TEST_F(RestaurantOfflineCashTest, CashIsNeverRecordedTwice)
{
    const RestaurantOrderModel draft = sentDraftOf2770();
    await(engine->collectCash(draft, mvr(2770), mvr(3000), mvr(230)));
    const Json first = *record(draft.id());
    clock.advance(std::chrono::minutes(1));
    EXPECT_EQ(stateError(engine->collectCash(draft, mvr(2770), mvr(4000), Money())), kCashNotLocal);
    EXPECT_EQ(*record(draft.id()), first) << "the first payload stays";
    EXPECT_EQ(stateError(engine->collectCash(newOrder(), mvr(100), mvr(100), Money())),
              kCashNotLocal);

    // Two collections that both found the draft: the commit's own read stops the second.
    const RestaurantOrderModel raced = sentDraftOf2770();
    QCoro::Task<RestaurantOrderModel> one =
        engine->collectCash(raced, mvr(2770), mvr(3000), Money());
    QCoro::Task<RestaurantOrderModel> two =
        engine->collectCash(raced, mvr(2770), mvr(5000), Money());
    EXPECT_EQ(await(std::move(one)).status(), RestaurantOrderStatus::completed);
    EXPECT_EQ(stateError(std::move(two)), u"Cash is already recorded. Do not collect it again."_s);
    EXPECT_DOUBLE_EQ((*record(raced.id()))["cash_tendered"].get<double>(), 30.00);
}

TEST_F(RestaurantOfflineCashTest, ADineInSaleLeavesItsTableDirtyWithoutAnOrder)
{
    await(database->restaurantFloorPlanDao().saveTable(localTable(u"t-1"_s)));
    const RestaurantOrderModel draft = sentDraftOf2770();
    await(database->restaurantOrderDao().saveOrder(draft));
    await(engine->collectCash(draft, mvr(2770), mvr(3000), Money()));

    const std::optional<TableModel> table =
        await(database->restaurantFloorPlanDao().getTable(u"t-1"_s));
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->status(), TableStatus::dirty);
    EXPECT_EQ(table->currentOrderId(), std::nullopt);
    const auto pending = await(database->restaurantOrderDao().getPendingSyncOrders());
    ASSERT_EQ(pending.size(), 1) << "the completed order waits for its upload";
    EXPECT_EQ(pending.at(0).id(), draft.id());
}

TEST_F(RestaurantOfflineCashTest, OnlyADraftWithNothingSentIsCancelledLocally)
{
    const QString refused =
        u"Only an unpaid order with no preparation sends can be cancelled locally."_s;
    prepareWith(inclusiveContext());
    const RestaurantOrderModel order = newOrder();
    const RestaurantOrderModel seeded =
        openAndSeed(order, Json::array({seedLine("std-a", 1), seedLine("std-b", 2)}));
    QList<RestaurantOrderItemModel> lines = seeded.items();
    lines[0] = lines[0].copyWith({.isFired = true});
    EXPECT_EQ(stateError(engine->abandonDraft(seeded.copyWith({.items = lines}))), refused);
    EXPECT_EQ(statusOf(order.id()), u"draft"_s);

    await(engine->abandonDraft(seeded));
    EXPECT_EQ(statusOf(order.id()), u"cancelled"_s);
    const std::optional<RestaurantOrderModel> stored =
        await(database->restaurantOrderDao().getOrder(order.id()));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->status(), RestaurantOrderStatus::cancelled);
    EXPECT_EQ(stored->items().size(), 2);
    EXPECT_TRUE(await(database->restaurantOrderDao().getPendingSyncOrders()).isEmpty());

    // Cancelled is final, and a paid sale is never cancelled.
    EXPECT_EQ(stateError(engine->abandonDraft(seeded)), refused);
    EXPECT_EQ(stateError(engine->collectCash(seeded, Money(), Money(), Money())), kCashNotLocal);
    const RestaurantOrderModel paid = sentDraftOf2770();
    await(engine->collectCash(paid, mvr(2770), mvr(3000), Money()));
    EXPECT_EQ(stateError(engine->abandonDraft(paid)), refused);
    EXPECT_EQ(statusOf(paid.id()), u"pending"_s);
}

} // namespace kelvra::test
