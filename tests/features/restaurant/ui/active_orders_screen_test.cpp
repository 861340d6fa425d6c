// The active orders page offscreen over the bistro's session, its database file and the
// restaurant fake on loopback, on the fake clock: the stored orders newest first with their
// row texts, a row written elsewhere on the device showing without a refresh, the 10 s refresh
// (one at a time, none offline, nothing drawn again when nothing changed), the 30 s age tick
// with the overdue mark, the type chips and the search, and what a tapped row opens.

#include "features/restaurant/orders/ui/active_orders_screen.h"

#include "features/restaurant/orders/state/active_orders_controller.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "features/restaurant/state/order_entry_fixture.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/theme/app_theme.h"
#include "support/scoped_time_zone.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kActiveOrdersListPath = u"/api/v1/orders"_s;

struct ActiveOrderSeed {
    const char *id;
    const char *number;
    const char *type;
    std::chrono::seconds age;
    Json table = nullptr; // table id
    Json tableName = nullptr;
    Json guestName = nullptr;
    std::int64_t guests = 2;
    const char *status = "open";
};

class ActiveOrdersScreenTest : public OrderEntryFixture {
protected:
    ActiveOrdersScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        router = orderEntryRouter();
        restaurant.on(
            "GET", kActiveOrdersListPath, [this](const RecordedRequest &, const RouteParams &) {
                return FakeResponse::json(200, Json{{"data", serverOrders}}).withDelay(listDelay);
            });
    }
    ~ActiveOrdersScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    Json orderJson(const ActiveOrderSeed &seed) const
    {
        const QDateTime created = clock.now().addSecs(-seed.age.count());
        return Json{{"id", seed.id},
                    {"restaurant_id", demo::kBistroId},
                    {"order_number", seed.number},
                    {"server_name", "Ana"},
                    {"status", seed.status},
                    {"order_type", seed.type},
                    {"table_id", seed.table},
                    {"table_name", seed.tableName},
                    {"guest_name", seed.guestName},
                    {"guest_count", seed.guests},
                    {"created_at", created.toUTC().toString(Qt::ISODateWithMs).toStdString()},
                    {"currency", "MVR"},
                    {"total", 64.8},
                    {"items", Json::array({Json{{"id", std::string(seed.id) + "-1"},
                                                {"order_id", seed.id},
                                                {"menu_item_id", "mi-1"},
                                                {"menu_item_name", "Curry"},
                                                {"quantity", 2},
                                                {"unit_price", 10.0},
                                                {"total_price", 20.0},
                                                {"created_at", "2026-12-15T08:00:00Z"},
                                                {"status", "pending"},
                                                {"is_fired", false},
                                                {"modifiers", Json::array()}}})}};
    }
    // Written to the device's order table as another screen would, waiting for sync so a
    // refresh keeps it.
    void storeLocally(const Json &order)
    {
        await(
            database->restaurantOrderDao().saveOrder(RestaurantOrderModel::fromJson(order), true));
    }

    ActiveOrdersScreen *open(int width = 1100)
    {
        screen = std::make_unique<ActiveOrdersScreen>(container, *router);
        screen->resize(width, 720);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] {
            return !screen->controller().view().loading &&
                   screen->controller().refreshesFinished() == 1;
        }));
        drainEvents();
        return screen.get();
    }
    // Moves the clock and lets what that started finish.
    void tick(std::chrono::milliseconds by)
    {
        clock.advance(by);
        waitUntil([&] { return !screen->controller().isRefreshing(); });
        drainEvents();
    }
    QStringList shownNumbers() const
    {
        QStringList numbers;
        for (const ActiveOrderRow &row : screen->controller().view().rows)
            numbers << row.number;
        return numbers;
    }
    QWidget *rowOf(const QString &orderId) const
    {
        for (QWidget *row : screen->rowWidgets()) {
            if (row->property("orderId").toString() == orderId)
                return row;
        }
        return nullptr;
    }
    QString rowText(const QString &orderId, const QString &part) const
    {
        QWidget *row = rowOf(orderId);
        auto *label = row ? row->findChild<QLabel *>(part) : nullptr;
        return label ? label->text() : u"<none>"_s;
    }
    bool overdueShown(const QString &orderId) const
    {
        QWidget *row = rowOf(orderId);
        auto *chip = row ? row->findChild<QLabel *>(u"activeOrderOverdue"_s) : nullptr;
        return chip && !chip->isHidden();
    }
    int listRequests() const { return restaurant.count("GET", kActiveOrdersListPath); }
    void chooseChip(const QString &label)
    {
        for (QAbstractButton *chip : screen->chips()) {
            if (chip->text() == label) {
                chip->click();
                return;
            }
        }
        ADD_FAILURE() << "no chip " << label.toStdString();
    }

    Json serverOrders = Json::array();
    std::chrono::milliseconds listDelay{0};
    std::unique_ptr<Router> router;
    std::unique_ptr<ActiveOrdersScreen> screen;

