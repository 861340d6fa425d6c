// Order entry's flows against the demo bistro on loopback: a table order created with the
// first item (the party size chosen, else the table's seats; its chosen options sent with it),
// two quick taps making one order, a tap during a slow send added after it, a quantity change
// showing the server's figures, the floor card's total following the order,
// the walk-in draft, the search waiting for a pause, the scan's repeat guard, the send and its
// failure, an offline send's word, a send notice kept from before a restart, and the placeholder of
// a table-less order that did not load.

#include "features/restaurant/state/order_entry_fixture.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/settings/state/scanner_config_provider.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class OrderEntryStateTest : public OrderEntryFixture {
protected:
    QList<RecordedRequest> creates() { return restaurant.requests("POST", u"/api/v1/orders"_s); }
    static std::shared_ptr<CurrentOrderNotifier> orderNotifierOf(ProviderContainer &container)
    {
        return container.notifier(currentOrderProvider);
    }
};

TEST_F(OrderEntryStateTest, TheFirstItemOfATableCreatesItsOrderWithTheChosenPartySize)
{
    const std::optional<TableModel> t1 = floorTable(u"T1"_s);
    ASSERT_TRUE(t1);
    const auto entry = openEntry({*t1, std::nullopt, std::nullopt});
    EXPECT_TRUE(entry->usesTable());
    EXPECT_FALSE(entry->order());
    EXPECT_TRUE(creates().isEmpty()) << "nothing but the menu is asked for on opening";

    entry->setPendingGuests(4, {});
    EXPECT_EQ(messages.last(), u"Party of 4 set \u2014 tap a menu item to start the order."_s);
    const std::optional<MenuItemModel> soda = menuItem(u"Fresh Lime Soda"_s);
    ASSERT_TRUE(soda);
    await(entry->addItemToOrder(*soda));

    ASSERT_EQ(creates().size(), 1);
    const Json body = creates().at(0).json();
    EXPECT_EQ(fieldOf(body, "guest_count"), 4);
    EXPECT_EQ(fieldOf(body, "table_id"), t1->id().toStdString());
    EXPECT_EQ(fieldOf(body, "items"),
              Json::array({Json{{"menu_item_id", soda->id().toStdString()}, {"quantity", 1}}}));
    ASSERT_TRUE(current().order);
    EXPECT_EQ(current().order->items().size(), 1) << "the created order carries the line";
    EXPECT_FALSE(entry->pendingGuestCount()) << "used up by the order";
    EXPECT_FALSE(entry->isAddingItem());
}

