// The hub screens as the router opens them: first tabs from the location, the settings
// groups and their sub-tabs, and the top movers tab of the products hub.

#include "data/local/qt_printers.h"
#include "features/backoffice/ui/backoffice_rail.h"
#include "features/backoffice/ui/backoffice_screens.h"
#include "features/backoffice/ui/backoffice_shell_screen.h"
#include "features/backoffice/ui/channels_hub_screen.h"
#include "features/backoffice/ui/hub_tabs.h"
#include "features/backoffice/ui/marketing_hub_screen.h"
#include "features/backoffice/ui/orders_hub_screen.h"
#include "features/backoffice/ui/products_hub_screen.h"
#include "features/backoffice/ui/settings_hub_screen.h"
#include "features/backoffice/ui/top_movers_screen.h"
#include "features/navigation/state/app_router.h"
#include "features/products/ui/products_admin_screen.h"
#include "features/products/ui/products_screens.h"
#include "features/settings/ui/barcode_settings_screen.h"
#include "features/settings/ui/customer_display_settings_screen.h"
#include "features/settings/ui/insurance_settings_screen.h"
#include "features/settings/ui/printer_settings_screen.h"
#include "features/settings/ui/receipt_settings_screen.h"
#include "features/settings/ui/scale_settings_screen.h"
#include "features/settings/ui/scanner_settings_screen.h"
#include "features/settings/ui/settings_screens.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/notification_session_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/route_error_page.h"
#include "ui_common/router/route_placeholder_page.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