private:
    QString m_sheet;
};

TEST_F(ActiveOrdersScreenTest, ShowsTheStoredOrdersNewestFirstWithTheirRowTexts)
{
    // Five and a half hours east of the record's UTC.
    const kelvra::test::ScopedTimeZone kolkata("Asia/Kolkata");
    storeLocally(orderJson({"lo-1", "1001", "dine_in", 40min, "T4", "4", nullptr, 2}));
    Json scheduled = orderJson({"lo-2", "1002", "takeout", 5min, nullptr, nullptr, "Mira", 1});
    scheduled["scheduled_at"] = "2026-12-15T18:30:00Z";
    scheduled["items"][0]["quantity"] = 1;
    storeLocally(scheduled);
    Json emptyTable = orderJson({"lo-3", "1003", "bar", 125min, "B1", "", "Hidden", 0});
    emptyTable["items"] = Json::array();
    storeLocally(emptyTable);
    // Another store's order never shows.
    Json elsewhere = orderJson({"lo-9", "9009", "dine_in", 1min});
    elsewhere["restaurant_id"] = "99";
    storeLocally(elsewhere);

    open();
    EXPECT_EQ(shownNumbers(), (QStringList{u"#1002"_s, u"#1001"_s, u"#1003"_s}));
    EXPECT_EQ(rowText(u"lo-1"_s, u"activeOrderDetails"_s), u"Table 4 · 2 guests · Ana · 40m"_s);
    EXPECT_EQ(rowText(u"lo-2"_s, u"activeOrderDetails"_s),
              u"Mira · 1 guest · Scheduled 00:00 · Ana · 5m"_s)
        << "the scheduled time in local time";
    EXPECT_EQ(rowText(u"lo-3"_s, u"activeOrderDetails"_s), u"0 guests · Ana · 2h 5m"_s)
        << "an empty table name shows neither the table nor the guest";
    EXPECT_EQ(rowText(u"lo-1"_s, u"activeOrderType"_s), u"Dine-in"_s);
    EXPECT_EQ(rowText(u"lo-3"_s, u"activeOrderType"_s), u"Bar"_s);
    EXPECT_EQ(rowText(u"lo-1"_s, u"activeOrderStatus"_s), u"Open"_s);
    EXPECT_EQ(rowText(u"lo-1"_s, u"activeOrderUnsent"_s), u"1 unsent"_s);
    EXPECT_EQ(rowText(u"lo-1"_s, u"activeOrderTotal"_s), u"64.80"_s);
    EXPECT_EQ(rowText(u"lo-1"_s, u"activeOrderItems"_s), u"2 items"_s);
    EXPECT_EQ(rowText(u"lo-2"_s, u"activeOrderItems"_s), u"1 item"_s);
    EXPECT_EQ(rowText(u"lo-3"_s, u"activeOrderItems"_s), u"0 items"_s);
    saveSnapshot(screen.get(), u"active_orders_wide"_s);
    applyTheme(*qApp, AppTheme::dark());
    drainEvents();
    saveSnapshot(screen.get(), u"active_orders_wide_dark"_s);
}