TEST_F(OrderEntryStateTest, TheFirstItemOfATableGoesToTheServerWithItsChosenOptions)
{
    const std::optional<TableModel> t1 = floorTable(u"T1"_s);
    ASSERT_TRUE(t1);
    const auto entry = openEntry({*t1, std::nullopt, std::nullopt});
    const MenuItemModel latte = *menuItem(u"Iced Latte"_s);
    OrderItemModifier::Fields oat;
    oat.id = u"mo-10"_s;
    oat.name = u"Oat milk"_s;
    oat.priceCents = 1000;
    oat.quantity = 2;
    modifierAnswers.push_back(QList<OrderItemModifier>{OrderItemModifier(oat)});
    await(entry->addItemToOrder(latte));

    ASSERT_EQ(creates().size(), 1);
    EXPECT_EQ(fieldOf(creates().at(0).json(), "items"),
              Json::array({Json{{"menu_item_id", latte.id().toStdString()},
                                {"quantity", 1},
                                {"modifiers", Json::array({Json{{"modifier_option_id", "mo-10"},
                                                                {"quantity", 2}}})}}}));
    ASSERT_TRUE(current().order);
    ASSERT_EQ(current().order->items().size(), 1);
    const RestaurantOrderItemModel line = current().order->items().at(0);
    ASSERT_EQ(line.modifiers().size(), 1);
    EXPECT_EQ(line.modifiers().at(0).id(), u"mo-10"_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/items"_s), 0)
        << "the line came with the order";
}

TEST_F(OrderEntryStateTest, WithoutAPartySizeTheTableSeatsAreTheGuests)
{
    const std::optional<TableModel> t4 = floorTable(u"T8"_s);
    ASSERT_TRUE(t4);
    const auto entry = openEntry({*t4, std::nullopt, std::nullopt});
    await(entry->addItemToOrder(*menuItem(u"Diet Cola"_s)));
    ASSERT_EQ(creates().size(), 1);
    EXPECT_EQ(creates().at(0).json()["guest_count"], t4->seats());
}

TEST_F(OrderEntryStateTest, ACreateAnsweredWithoutItsLineIsReadAgainAndTheLineSentToTheServer)
{
    const std::optional<TableModel> t1 = floorTable(u"T1"_s);
    ASSERT_TRUE(t1);
    const auto entry = openEntry({*t1, std::nullopt, std::nullopt});
    const std::optional<MenuItemModel> found = menuItem(u"Fresh Lime Soda"_s);
    ASSERT_TRUE(found);
    const MenuItemModel soda = *found;
    const Json bare{{"id", "O77"},
                    {"restaurant_id", demo::kBistroId},
                    {"order_number", "77"},
                    {"status", "open"},
                    {"order_type", "dine_in"},
                    {"table_id", t1->id().toStdString()},
                    {"created_at", "2026-12-15T08:00:00Z"},
                    {"currency", "MVR"},
                    {"items", Json::array()}};
    Json withLine = bare;
    withLine["items"] = Json::array({Json{{"id", "L77"},
                                          {"order_id", "O77"},
                                          {"menu_item_id", soda.id().toStdString()},
                                          {"menu_item_name", "Fresh Lime Soda"},
                                          {"quantity", 1},
                                          {"unit_price", soda.price().toReal()},
                                          {"total_price", soda.price().toReal()},
                                          {"created_at", "2026-12-15T08:00:00Z"},
                                          {"status", "pending"},
                                          {"modifiers", Json::array()}}});
    // The server keeps the order without the line until it is posted.
    auto posted = std::make_shared<bool>(false);
    restaurant.onJson("POST", u"/api/v1/orders"_s, Json{{"data", bare}}, 201);
    restaurant.on("GET", u"/api/v1/orders/O77"_s,
                  [=](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", *posted ? withLine : bare}});
                  });
    restaurant.on("POST", u"/api/v1/orders/O77/items"_s,
                  [=](const RecordedRequest &, const RouteParams &) {
                      *posted = true;
                      return FakeResponse::json(201, Json{{"data", withLine}});
                  });
    await(entry->addItemToOrder(soda));
    EXPECT_FALSE(restaurant.requests("GET", u"/api/v1/orders/O77"_s).isEmpty()) << "read again";
    ASSERT_EQ(restaurant.requests("POST", u"/api/v1/orders/O77/items"_s).size(), 1)
        << "the line goes through the server, not onto this device alone";
    ASSERT_TRUE(current().order);
    ASSERT_EQ(current().order->items().size(), 1);
    EXPECT_EQ(current().order->items().at(0).id(), u"L77"_s);
}

TEST_F(OrderEntryStateTest, TwoQuickTapsBeforeTheCreateAnswersMakeOneOrderWithBothItems)
{
    const std::optional<TableModel> t1 = floorTable(u"T1"_s);
    ASSERT_TRUE(t1);
    const auto entry = openEntry({*t1, std::nullopt, std::nullopt});
    const MenuItemModel soda = *menuItem(u"Fresh Lime Soda"_s);
    const MenuItemModel cola = *menuItem(u"Diet Cola"_s);
    bool firstDone = false;
    [](OrderEntryState *state, MenuItemModel item, bool *done) -> QCoro::Task<> {
        co_await state->addItemToOrder(std::move(item));
        *done = true;
    }(entry.get(), soda, &firstDone);
    ASSERT_TRUE(entry->isAddingItem());
    EXPECT_TRUE(entry->menuTapsEnabled()) << "a tap during the add waits for it";
    await(entry->addItemToOrder(cola));
    ASSERT_TRUE(waitUntil([&] { return firstDone && !entry->isAddingItem(); }));

    EXPECT_EQ(creates().size(), 1);
    ASSERT_TRUE(current().order);
    const QString orderId = current().order->id();
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/orders/"_s + orderId + u"/items"_s).size(), 1);
    const CurrentOrderState made = current();
    QStringList names;
    for (const RestaurantOrderItemModel &line : made.order->items())
        names.append(line.menuItemName());
    EXPECT_EQ(names, (QStringList{u"Fresh Lime Soda"_s, u"Diet Cola"_s}));
}

TEST_F(OrderEntryStateTest, ATapDuringASlowSendReachesTheServerOnceAfterItAndShowsOnTheCheck)
{
    const std::optional<TableModel> t1 = floorTable(u"T1"_s);
    ASSERT_TRUE(t1);
    const auto entry = openEntry({*t1, std::nullopt, std::nullopt});
    await(entry->addItemToOrder(*menuItem(u"Diet Cola"_s)));
    ASSERT_TRUE(current().order);
    const QString order = u"/api/v1/orders/"_s + current().order->id();
    restaurant.onFilter(
        "POST", u"/api/v1/orders/:id/submit"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.delay = 450ms;
            return answer;
        });
    bool sent = false;
    [](OrderEntryState *state, bool *done) -> QCoro::Task<> {
        co_await state->submitOrder();
        *done = true;
    }(entry.get(), &sent);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("POST", order + u"/submit"_s) == 1; }));
    ASSERT_TRUE(current().isSaving);
    EXPECT_TRUE(entry->menuTapsEnabled()) << "a tap during the send waits for it";

    await(entry->addItemToOrder(*menuItem(u"Fresh Lime Soda"_s)));
    waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(restaurant.count("POST", order + u"/items"_s), 0) << "nothing overtakes the send";

    clock.advance(450ms);
    ASSERT_TRUE(waitUntil([&] {
        return sent && !current().isSaving && !entry->isAddingItem() &&
               restaurant.count("POST", order + u"/items"_s) == 1;
    }));
    waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(restaurant.count("POST", order + u"/items"_s), 1);
    EXPECT_EQ(restaurant.count("POST", order + u"/submit"_s), 1);
    QStringList lines;
    const auto after = current();
    for (const RestaurantOrderItemModel &line : after.order->items())
        lines.append(line.menuItemName() + (line.isFired() ? u" sent"_s : u" new"_s));
    EXPECT_EQ(lines, (QStringList{u"Diet Cola sent"_s, u"Fresh Lime Soda new"_s}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u" | "_s).toStdString();
}