QStringList tabTexts(HubTabs *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

class HubScreensTest : public NotificationSessionFixture {
protected:
    HubScreensTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        answerUnread(0);
        retail.onJson("GET", QStringLiteral("/api/v1/analytics/dashboard"),
                      {{"data", {{"top_products", Json::array()}}}});
        // Every tab; what this build leaves out is a test of its own.
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
    }
    ~HubScreensTest() override
    {
        view.reset();
        // Requests still on their way end while the backends and the clock are here.
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents(20);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // With `devicePages`, the settings screens are registered too, as the application does;
    // with `productPages`, the product screens.
    template<typename Screen>
    Screen *show(const QString &location, int width = 1024, bool devicePages = false,
                 bool productPages = false)
    {
        view.reset();
        router = makeAppRouter({}, {}, location);
        ScreenRegistry registry;
        addBackOfficeScreens(registry, container);
        if (devicePages)
            addSettingsScreens(registry, container);
        if (productPages)
            addProductScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(width, 640);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return qobject_cast<Screen *>(view->currentPage());
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
};

// The placeholder standing for the feature page a tab holds.
QString pageScreen(QWidget *page)
{
    auto *placeholder = qobject_cast<RoutePlaceholderPage *>(page);
    return placeholder ? placeholder->screen() : QString();
}

} // namespace

TEST_F(HubScreensTest, SettingsTabQueryOpensTheNamedTab)
{
    const struct {
        const char *location;
        int tab;
    } cases[] = {
        {"/backoffice/settings?tab=pos", 5}, {"/backoffice/settings?tab=invoice", 7},
        {"/backoffice/settings?tab=Pos", 0}, {"/backoffice/settings?tab=nowhere", 0},
        {"/backoffice/settings", 0},
    };
    for (const auto &c : cases) {
        auto *hub = show<SettingsHubScreen>(QString::fromLatin1(c.location));
        ASSERT_NE(hub, nullptr) << c.location;
        EXPECT_EQ(hub->tabs()->currentIndex(), c.tab) << c.location;
    }
    auto *hub = show<SettingsHubScreen>(QStringLiteral("/backoffice/settings?tab=pos"));
    EXPECT_EQ(tabTexts(hub->tabs()),
              QStringList({"Store", "Commerce", "Operations", "Customers", "Staff & Access",
                           "POS Devices", "Receipt", "Invoice"}));
    saveSnapshot(view.get(), QStringLiteral("backoffice_settings_hub_pos"));
}

TEST_F(HubScreensTest, SettingsGroupsHoldTheirSubTabs)
{
    auto *hub = show<SettingsHubScreen>(QStringLiteral("/backoffice/settings"));
    ASSERT_NE(hub, nullptr);
    const struct {
        int tab;
        QStringList subTabs;
    } groups[] = {
        {0, {"General", "SEO", "Redirects", "Social Media"}},
        {1,
         {"Checkout", "Orders", "Payment", "Tax", "Currencies", "Shipping", "Bank Transfers",
          "Insurance"}},
        {2, {"Inventory", "AI Images", "Recovery", "Carts"}},
        {3, {"Fields", "Notifications", "Types", "Logs", "Device"}},
        {4, {"Staff"}},
        {5, {"Printer", "Scanner", "Scale", "Barcode", "Display"}},
    };
    for (const auto &group : groups) {
        HubTabs *sub = hub->groupTabs(group.tab);
        ASSERT_NE(sub, nullptr) << group.tab;
        EXPECT_EQ(tabTexts(sub), group.subTabs) << group.tab;
        EXPECT_EQ(sub->currentIndex(), 0);
    }
    HubTabs *pos = hub->groupTabs(5);
    const QStringList devicePages{"PrinterSettingsScreen", "ScannerSettingsScreen",
                                  "ScaleSettingsScreen", "BarcodeSettingsScreen",
                                  "CustomerDisplaySettingsScreen"};
    for (int i = 0; i < pos->count(); ++i)
        EXPECT_EQ(pageScreen(pos->page(i)), devicePages[i]) << "no settings panel among them";
    EXPECT_EQ(pageScreen(hub->groupTabs(3)->page(4)), QStringLiteral("NotificationSettingsScreen"));
    EXPECT_EQ(pageScreen(hub->groupTabs(0)->page(0)), QStringLiteral("AdminSettingsPanel"));
    EXPECT_EQ(hub->groupTabs(6), nullptr) << "Receipt is a page, not a group";
    EXPECT_EQ(pageScreen(hub->tabs()->page(6)), QStringLiteral("ReceiptSettingsScreen"));
}

TEST_F(HubScreensTest, ProductsHubOpensTopMoversFromTheLocation)
{
    auto *hub = show<ProductsHubScreen>(QStringLiteral("/backoffice/products"));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(tabTexts(hub->tabs()), QStringList({"Products", "Collections", "Top movers"}));
    EXPECT_EQ(hub->tabs()->currentIndex(), 0);
    EXPECT_EQ(hub->topMovers(), nullptr) << "the tab's page is made when first shown";
    EXPECT_EQ(retail.count("GET", QStringLiteral("/api/v1/analytics/dashboard")), 0);

    hub = show<ProductsHubScreen>(
        QStringLiteral("/backoffice/products?view=top-movers&from=2026-03-01&to=2026-03-07"));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->tabs()->currentIndex(), ProductsHubScreen::kTopMoversTab);
    ASSERT_NE(hub->topMovers(), nullptr);
    EXPECT_EQ(hub->topMovers()->range().start(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(hub->topMovers()->range().end(), QDateTime(QDate(2026, 3, 7), QTime(0, 0)));

    // Let the load finish while its connection is still there.
    ASSERT_TRUE(waitUntil(
        [&] { return hub->topMovers()->bodyState() != TopMoversScreen::BodyState::loading; }));
    hub->setArguments(0, hub->topMovers()->range().start(), hub->topMovers()->range().end());
    EXPECT_EQ(hub->tabs()->currentIndex(), 0) << "a new index moves to its tab";
}

TEST_F(HubScreensTest, TheProductsTabHoldsTheProductList)
{
    auto *hub = show<ProductsHubScreen>(QStringLiteral("/backoffice/products"), 1024, false, true);
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(qobject_cast<ProductsAdminScreen *>(hub->tabs()->page(0)), nullptr)
        << "the registered list, not a stand-in";
    waitUntil([&] { return retail.pendingResponses() == 0; });
}

TEST_F(HubScreensTest, MarketingAndSinglePageHubs)
{
    auto *marketing = show<MarketingHubScreen>(QStringLiteral("/backoffice/marketing"));
    ASSERT_NE(marketing, nullptr);
    EXPECT_EQ(tabTexts(marketing->tabs()), QStringList({"Loyalty", "Discounts", "Gift cards"}));
    EXPECT_EQ(marketing->tabs()->currentIndex(), 0);
    EXPECT_EQ(pageScreen(marketing->tabs()->page(2)), QStringLiteral("GiftCardsManagementScreen"));

    auto *orders = show<OrdersHubScreen>(QStringLiteral("/backoffice/orders"));
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(pageScreen(orders->page()), QStringLiteral("OrdersScreen"));
}

// The marketing hub shows only the tabs whose pages are built, in its order, and takes a
// registered page from the registry.
TEST_F(HubScreensTest, MarketingHubHoldsItsBuiltPagesOnly)
{
    container.overrideProvider(builtScreensProvider, [](Ref &) {
        return BuiltScreens(
            {"MarketingHubScreen", "GiftCardsManagementScreen", "LoyaltyManagementScreen"});
    });
    router = makeAppRouter({}, {}, u"/backoffice/marketing"_s);
    ScreenRegistry registry;
    registry.addScreen(u"LoyaltyManagementScreen"_s, [](const RouterPage &, Router &) {
        auto *page = new QWidget;
        page->setObjectName(u"registeredLoyaltyPage"_s);
        return page;
    });
    addBackOfficeScreens(registry, container);
    view = std::make_unique<RouterView>(*router, registry);
    auto *hub = qobject_cast<MarketingHubScreen *>(view->currentPage());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(tabTexts(hub->tabs()), QStringList({"Loyalty", "Gift cards"}));
    EXPECT_EQ(hub->tabs()->currentIndex(), 0);
    EXPECT_EQ(hub->tabs()->page(0)->objectName(), u"registeredLoyaltyPage"_s);
    EXPECT_EQ(pageScreen(hub->tabs()->page(1)), u"GiftCardsManagementScreen"_s)
        << "a built page no area registered is a stand-in";
}

// In this build the product list, the collections and the top movers are built: the products
// hub holds those three tabs, opened from its location (a tab that is not built opens the
// first), a hub with no built tab is not there at all (the channels hub of a build without the
// online store) while this build's channels hub is, and the marketing hub holds its loyalty,
// discount and gift card tabs.
TEST_F(HubScreensTest, ThisBuildShowsOnlyBuiltTabs)
{
    QSet<QString> withoutCollections;
    for (const char *screen : {"ProductsHubScreen", "ProductsAdminScreen", "TopMoversScreen"})
        withoutCollections.insert(QString::fromLatin1(screen));
    auto built = std::make_shared<BuiltScreens>(std::move(withoutCollections));
    container.overrideProvider(builtScreensProvider, [built](Ref &) { return *built; });
    auto *hub = show<ProductsHubScreen>(QStringLiteral("/backoffice/products?view=top-movers"));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(tabTexts(hub->tabs()), QStringList({"Products", "Top movers"}));
    ASSERT_TRUE(waitUntil(
        [&] { return hub->topMovers()->bodyState() != TopMoversScreen::BodyState::loading; }));
    // Without the collections, tab 1 is not built: the first tab opens.
    hub->setArguments(1, std::nullopt, std::nullopt);
    EXPECT_EQ(hub->tabs()->currentIndex(), 0) << "a tab that is not built opens the first";
    EXPECT_NE(qobject_cast<RouteErrorPage *>(show<QWidget>(u"/backoffice/channels"_s)), nullptr);

    *built = BuiltScreens::ofThisBuild();
    container.invalidate(builtScreensProvider);
    hub = show<ProductsHubScreen>(QStringLiteral("/backoffice/products?view=top-movers"));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(tabTexts(hub->tabs()), QStringList({"Products", "Collections", "Top movers"}));
    EXPECT_EQ(hub->tabs()->currentIndex(), 2);
    EXPECT_NE(hub->topMovers(), nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return hub->topMovers()->bodyState() != TopMoversScreen::BodyState::loading; }));
    hub->setArguments(1, std::nullopt, std::nullopt);
    EXPECT_EQ(hub->tabs()->currentIndex(), 1) << "the collections are built";

    EXPECT_NE(show<ChannelsHubScreen>(u"/backoffice/channels"_s), nullptr);

    // Its three pages are built: the marketing hub opens on the first.
    auto *marketing = show<MarketingHubScreen>(u"/backoffice/marketing"_s);
    ASSERT_NE(marketing, nullptr);
    EXPECT_EQ(tabTexts(marketing->tabs()), QStringList({"Loyalty", "Discounts", "Gift cards"}));
    EXPECT_EQ(marketing->tabs()->currentIndex(), 0);
}