TEST_F(ActiveOrdersScreenTest, ARowWrittenElsewhereShowsWithoutARefresh)
{
    open();
    EXPECT_EQ(screen->emptyTitle()->text(), u"No active orders"_s);
    EXPECT_EQ(screen->emptyState()->findChild<QLabel *>(u"activeOrdersEmptyHint"_s)->text(),
              u"Start a new order from the Floor tab."_s);
    saveSnapshot(screen.get(), u"active_orders_empty"_s);
    const int asked = listRequests();

    storeLocally(orderJson({"lo-5", "1005", "delivery", 2min}));
    ASSERT_TRUE(waitUntil([&] { return shownNumbers() == QStringList{u"#1005"_s}; }));
    EXPECT_EQ(listRequests(), asked) << "the watch brought it, not a request";
    EXPECT_FALSE(screen->emptyState()->isVisible());
}

TEST_F(ActiveOrdersScreenTest, RefreshesEveryTenSecondsOneAtATimeAndNeverOffline)
{
    serverOrders.push_back(orderJson({"so-1", "2001", "dine_in", 10min, "T1", "1"}));
    open();
    EXPECT_EQ(listRequests(), 1) << "one at the start";
    // The answer is written to the device, and the watch brings it.
    ASSERT_TRUE(waitUntil([&] { return shownNumbers() == QStringList{u"#2001"_s}; }));
    QWidget *row = rowOf(u"so-1"_s);
    const int updates = screen->modelUpdates();

    tick(10s);
    EXPECT_EQ(listRequests(), 2);
    EXPECT_EQ(screen->modelUpdates(), updates) << "nothing changed: nothing drawn again";
    EXPECT_EQ(rowOf(u"so-1"_s), row);

    // An answer slower than the period: the ticks while it runs start none.
    listDelay = 15s;
    clock.advance(10s);
    ASSERT_TRUE(waitUntil([&] { return listRequests() == 3; }));
    EXPECT_TRUE(screen->controller().isRefreshing());
    clock.advance(10s);
    drainEvents();
    EXPECT_EQ(listRequests(), 3) << "never two at once";
    tick(5s);
    EXPECT_FALSE(screen->controller().isRefreshing());
    listDelay = 0ms;
    tick(5s);
    EXPECT_EQ(listRequests(), 4);

    // The ages move on the 30 s tick only (10m 50s at 50 s, 11m at 60 s), as a change in place.
    const int beforeAge = screen->modelUpdates();
    tick(10s);
    EXPECT_EQ(rowText(u"so-1"_s, u"activeOrderDetails"_s), u"Table 1 · 2 guests · Ana · 10m"_s);
    EXPECT_EQ(screen->modelUpdates(), beforeAge);
    tick(10s);
    EXPECT_EQ(rowText(u"so-1"_s, u"activeOrderDetails"_s), u"Table 1 · 2 guests · Ana · 11m"_s);
    EXPECT_EQ(screen->modelUpdates(), beforeAge + 1);
    EXPECT_EQ(rowOf(u"so-1"_s), row) << "the same widget shows the changed row";

    container.read(connectivityServiceProvider)->setForcedOffline(true);
    const int online = listRequests();
    tick(10s);
    tick(10s);
    EXPECT_EQ(listRequests(), online) << "none while offline";
    EXPECT_EQ(shownNumbers(), QStringList{u"#2001"_s}) << "the stored list stays";
}

TEST_F(ActiveOrdersScreenTest, OverdueShowsOnceMoreThanADayHasPassed)
{
    // Thirty seconds from now one is exactly a day old, the other a day and a second.
    storeLocally(orderJson({"lo-a", "3001", "dine_in", 24h - 30s}));
    storeLocally(orderJson({"lo-b", "3002", "dine_in", 24h - 29s}));
    open();
    EXPECT_FALSE(overdueShown(u"lo-a"_s));
    EXPECT_FALSE(overdueShown(u"lo-b"_s));
    tick(30s);
    EXPECT_FALSE(overdueShown(u"lo-a"_s)) << "exactly 24 h is not overdue";
    EXPECT_TRUE(overdueShown(u"lo-b"_s));
    EXPECT_EQ(rowText(u"lo-b"_s, u"activeOrderOverdue"_s), u"Overdue >24h"_s);
}