TEST_F(OrderEntryStateTest, AQuantityChangeShowsTheServersFiguresWithItsServiceCharge)
{
    const std::optional<TableModel> t1 = floorTable(u"T1"_s);
    ASSERT_TRUE(t1);
    const auto entry = openEntry({*t1, std::nullopt, std::nullopt});
    const MenuItemModel tartare = *menuItem(u"Tuna Tartare"_s);
    await(entry->addItemToOrder(tartare));
    ASSERT_TRUE(current().order);
    const QString orderId = current().order->id();
    const auto api = container.read(restaurantOrderApiProvider);
    struct Step {
        const char *name;
        std::function<void()> change;
        std::int64_t quantity;
    };
    const Step steps[] = {
        {"the dish tapped again", [&] { await(entry->addItemToOrder(tartare)); }, 2},
        {"the line's stepper",
         [&] {
             entry->updateItemQuantity(current().order->items().at(0).id(), 3);
             ASSERT_TRUE(waitUntil([&] {
                 return !current().isSaving && current().order->items().at(0).quantity() == 3;
             }));
         },
         3},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const RestaurantOrderModel shown = *current().order;
        ASSERT_EQ(shown.items().size(), 1);
        EXPECT_EQ(shown.items().at(0).quantity(), step.quantity);
        const RestaurantOrderModel server = await(api->getOrder(orderId));
        EXPECT_GT(server.serviceFeeCents(), 0) << "a dine-in check carries the service charge";
        EXPECT_EQ(shown.subtotalCents(), server.subtotalCents());
        EXPECT_EQ(shown.serviceFeeCents(), server.serviceFeeCents());
        EXPECT_EQ(shown.taxCents(), server.taxCents());
        EXPECT_EQ(shown.totalCents(), server.totalCents());
    }
}

TEST_F(OrderEntryStateTest, TheFloorCardsTotalFollowsTheOrderOnScreen)
{
    std::optional<TableModel> seated;
    for (const TableModel &table : container.read(floorPlanProvider).tables)
        if (table.currentOrderId() && table.currentTotalCents().value_or(0) > 0) {
            seated = table;
            break;
        }
    ASSERT_TRUE(seated) << "the bistro opens with seated tables";
    const auto entry = openEntry({*seated, std::nullopt, std::nullopt});
    ASSERT_TRUE(current().order);
    const auto floorTotal = [&] {
        for (const TableModel &table : container.read(floorPlanProvider).tables)
            if (table.id() == seated->id())
                return table.currentTotalCents();
        return std::optional<std::int64_t>();
    };
    const std::int64_t before = current().order->totalCents();
    await(orderNotifierOf(container)->applyDiscount(u"Regular"_s, std::nullopt, u"fixed"_s, 10));
    ASSERT_FALSE(current().error) << current().error->toStdString();
    EXPECT_EQ(current().order->discountAmountCents(), 1000);
    EXPECT_LT(current().order->totalCents(), before);
    EXPECT_EQ(floorTotal(), current().order->totalCents()) << "the discounted total";

    await(entry->addItemToOrder(*menuItem(u"Diet Cola"_s)));
    EXPECT_EQ(floorTotal(), current().order->totalCents()) << "with the new line";
}

