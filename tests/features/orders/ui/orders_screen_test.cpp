// The order list screen offscreen against the loopback backend: the demo book paged on
// scroll and pictured in both themes, the empty, caught-up and failed bodies, the chips and
// the export by permission and server, rows opening the order sheet, the export saved under
// a clean name, and the screen as the back office's Orders hub.

#include "features/backoffice/ui/backoffice_screens.h"
#include "features/navigation/state/app_router.h"
#include "features/orders/state/orders_provider.h"
#include "features/orders/ui/orders_filter_bar.h"
#include "features/orders/ui/orders_list_view.h"
#include "features/orders/ui/orders_screen.h"
#include "features/orders/ui/orders_screens.h"
#include "features/transfers/ui/incoming_transfers_view.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/listing_export_button.h"
#include "ui_common/orders/order_channel_tag.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/progress_ring.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kOrdersScreenList = QStringLiteral("/api/v1/orders");

Json ordersScreenOrder(int n, const std::string &source, bool capable = false)
{
    return {{"id", "o-" + std::to_string(n)},
            {"order_number", n},
            {"source_name", source},
            {"is_pos_order", source == "pos"},
            {"customer_name", "Customer " + std::to_string(n)},
            {"financial_status", "paid"},
            {"total_price", 10.0 * n},
            {"supports_location_fulfillment", capable},
            {"created_at", "2026-12-15T07:00:00Z"}};
}

class OrdersScreenTest : public BackendSessionFixture {
protected:
    OrdersScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        signIn({}, true);
        container.overrideProvider(localFileOpenerProvider, [](Ref &) -> LocalFileOpener {
            return [](const QString &) { return true; };
        });
        container.overrideProvider(
            orderDetailsSheetOpenerProvider, [this](Ref &) -> OrderDetailsSheetOpener {
                if (!withOpener)
                    return {};
                return [this](QWidget *, const OrderModel &order) { opened << order.id(); };
            });
    }
    ~OrdersScreenTest() override
    {
        screen.reset();
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions, bool admin = false)
    {
        StaffModel staff({.id = "4", .name = "Aisha", .role = admin ? "owner" : "cashier"});
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = u"MVR"_qs}),
                             .staff = staff,
                             .permissions = std::move(permissions)}));
    }

    OrdersScreen *show(std::optional<QString> id = std::nullopt)
    {
        router = makeAppRouter({}, {}, QStringLiteral("/orders"));
        screen = std::make_unique<OrdersScreen>(container, *router, id);
        screen->resize(1280, 800);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen.get();
    }
    OrdersState state() { return container.read(ordersStateProvider); }
    bool settled()
    {
        return waitUntil([this] { return !state().isLoading && screen->tasks().isIdle(); }, 5s);
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<OrdersScreen> screen;
    std::unique_ptr<RouterView> view;
    bool withOpener = true;
    QStringList opened;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(OrdersScreenTest, TheDemoBookListsPagesOnScrollAndIsPicturedInBothThemes)
{
    registerDemoOrderRoutes(retail);
    OrdersScreen *shown = show();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->body(), OrdersScreen::Body::list);
    EXPECT_EQ(shown->model()->rowCount(), 20);
    EXPECT_EQ(shown->counter()->text(), QStringLiteral("20"));
    EXPECT_TRUE(shown->list()->footer()->isVisible());
    EXPECT_LT(shown->list()->tileCount(), 20) << "rows far below the view are not built";
    ASSERT_NE(shown->list()->tileAt(0), nullptr);
    EXPECT_EQ(shown->list()->tileAt(0)->numberLabel()->text(), QStringLiteral("#1002"));
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        drainEvents();
        const QString name = theme == &AppTheme::light() ? QStringLiteral("orders_screen_light")
                                                         : QStringLiteral("orders_screen_dark");
        EXPECT_FALSE(saveSnapshot(shown, name).isEmpty());
    }
    applyTheme(*qApp, AppTheme::light());

    QScrollBar *bar = shown->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return shown->model()->rowCount() == 40; }, 5s));
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->counter()->text(), QStringLiteral("40"));
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("page")), QStringLiteral("2"));
    // Rows scrolled away are reused for the rows scrolled to: each shows its own order.
    const auto tilesShowTheirRows = [&] {
        int built = 0;
        for (int row = 0; row < shown->model()->rowCount(); ++row) {
            if (OrderListTile *tile = shown->list()->tileAt(row)) {
                ++built;
                EXPECT_EQ(tile->numberLabel()->toolTip(),
                          shown->model()->orderAt(row).displayOrderNumber())
                    << "row " << row;
            }
        }
        EXPECT_GT(built, 0);
    };
    tilesShowTheirRows();
    bar->setValue(0);
    drainEvents();
    tilesShowTheirRows();
    EXPECT_EQ(shown->list()->tileAt(0)->numberLabel()->text(), QStringLiteral("#1002"));

    // The online channel on this server: the server leaves out the till orders.
    shown->filterBar()->channelChip(OrderChannelFilter::online)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("exclude_pos")),
              QStringLiteral("true"));
    for (const OrderModel &order : state().orders)
        EXPECT_NE(order.sourceName(), QStringLiteral("pos"));
    drainEvents();
    tilesShowTheirRows();
    EXPECT_TRUE(shown->filterBar()->fulfillmentPill()->isVisibleTo(shown));
    saveSnapshot(shown, QStringLiteral("orders_screen_online"));
}