TEST_F(ActiveOrdersScreenTest, TypeChipsAndSearchNarrowTheList)
{
    storeLocally(orderJson({"lo-d", "4001", "dine_in", 1min, "T2", "Patio 2"}));
    storeLocally(orderJson({"lo-t", "4002", "takeout", 2min, nullptr, nullptr, "Hassan"}));
    storeLocally(orderJson({"lo-p", "4003", "pickup", 3min}));
    storeLocally(orderJson({"lo-q", "4104", "quick_service", 4min}));
    open();
    const QStringList chipLabels{u"All"_s,      u"Dine-in"_s, u"Takeout"_s,
                                 u"Delivery"_s, u"Bar"_s,     u"Quick service"_s};
    QStringList labels;
    for (QAbstractButton *chip : screen->chips())
        labels << chip->text();
    EXPECT_EQ(labels, chipLabels);

    const struct {
        QString chip;
        QStringList shown;
    } cases[] = {
        {u"Dine-in"_s, {u"#4001"_s}},
        {u"Takeout"_s, {u"#4002"_s}},
        {u"Delivery"_s, {}},
        {u"Bar"_s, {}},
        {u"Quick service"_s, {u"#4104"_s}},
        {u"All"_s, {u"#4001"_s, u"#4002"_s, u"#4003"_s, u"#4104"_s}},
    };
    for (const auto &c : cases) {
        chooseChip(c.chip);
        EXPECT_EQ(shownNumbers(), c.shown) << c.chip.toStdString() << ": pickup only under All";
    }

    const struct {
        QString typed;
        QStringList shown;
    } searches[] = {
        {u"patio"_s, {u"#4001"_s}},
        {u"HASS"_s, {u"#4002"_s}},
        {u"41"_s, {u"#4104"_s}},
        {u"ana"_s, {u"#4001"_s, u"#4002"_s, u"#4003"_s, u"#4104"_s}},
        {u"   "_s, {u"#4001"_s, u"#4002"_s, u"#4003"_s, u"#4104"_s}},
    };
    for (const auto &s : searches) {
        screen->searchField()->setText(s.typed);
        EXPECT_EQ(shownNumbers(), s.shown) << s.typed.toStdString();
    }
    EXPECT_TRUE(screen->controller().view().search.isEmpty()) << "blanks are kept as empty";

    chooseChip(u"Delivery"_s);
    screen->searchField()->setText(u"4001"_s);
    drainEvents();
    EXPECT_EQ(screen->emptyTitle()->text(), u"No orders match your filters"_s);
    saveSnapshot(screen.get(), u"active_orders_no_match"_s);
    auto *clear = screen->emptyState()->findChild<QAbstractButton *>(u"activeOrdersClearFilters"_s);
    ASSERT_TRUE(clear && clear->isVisible());
    clear->click();
    EXPECT_EQ(screen->controller().view().filter, ActiveOrderTypeFilter::all);
    EXPECT_TRUE(screen->searchField()->text().isEmpty()) << "the field shows the cleared text";
    EXPECT_TRUE(screen->chips().at(0)->isChecked());
    EXPECT_EQ(shownNumbers().size(), 4);
}

TEST_F(ActiveOrdersScreenTest, TheNarrowBandFiltersThroughItsSheet)
{
    storeLocally(orderJson({"lo-d", "5001", "dine_in", 1min, "T2", "2"}));
    storeLocally(orderJson({"lo-t", "5002", "takeout", 2min}));
    open(700);
    EXPECT_FALSE(screen->isWideBand());
    EXPECT_FALSE(screen->searchField()->isVisible());
    ASSERT_TRUE(screen->filterButton()->isVisible());
    auto *dot = screen->filterButton()->findChild<QLabel *>(u"activeOrdersFilterDot"_s);
    EXPECT_FALSE(dot->isVisible());
    screen->filterButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->filterSheet() != nullptr; }));
    BottomSheet *sheet = screen->filterSheet();
    sheet->setAnimated(false);
    drainEvents();
    for (QAbstractButton *chip : sheet->findChildren<QAbstractButton *>(u"activeOrdersSheetChip"_s))
        if (chip->text() == u"Takeout"_s)
            chip->click();
    EXPECT_EQ(shownNumbers(), QStringList{u"#5002"_s}) << "the list follows at once";
    EXPECT_TRUE(dot->isVisible());
    QTest::keyClicks(sheet->findChild<QLineEdit *>(u"activeOrdersSheetSearch"_s), u" 50"_s);
    EXPECT_EQ(screen->controller().view().search, u"50"_s);
    EXPECT_EQ(shownNumbers(), QStringList{u"#5002"_s});
    // Pictured once the panel has slid to rest at the bottom.
    EXPECT_TRUE(
        waitUntil([&] { return sheet->panel()->geometry().bottom() == sheet->height() - 1; }));
    saveSnapshot(sheet, u"active_orders_filter_sheet"_s);
    sheet->findChild<QAbstractButton *>(u"activeOrdersShowOrders"_s)->click();
    EXPECT_TRUE(waitUntil([&] { return screen->filterSheet() == nullptr; }));
    saveSnapshot(screen.get(), u"active_orders_narrow"_s);
}