TEST_F(OrderEntryStateTest, AWalkInCollectsDraftLinesAndCancelledModifiersAddNothing)
{
    TableModel::Fields counter;
    counter.name = u"Takeout"_s;
    counter.seats = 1;
    const auto entry = openEntry({TableModel(counter), std::nullopt, RestaurantOrderType::takeout});
    EXPECT_FALSE(entry->usesTable());
    const MenuItemModel soda = *menuItem(u"Fresh Lime Soda"_s);
    await(entry->addItemToOrder(soda));
    await(entry->addItemToOrder(soda));
    ASSERT_EQ(entry->draftItems().size(), 1);
    EXPECT_EQ(entry->draftItems().at(0).quantity(), 2);
    EXPECT_EQ(entry->draftItems().at(0).totalPriceCents(), 2 * soda.priceCents());
    EXPECT_TRUE(entry->draftItems().at(0).id().startsWith(u"draft-"_s));

    // An item with groups asks; cancelling releases the menu and adds nothing.
    const MenuItemModel latte = *menuItem(u"Iced Latte"_s);
    modifierAnswers.push_back(std::nullopt);
    await(entry->addItemToOrder(latte));
    EXPECT_EQ(modifierDialogs, 1);
    EXPECT_EQ(entry->draftItems().size(), 1);
    EXPECT_FALSE(entry->isAddingItem());
    // Different modifiers make a line of their own.
    OrderItemModifier::Fields oat;
    oat.id = u"opt-oat"_s;
    oat.name = u"Oat milk"_s;
    oat.priceCents = 500;
    modifierAnswers.push_back(QList<OrderItemModifier>{OrderItemModifier(oat)});
    await(entry->addItemToOrder(latte));
    modifierAnswers.push_back(QList<OrderItemModifier>{});
    await(entry->addItemToOrder(latte));
    EXPECT_EQ(entry->draftItems().size(), 3);
    EXPECT_EQ(entry->itemCount(), 4);
    EXPECT_TRUE(creates().isEmpty()) << "a walk-in draft stays on the screen";

    EXPECT_EQ(entry->backAnswer(), OrderEntryState::BackAnswer::ask);
    entry->setSendingDraft(true);
    EXPECT_EQ(entry->backAnswer(), OrderEntryState::BackAnswer::stay);
    entry->setSendingDraft(false);
    entry->allowLeaving();
    EXPECT_TRUE(entry->mayLeave());
}

TEST_F(OrderEntryStateTest, TheSearchRunsOnce250MsAfterTheLastKey)
{
    const auto entry = openEntry({*floorTable(u"T1"_s), std::nullopt, std::nullopt});
    QStringList searched;
    Subscription watching = container.listen(
        restaurantMenuProvider, [&](const RestaurantMenuState *, const RestaurantMenuState &next) {
            if (next.searchQuery && !searched.contains(*next.searchQuery))
                searched.append(*next.searchQuery);
        });
    for (const QString &typed : {u"p"_s, u"pi"_s, u"piz"_s}) {
        entry->onSearch(typed);
        clock.advance(100ms);
    }
    EXPECT_TRUE(searched.isEmpty());
    EXPECT_EQ(entry->searchQuery(), u"piz"_s);
    clock.advance(150ms);
    EXPECT_EQ(searched, QStringList{u"piz"_s});
    entry->clearSearch();
    EXPECT_FALSE(entry->searchQuery());
    EXPECT_FALSE(container.read(restaurantMenuProvider).isSearching());
}

TEST_F(OrderEntryStateTest, ASecondIdenticalScanWithin900MsIsIgnored)
{
    const auto entry = openEntry({*floorTable(u"T1"_s), std::nullopt, std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return !container.read(restaurantMenuProvider).items.isEmpty(); }));
    scannedCodes = {u"NO-SUCH"_s, u"NO-SUCH"_s, u"NO-SUCH"_s};
    await(entry->scanMenuItem());
    EXPECT_EQ(errors.last(), u"No restaurant menu item matches this barcode."_s);
    clock.advance(500ms);
    await(entry->scanMenuItem());
    EXPECT_EQ(errors.last(), OrderEntryState::duplicateScanMessage());
    clock.advance(900ms);
    await(entry->scanMenuItem());
    EXPECT_EQ(errors.last(), u"No restaurant menu item matches this barcode."_s)
        << "looked up again after the guard";
    EXPECT_TRUE(creates().isEmpty());
}