TEST_F(OrdersScreenTest, EmptyCaughtUpAndFailedBodiesSayWhatHappened)
{
    retail.onJson("GET", kOrdersScreenList, {{"data", Json::array()}});
    OrdersScreen *shown = show();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->body(), OrdersScreen::Body::empty);
    EXPECT_EQ(shown->emptyTitle()->text(), QStringLiteral("No orders found"));
    EXPECT_FALSE(shown->counter()->isVisible());

    // An older server's queue: no location filter, a disabled fulfilment pill and export.
    shown->filterBar()->channelChip(OrderChannelFilter::queue)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->emptyTitle()->text(), QStringLiteral("You're caught up"));
    EXPECT_EQ(shown->emptyLine()->text(), QStringLiteral("No online orders awaiting fulfillment."));
    EXPECT_FALSE(shown->exportButton()->isEnabled());
    EXPECT_EQ(shown->exportButton()->toolTip(),
              QStringLiteral("Update the retail server to export outstanding fulfillments"));
    EXPECT_FALSE(shown->filterBar()->fulfillmentPill()->isEnabled());
    EXPECT_TRUE(shown->filterBar()->outstandingTag()->isVisibleTo(shown));
    EXPECT_FALSE(shown->filterBar()->locationFilter()->isVisibleTo(shown));
    saveSnapshot(shown, QStringLiteral("orders_screen_caught_up"));

    retail.onJson("GET", kOrdersScreenList, {{"message", "Orders are resting"}}, 500);
    shown->refreshButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->body(), OrdersScreen::Body::error);
    EXPECT_TRUE(shown->errorText()->text().contains(QStringLiteral("Orders are resting")));
    saveSnapshot(shown, QStringLiteral("orders_screen_failed"));

    retail.onJson("GET", kOrdersScreenList, {{"data", {ordersScreenOrder(7, "web")}}});
    shown->retryButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->body(), OrdersScreen::Body::list);
}

TEST_F(OrdersScreenTest, ThePageOpenedAgainShowsTheSearchItsListIsFilteredBy)
{
    OrdersScreen *shown = show();
    ASSERT_TRUE(settled());
    QTest::keyClicks(shown->filterBar()->searchField(), QStringLiteral("1002"));
    ASSERT_TRUE(settled());
    ASSERT_EQ(state().searchQuery, QStringLiteral("1002"));

    screen.reset();
    shown = show();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->filterBar()->searchField()->text(), QStringLiteral("1002"))
        << "the field and the list's filter agree";
    shown->filterBar()->searchField()->clear();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(state().searchQuery);
}

TEST_F(OrdersScreenTest, PermissionsDecideTheQueueChipAndTheNewOrderButton)
{
    retail.onJson("GET", kOrdersScreenList, {{"data", Json::array()}});
    const struct {
        QStringList permissions;
        bool admin;
        bool queue;
        bool refund;
        bool create;
    } cases[] = {
        {{QStringLiteral("orders:fulfill")}, false, true, false, false},
        {{QStringLiteral("orders:write")}, false, true, false, true},
        {{QStringLiteral("orders:read")}, false, false, false, false},
        {{QStringLiteral("orders:create")}, false, false, false, true},
        {{}, true, true, true, true},
    };
    OrdersScreen *shown = show();
    for (const auto &c : cases) {
        signIn(c.permissions, c.admin);
        drainEvents();
        EXPECT_EQ(shown->filterBar()->channelChip(OrderChannelFilter::queue)->isVisibleTo(shown),
                  c.queue)
            << c.permissions.join(u',').toStdString();
        EXPECT_EQ(shown->perms().canRefund, c.refund);
        EXPECT_EQ(shown->newOrderButton()->isVisibleTo(shown), c.create)
            << c.permissions.join(u',').toStdString();
    }
    signIn({QStringLiteral("orders:write")});
    drainEvents();
    EXPECT_EQ(shown->perms(), (OrderPerms{true, true, false, true, true, true}));
}