// The settings hub shows what a build has: a sub-tab only when its page is built, a tab only
// when something of it is left, and a key whose tab is not shown opens the first shown.
// `screens` and the view of every section the hub offers.
BuiltScreens withEverySettingsSection(QSet<QString> screens)
{
    for (const char *section :
         {"general", "seo", "redirects", "meta", "checkout", "orders", "payment", "tax",
          "currencies", "shipping", "inventory", "aiImages", "abandonedCart", "abandonedCarts",
          "customerFields", "notifications", "notificationTypes", "notificationLogs", "staff"})
        screens.insert(QStringLiteral("AdminSettingsSection.") + QLatin1String(section));
    return BuiltScreens(std::move(screens));
}

TEST_F(HubScreensTest, SettingsHubListsExactlyItsBuiltTabs)
{
    const struct {
        const char *name;
        BuiltScreens built;
        QStringList tabs;
        QList<QStringList> subTabs; // of the shown group tabs, in order
        QList<std::pair<const char *, int>> opens;
    } cases[] = {
        {"this build",
         BuiltScreens::ofThisBuild(),
         {"Store", "Commerce", "Operations", "Customers", "Staff & Access", "POS Devices",
          "Receipt", "Invoice"},
         {{"General", "SEO", "Redirects", "Social Media"},
          {"Checkout", "Orders", "Payment", "Tax", "Currencies", "Shipping", "Bank Transfers",
           "Insurance"},
          {"Inventory", "AI Images", "Recovery", "Carts"},
          {"Fields", "Notifications", "Types", "Logs", "Device"},
          {"Staff"},
          {"Printer", "Scanner", "Scale", "Barcode", "Display"}},
         {{"", 0},
          {"?tab=store", 0},
          {"?tab=commerce", 1},
          {"?tab=operations", 2},
          {"?tab=customers", 3},
          {"?tab=pos", 5},
          {"?tab=receipt", 6},
          {"?tab=invoice", 7}}},
        {"panels, a scale and the receipt",
         withEverySettingsSection({"SettingsHubScreen", "AdminSettingsPanel", "ScaleSettingsScreen",
                                   "ReceiptSettingsScreen"}),
         {"Store", "Commerce", "Operations", "Customers", "Staff & Access", "POS Devices",
          "Receipt"},
         {{"General", "SEO", "Redirects", "Social Media"},
          {"Checkout", "Orders", "Payment", "Tax", "Currencies", "Shipping"},
          {"Inventory", "AI Images", "Recovery", "Carts"},
          {"Fields", "Notifications", "Types", "Logs"},
          {"Staff"},
          {"Scale"}},
         {{"", 0}, {"?tab=pos", 5}, {"?tab=receipt", 6}, {"?tab=invoice", 0}}},
        {"the panel with one section's view",
         BuiltScreens(
             {"SettingsHubScreen", "AdminSettingsPanel", "AdminSettingsSection.notificationLogs"}),
         {"Customers"},
         {{"Logs"}},
         {{"", 0}, {"?tab=customers", 0}}},
        {"a section's view without the panel",
         BuiltScreens({"SettingsHubScreen", "AdminSettingsSection.tax", "InsuranceSettingsScreen"}),
         {"Commerce"},
         {{"Insurance"}},
         {{"", 0}}},
        {"a page entry alone and the invoice",
         BuiltScreens({"SettingsHubScreen", "InsuranceSettingsScreen", "InvoiceSettingsScreen"}),
         {"Commerce", "Invoice"},
         {{"Insurance"}},
         {{"?tab=invoice", 1}, {"?tab=commerce", 0}, {"?tab=pos", 0}}},
    };
    BuiltScreens built = BuiltScreens::everything();
    container.overrideProvider(builtScreensProvider, [&built](Ref &) { return built; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        built = c.built;
        container.invalidate(builtScreensProvider);
        for (const auto &[query, index] : c.opens) {
            auto *hub = show<SettingsHubScreen>(u"/backoffice/settings"_s + QLatin1String(query));
            ASSERT_NE(hub, nullptr) << query;
            EXPECT_EQ(tabTexts(hub->tabs()), c.tabs) << query;
            EXPECT_EQ(hub->tabs()->currentIndex(), index) << query;
        }
        auto *hub = show<SettingsHubScreen>(u"/backoffice/settings"_s);
        ASSERT_NE(hub, nullptr);
        QList<QStringList> groups;
        for (int i = 0; i < hub->tabs()->count(); ++i) {
            if (HubTabs *sub = hub->groupTabs(i))
                groups << tabTexts(sub);
        }
        EXPECT_EQ(groups, c.subTabs);
    }
}

// In this build the back office's "Settings" leads to the hub at "Store"; "Commerce" ends
// with the real insurance screen; the sub-tabs of "POS Devices" are the real device
// screens, the printer without its own way back. "Store", "Commerce", "Operations" and
// "Customers" hold the administration panel's built sections.
TEST_F(HubScreensTest, TheBuiltDeviceScreensAreReachedThroughTheHub)
{
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens::ofThisBuild(); });
    retail.onJson("GET", u"/api/v1/settings/pos"_s, {{"data", {{"insurance_enabled", true}}}});
    retail.onJson("GET", u"/api/v1/insurance/payers"_s,
                  {{"data", {{"payers", Json::array({{{"id", 1}, {"name", "Aasandha"}}})}}}});
    show<QWidget>(u"/"_s, 1280, true);
    auto *shell = view->findChild<BackofficeShellScreen *>();
    ASSERT_NE(shell, nullptr);
    QAbstractButton *settings = nullptr;
    for (QAbstractButton *item : shell->rail()->items()) {
        if (item->text() == u"Settings"_s)
            settings = item;
    }
    ASSERT_NE(settings, nullptr) << "the back office offers its settings";
    QTest::mouseClick(settings, Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(router->location(), u"/backoffice/settings"_s);
    auto *hub = qobject_cast<SettingsHubScreen *>(view->currentPage());
    ASSERT_NE(hub, nullptr);
    shell = view->findChild<BackofficeShellScreen *>();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->visibleDestinations().value(shell->currentIndex()).label, u"Settings"_s);
    ASSERT_EQ(tabTexts(hub->tabs()),
              QStringList({"Store", "Commerce", "Operations", "Customers", "Staff & Access",
                           "POS Devices", "Receipt", "Invoice"}));
    EXPECT_EQ(hub->tabs()->currentIndex(), 0);
    ASSERT_NE(hub->groupTabs(0), nullptr);
    EXPECT_EQ(tabTexts(hub->groupTabs(0)),
              QStringList({"General", "SEO", "Redirects", "Social Media"}));
    hub->tabs()->setCurrentIndex(1);
    HubTabs *commerce = hub->groupTabs(1);
    ASSERT_NE(commerce, nullptr);
    ASSERT_EQ(tabTexts(commerce), QStringList({"Checkout", "Orders", "Payment", "Tax", "Currencies",
                                               "Shipping", "Bank Transfers", "Insurance"}));
    EXPECT_EQ(pageScreen(commerce->page(6)), u"TransferMonitorScreen"_s);
    commerce->setCurrentIndex(7);
    auto *insurance = qobject_cast<InsuranceSettingsScreen *>(commerce->page(7));
    ASSERT_NE(insurance, nullptr) << pageScreen(commerce->page(7)).toStdString();
    EXPECT_TRUE(insurance->isVisible());
    ASSERT_TRUE(waitUntil([&] {
        return insurance->page() == InsuranceSettingsScreen::Page::settings &&
               insurance->payerRows().size() == 1;
    }));
    EXPECT_TRUE(insurance->moduleSwitch()->isChecked());
    saveSnapshot(view.get(), u"insurance_settings_in_the_hub"_s);
    hub->tabs()->setCurrentIndex(5);
    HubTabs *devices = hub->groupTabs(5);
    ASSERT_NE(devices, nullptr);
    ASSERT_EQ(devices->count(), 5);
    auto *printer = qobject_cast<PrinterSettingsScreen *>(devices->page(0));
    ASSERT_NE(printer, nullptr) << pageScreen(devices->page(0)).toStdString();
    EXPECT_EQ(printer->findChild<QToolButton *>(u"printerBack"_s), nullptr) << "embedded";
    ASSERT_TRUE(waitUntil([&] { return !printer->isLoading(); }));
    EXPECT_TRUE(printer->isVisible());
    devices->setCurrentIndex(1);
    auto *scanner = qobject_cast<ScannerSettingsScreen *>(devices->page(1));
    ASSERT_NE(scanner, nullptr) << pageScreen(devices->page(1)).toStdString();
    EXPECT_TRUE(scanner->isVisible());
    devices->setCurrentIndex(2);
    auto *scale = qobject_cast<ScaleSettingsScreen *>(devices->page(2));
    ASSERT_NE(scale, nullptr) << pageScreen(devices->page(2)).toStdString();
    EXPECT_TRUE(scale->isVisible());
    devices->setCurrentIndex(3);
    auto *barcode = qobject_cast<BarcodeSettingsScreen *>(devices->page(3));
    ASSERT_NE(barcode, nullptr) << pageScreen(devices->page(3)).toStdString();
    EXPECT_TRUE(barcode->isVisible());
    devices->setCurrentIndex(4);
    auto *display = qobject_cast<CustomerDisplaySettingsScreen *>(devices->page(4));
    ASSERT_NE(display, nullptr) << pageScreen(devices->page(4)).toStdString();
    EXPECT_TRUE(display->isVisible());
    devices->setCurrentIndex(1);
    saveSnapshot(view.get(), u"backoffice_settings_hub_this_build"_s);
    hub->tabs()->setCurrentIndex(6);
    auto *receipt = qobject_cast<ReceiptSettingsScreen *>(hub->tabs()->page(6));
    ASSERT_NE(receipt, nullptr) << pageScreen(hub->tabs()->page(6)).toStdString();
    EXPECT_EQ(receipt->backButton(), nullptr) << "embedded";
    EXPECT_TRUE(receipt->isVisible());
}