TEST_F(OrderEntryStateTest, AScannedItemIsAddedAfterTheQuestionUnlessSetToAddDirectly)
{
    TableModel::Fields counter;
    counter.name = u"Takeout"_s;
    const auto entry = openEntry({TableModel(counter), std::nullopt, RestaurantOrderType::takeout});
    const MenuItemModel cola = *menuItem(u"Diet Cola"_s);
    ScannerConfig::Changes ask;
    ask.autoAddToCart = false;
    await(container.notifier(scannerConfigProvider)
              ->updateConfig(container.read(scannerConfigProvider).copyWith(ask)));
    scannedCodes = {cola.sku().value_or(QString())};
    confirmScan = false;
    await(entry->scanMenuItem());
    EXPECT_EQ(confirmations, QStringList{u"Diet Cola"_s});
    EXPECT_TRUE(entry->draftItems().isEmpty());

    clock.advance(1s);
    ScannerConfig::Changes direct;
    direct.autoAddToCart = true;
    await(container.notifier(scannerConfigProvider)
              ->updateConfig(container.read(scannerConfigProvider).copyWith(direct)));
    scannedCodes = {cola.sku().value_or(QString())};
    await(entry->scanMenuItem());
    EXPECT_EQ(confirmations.size(), 1) << "added without asking";
    ASSERT_EQ(entry->draftItems().size(), 1);
    EXPECT_EQ(entry->draftItems().at(0).menuItemName(), u"Diet Cola"_s);
}

TEST_F(OrderEntryStateTest, AFailedSendOffersRetryAndSaysTheItemsWereNotConfirmed)
{
    const std::optional<TableModel> t1 = floorTable(u"T1"_s);
    const auto entry = openEntry({*t1, std::nullopt, std::nullopt});
    await(entry->addItemToOrder(*menuItem(u"Diet Cola"_s)));
    ASSERT_TRUE(current().order);
    const QString submit = u"/api/v1/orders/"_s + current().order->id() + u"/submit"_s;
    restaurant.onJson("POST", submit, Json{{"message", "Kitchen is closed"}}, 422);
    await(entry->submitOrder());
    EXPECT_EQ(errors.last(), OrderEntryState::sendFailedPrefix() + u"Kitchen is closed"_s);
    EXPECT_TRUE(entry->canRetrySend());
    EXPECT_EQ(entry->errorText(), u"Kitchen is closed"_s);
    entry->dismissError();
    EXPECT_FALSE(entry->errorText());
}

TEST_F(OrderEntryStateTest, ASendNoticeKeptFromBeforeARestartShowsUntilStaffDismissIt)
{
    std::optional<TableModel> seated;
    for (const TableModel &table : container.read(floorPlanProvider).tables)
        if (table.currentOrderId())
            seated = table;
    ASSERT_TRUE(seated);
    const QString notice =
        u"Not sent to the kitchen: 1 \u00d7 Tuna Tartare. Send the order again."_s;
    tickets->notices.insert(*seated->currentOrderId(), notice);
    tickets->notices.insert(u"another-order"_s, u"Kept for its own order"_s);

    const auto entry = openEntry({*seated, std::nullopt, std::nullopt});
    ASSERT_TRUE(current().order);
    EXPECT_TRUE(waitUntil([&] { return entry->errorText() == notice; }));

    entry->dismissError();
    EXPECT_FALSE(entry->errorText());
    EXPECT_TRUE(waitUntil([&] { return tickets->resolvedNotices.size() == 1; }));
    EXPECT_EQ(tickets->resolvedNotices, QStringList{*seated->currentOrderId()});
    // The next start reads what is kept: the other order's notice only.
    container.invalidate(restaurantPreparationOrderErrorsProvider);
    EXPECT_TRUE(waitUntil([&] {
        return container.read(restaurantPreparationOrderErrorsProvider) ==
               QMap<QString, QString>{{u"another-order"_s, u"Kept for its own order"_s}};
    }));
    EXPECT_FALSE(entry->errorText());
}