TEST_F(OrdersScreenTest, ARowOpensTheOrderSheetAndAnOrderPathOpensItsOrder)
{
    retail.onJson("GET", kOrdersScreenList,
                  {{"data", {ordersScreenOrder(1, "web"), ordersScreenOrder(2, "pos")}}});
    retail.onJson("GET", QStringLiteral("/api/v1/orders/:id"),
                  {{"data", ordersScreenOrder(9, "web")}});
    OrdersScreen *shown = show(QStringLiteral("o-9"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(opened, QStringList{QStringLiteral("o-9")});
    OrderListTile *second = shown->list()->tileAt(1);
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("o-9"), QStringLiteral("o-2")}));

    // Without a sheet the rows open nothing.
    screen.reset();
    withOpener = false;
    container.invalidate(orderDetailsSheetOpenerProvider);
    opened.clear();
    shown = show(QStringLiteral("o-9"));
    ASSERT_TRUE(settled());
    ASSERT_NE(shown->list()->tileAt(0), nullptr);
    QTest::mouseClick(shown->list()->tileAt(0), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(OrdersScreenTest, TheExportIsSavedInDownloadsUnderACleanNameOfItsFormat)
{
    retail.onJson("GET", kOrdersScreenList, {{"data", {ordersScreenOrder(1, "web")}}});
    OrdersScreen *shown = show();
    ASSERT_TRUE(settled());
    QMenu *menu = shown->exportButton()->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Export CSV"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Export PDF"));

    retail.on("GET", kOrdersScreenList,
              FakeResponse::raw(200, "order,total\n#1,10.00\n", "text/csv")
                  .withHeader("Content-Disposition", "attachment; filename=\"../../con\""));
    menu->actions()[0]->trigger();
    ASSERT_TRUE(waitUntil([&] { return !shown->exportButton()->lastSavedPath().isEmpty(); }, 5s));
    const QString saved = shown->exportButton()->lastSavedPath();
    EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("_con.csv"));
    EXPECT_EQ(QFileInfo(saved).absolutePath(),
              QDir(tempHome() + QStringLiteral("/Downloads")).absolutePath());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("order,total\n#1,10.00\n"));

    retail.onJson("GET", kOrdersScreenList, {{"message", "Exports are off"}});
    shown->exportButton()->startExport(QStringLiteral("pdf"));
    ASSERT_TRUE(waitUntil([&] { return shown->exportButton()->tasks().isIdle(); }, 5s));
    SnackBar *shownBar = nullptr;
    for (SnackBar *bar : shown->window()->findChildren<SnackBar *>())
        if (bar->isVisible())
            shownBar = bar;
    ASSERT_NE(shownBar, nullptr);
    EXPECT_TRUE(shownBar->text().startsWith(QStringLiteral("Export failed: ")));
    EXPECT_TRUE(shownBar->text().contains(QStringLiteral("Exports are off")));

    // A CSV body is no PDF: nothing goes into Downloads under a PDF's name.
    const QStringList before =
        QDir(tempHome() + QStringLiteral("/Downloads")).entryList(QDir::Files);
    retail.on("GET", kOrdersScreenList,
              FakeResponse::raw(200, "order,total\n#1,10.00\n", "text/csv")
                  .withHeader("Content-Disposition", "attachment; filename=\"orders.pdf\""));
    shown->exportButton()->startExport(QStringLiteral("pdf"));
    ASSERT_TRUE(waitUntil([&] { return shown->exportButton()->tasks().isIdle(); }, 5s));
    QString told;
    for (SnackBar *bar : shown->window()->findChildren<SnackBar *>())
        if (bar->isVisible())
            told = bar->text();
    EXPECT_EQ(told, QStringLiteral("Export failed: The server sent no PDF file."));
    EXPECT_EQ(QDir(tempHome() + QStringLiteral("/Downloads")).entryList(QDir::Files), before);
}