TEST_F(ActiveOrdersScreenTest, ARowOpensItsOrderAndATablelessOneOpensAsAPlaceholder)
{
    const std::optional<TableModel> floor = floorTable(u"T1"_s);
    ASSERT_TRUE(floor);
    storeLocally(
        orderJson({"lo-f", "6001", "dine_in", 1min, Json(floor->id().toStdString()), "T1"}));
    storeLocally(orderJson({"lo-g", "6002", "dine_in", 2min, "gone-table", nullptr}));
    storeLocally(orderJson({"lo-n", "6003", "takeout", 3min}));
    open();

    QWidget *row = rowOf(u"lo-n"_s);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_TRUE(router->location().startsWith(u"/restaurant/order/"_s));
    const auto *args = std::any_cast<RestaurantOrderEntryArgs>(&router->state().extra);
    ASSERT_TRUE(args);
    EXPECT_TRUE(args->placeholderTable) << "never a table of its own";
    EXPECT_EQ(args->orderId, u"lo-n"_s);
    EXPECT_EQ(args->orderType, RestaurantOrderType::takeout);
    EXPECT_EQ(args->table.name(), u"Takeout 6003"_s);
    router->pop();

    screen->openOrder(u"lo-g"_s);
    args = std::any_cast<RestaurantOrderEntryArgs>(&router->state().extra);
    ASSERT_TRUE(args);
    EXPECT_EQ(router->location(), u"/restaurant/order/gone-table"_s);
    EXPECT_FALSE(args->placeholderTable);
    EXPECT_EQ(args->table.status(), TableStatus::occupied);
    EXPECT_EQ(args->table.name(), u"Table"_s);
    EXPECT_EQ(args->table.currentOrderId(), u"lo-g"_s);
    router->pop();

    screen->openOrder(u"lo-f"_s);
    args = std::any_cast<RestaurantOrderEntryArgs>(&router->state().extra);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->table, *floor) << "the floor's own table";
    EXPECT_EQ(args->orderId, u"lo-f"_s);
}

TEST_F(ActiveOrdersScreenTest, WithoutARestaurantItWaitsAndAsksNothing)
{
    storeLocally(orderJson({"lo-1", "7001", "dine_in", 1min}));
    AuthState::Fields retail = restaurantTillSession().fields();
    retail.selectedStoreBackend = StoreBackend::retail;
    session->set(AuthState(retail));
    const int asked = listRequests();
    screen = std::make_unique<ActiveOrdersScreen>(container, *router);
    screen->resize(1100, 720);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    drainEvents();
    clock.advance(20s);
    drainEvents();
    EXPECT_TRUE(screen->controller().view().loading);
    EXPECT_TRUE(screen->progress()->isVisible());
    EXPECT_EQ(listRequests(), asked);

    // Back at the bistro, the same page watches its orders.
    session->set(restaurantTillSession());
    ASSERT_TRUE(waitUntil([&] { return shownNumbers() == QStringList{u"#7001"_s}; }));
}

TEST_F(ActiveOrdersScreenTest, TheRestaurantScreensMakeTheOrdersPage)
{
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens::ofThisBuild(); });
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"ActiveOrdersScreen"_s));
    ScreenRegistry registry;
    addRestaurantScreens(registry, container);
    RouterPage page;
    page.screen = u"ActiveOrdersScreen"_s;
    std::unique_ptr<QWidget> made(registry.createPage(page, *router));
    EXPECT_TRUE(dynamic_cast<ActiveOrdersScreen *>(made.get()));
}

} // namespace
} // namespace kelvra::test