// Offline, an order is a draft of this device: its send fires the lines here and prints the
// tickets of paper stations, but no kitchen display hears of it until the connection returns.
TEST_F(OrderEntryStateTest, AnOfflineSendSaysTheItemsAreKeptHereAndWhetherTheKitchenHasThem)
{
    // The bistro's own currency, as the prepared sales are in it.
    const AuthState till = restaurantTillSession();
    session->set(AuthState(
        {.status = till.status(),
         .user = till.user(),
         .selectedStore =
             StoreModel({.id = bistroId(), .name = u"Kelvra Demo Bistro"_s, .currency = u"MVR"_s}),
         .staff = till.staff(),
         .selectedStoreBackend = till.selectedStoreBackend()}));
    terminal = u"term-1"_s;
    prepare();
    container.read(connectivityServiceProvider)->setForcedOffline(true);
    std::string tartare;
    for (const Json &item : demoBistroMenuItemsAtStart())
        if (fieldOf(item, "name") == Json("Tuna Tartare"))
            tartare = fieldOf(item, "id").get<std::string>();
    struct Case {
        const char *name;
        bool ticketPrinted;
        QString message;
    };
    const Case cases[] = {
        {"its station works from the kitchen display", false,
         OrderEntryState::offlineKitchenNotReachedMessage(2)},
        {"its station's ticket printed", true, OrderEntryState::offlineTicketsPrintedMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RestaurantNewOrder takeout;
        takeout.orderType = RestaurantOrderType::takeout;
        takeout.items = Json::array({seedLine(tartare.c_str(), 2)});
        const std::optional<RestaurantOrderModel> draft =
            await(container.notifier(currentOrderProvider)->createOrder(takeout));
        ASSERT_TRUE(draft) << current().error.value_or(QString()).toStdString();
        // The menu stays as offline left it: only the order is needed here.
        const auto entry = std::make_unique<OrderEntryState>(
            container,
            RestaurantOrderEntryArgs::forOrderWithoutTable(draft->id(), u"Takeout"_s,
                                                           RestaurantOrderType::takeout),
            recordingUi());
        await(entry->initializeOrder());
        ASSERT_TRUE(current().order);
        tickets->intentId.reset();
        if (c.ticketPrinted) {
            tickets->intentId = u"intent-1"_s;
            PreparationPrintJob ticket;
            ticket.status = PreparationPrintStatus::submitted;
            ticket.lineIds = {current().order->items().at(0).id()};
            tickets->batch = PreparationPrintBatchResult{{ticket}};
        }
        messages.clear();
        await(entry->submitOrder());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u" | "_s).toStdString();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_FALSE(messages.contains(OrderEntryState::sentMessage()));
    }
}

TEST_F(OrderEntryStateTest, APlaceholderWhoseOrderDidNotLoadBlocksTheMenu)
{
    const auto entry = openEntry(RestaurantOrderEntryArgs::forOrderWithoutTable(
        u"O9"_s, u"Order #O9"_s, RestaurantOrderType::dineIn));
    EXPECT_FALSE(entry->order());
    EXPECT_TRUE(entry->menuBlocked());
    EXPECT_FALSE(entry->menuTapsEnabled());
    ASSERT_TRUE(entry->errorText());
    await(entry->addItemToOrder(*menuItem(u"Diet Cola"_s)));
    EXPECT_TRUE(creates().isEmpty()) << "no order on a table \"order-O9\"";
    EXPECT_TRUE(entry->draftItems().isEmpty());
}

TEST_F(OrderEntryStateTest, ATableWhoseOrderIsGoneFallsBackToItsActiveOrderOrToNone)
{
    TableModel::Changes stale;
    stale.currentOrderId = std::optional<QString>(u"ro-gone"_s);
    const TableModel t1 = floorTable(u"T1"_s)->copyWith(stale);
    const auto entry = openEntry({t1, std::nullopt, std::nullopt});
    EXPECT_FALSE(entry->order());
    EXPECT_FALSE(entry->errorText()) << "no banner for an order that is simply gone";
    EXPECT_FALSE(entry->menuBlocked()) << "a real table may start a new order";
}

TEST(OrderLineCourseTest, AMenuCourseBecomesTheLineCourseOfTheSameName)
{
    EXPECT_EQ(orderLineCourseType(CourseType::dessert), OrderItemCourseType::dessert);
    EXPECT_EQ(orderLineCourseType(CourseType::beverage), OrderItemCourseType::beverage);
    EXPECT_FALSE(orderLineCourseType(std::nullopt));
}

} // namespace