TEST_F(OrdersScreenTest, TheBackOfficeOrdersHubHoldsTheList)
{
    retail.onJson("GET", kOrdersScreenList, {{"data", {ordersScreenOrder(1, "web")}}});
    ScreenRegistry registry;
    addBackOfficeScreens(registry, container);
    addOrderScreens(registry, container);
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(QStringLiteral("OrdersHubScreen")));
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(QStringLiteral("OrdersScreen")));
    router = makeAppRouter({}, {}, QStringLiteral("/backoffice/orders"));
    view = std::make_unique<RouterView>(*router, registry);
    view->resize(1280, 800);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(waitUntil([&] { return !view->findChildren<OrdersScreen *>().isEmpty(); }, 5s));
}

TEST(OrderChannelTagTest, SourceNamesAndTheTillFlagPickTheLabel)
{
    const struct {
        const char *source;
        bool pos;
        const char *label;
        bool primary;
    } cases[] = {
        {"pos", false, "In-store", true},
        {"pos_offline", false, "Offline POS", true},
        {"  WhatsApp ", false, "WhatsApp", false},
        {"web", true, "Online store", false},
        {"", true, "In-store", true},
        {"", false, "Online", false},
        {"market_stall", false, "Market Stall", false},
        {"kiosk", true, "In-store", true},
    };
    for (const auto &c : cases) {
        const OrderChannelTagLook look = orderChannelTagLook(QString::fromUtf8(c.source), c.pos);
        EXPECT_EQ(look.label, QString::fromUtf8(c.label)) << c.source;
        EXPECT_EQ(look.primary, c.primary) << c.source;
    }
}

TEST(OrdersDatePillTest, LabelsARangeADayAndAnOpenEnd)
{
    const QDateTime first(QDate(2026, 3, 1), QTime(0, 0), Qt::LocalTime);
    const QDateTime third(QDate(2026, 3, 3), QTime(0, 0), Qt::LocalTime);
    EXPECT_EQ(ordersDatePillLabel(std::nullopt, std::nullopt), QStringLiteral("Date"));
    EXPECT_EQ(ordersDatePillLabel(first, third), QStringLiteral("Mar 1 – Mar 3"));
    EXPECT_EQ(ordersDatePillLabel(first, first.addSecs(3600)), QStringLiteral("Mar 1"));
    EXPECT_EQ(ordersDatePillLabel(first, std::nullopt), QStringLiteral("Mar 1 – …"));
}

// The captured bank transfers beside the export: the pending count on the button, the sheet it
// opens, and the count read again when the sheet closes.
TEST_F(OrdersScreenTest, TheBankTransfersButtonCountsPendingTransfersAndOpensTheirSheet)
{
    const QString transfersPath = QStringLiteral("/api/v1/transfer-monitor/transfers");
    Json pending = Json::array();
    for (const char *id : {"t1", "t2", "t3"})
        pending.push_back(
            {{"id", id}, {"status", "pending"}, {"amount", 100}, {"currency", "MVR"}});
    retail.onJson("GET", transfersPath, {{"data", pending}});
    retail.onJson("GET", kOrdersScreenList, {{"data", Json::array()}});
    OrdersScreen *shown = show();
    ASSERT_NE(shown->bankTransfersButton(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return shown->bankTransfersBadge()->isVisible(); }));
    EXPECT_EQ(shown->bankTransfersButton()->toolTip(),
              QStringLiteral("Bank transfers (3 pending)"));
    EXPECT_EQ(shown->bankTransfersBadge()->text(), QStringLiteral("3"));

    const int before = retail.count("GET", transfersPath);
    shown->bankTransfersButton()->click();
    BottomSheet *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (BottomSheet *found : screen->window()->findChildren<BottomSheet *>(
                 QStringLiteral("incomingTransfersSheet"))) {
            if (found->isVisible())
                sheet = found;
        }
        return sheet != nullptr;
    }));
    auto *title = sheet->findChild<QLabel *>(QStringLiteral("incomingTransfersTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Bank transfers"));
    auto *transfers = sheet->findChild<IncomingTransfersView *>();
    ASSERT_NE(transfers, nullptr);
    ASSERT_TRUE(waitUntil([&] { return transfers->rowCount() == 3; }));
    EXPECT_FALSE(saveSnapshot(sheet, QStringLiteral("incoming_transfers_sheet")).isEmpty());

    // Nothing changed, yet closing reads the count again; a failing count hides the badge.
    retail.onJson("GET", transfersPath, {{"message", "down"}}, 503);
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !shown->bankTransfersBadge()->isVisible(); }));
    EXPECT_GT(retail.count("GET", transfersPath), before + 0);
    EXPECT_EQ(shown->bankTransfersButton()->toolTip(), QStringLiteral("Bank transfers"));
}
