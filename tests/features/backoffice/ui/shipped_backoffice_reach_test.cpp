// The back office of the shipped program: the built set it starts with (the provider's own
// answer, the modules' names, nothing overridden) and the screens its modules register, as the
// root view puts them in. A screen is built when a module registers it, a hub when one of its
// tabs' pages is. Every rail destination and hub tab whose screen is built is offered and
// leads to that screen; none whose screen is not built is offered.

#include "data/local/qt_printers.h"
#include "features/backoffice/ui/backoffice_destination.h"
#include "features/backoffice/ui/backoffice_rail.h"
#include "features/backoffice/ui/backoffice_shell_screen.h"
#include "features/backoffice/ui/channels_hub_screen.h"
#include "features/backoffice/ui/customers_hub_screen.h"
#include "features/backoffice/ui/hub_tabs.h"
#include "features/backoffice/ui/marketing_hub_screen.h"
#include "features/backoffice/ui/orders_hub_screen.h"
#include "features/backoffice/ui/products_hub_screen.h"
#include "features/backoffice/ui/reports_hub_screen.h"
#include "features/backoffice/ui/settings_hub_screen.h"
#include "features/navigation/state/app_router.h"
#include "features/storefront/ui/online_store_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/notification_session_fixture.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/route_error_page.h"
#include "ui_common/router/route_placeholder_page.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kShippedSettingsPanel = u"AdminSettingsPanel"_s;

// A tab's page by the tab's labels ("Commerce/Insurance"; none for a single-page hub).
struct ShippedHubTab {
    QString path;
    QWidget *page = nullptr;
};

// Every tab's page of a hub, made now; a group tab stands as its sub-tabs.
QList<ShippedHubTab> shippedEveryTab(QWidget *hub)
{
    QList<ShippedHubTab> out;
    if (auto *single = qobject_cast<SinglePageHub *>(hub)) {
        out.append({QString(), single->page()});
        return out;
    }
    std::function<void(HubTabs *, const QString &)> walk = [&](HubTabs *tabs,
                                                               const QString &prefix) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->page(i);
            const QString path = prefix + tabs->tabText(i);
            if (auto *group = qobject_cast<HubTabs *>(page))
                walk(group, path + u'/');
            else
                out.append({path, page});
        }
    };
    if (auto *tabs = hub->findChild<HubTabs *>(QString(), Qt::FindDirectChildrenOnly))
        walk(tabs, QString());
    return out;
}

// The innermost screen a location resolves to, inside its shells.
QString shippedScreenAt(const Router &router, const QString &location)
{
    std::vector<RouterPage> pages = router.resolve(location);
    while (!pages.empty() && pages.back().isShell()) {
        std::vector<RouterPage> inner = std::move(pages.back().pages);
        pages = std::move(inner);
    }
    return pages.empty() || pages.back().state.error ? QString() : pages.back().screen;
}

class ShippedBackofficeReachTest : public NotificationSessionFixture {
protected:
    ShippedBackofficeReachTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        answerUnread(0);
        // An administrator: every destination is the session's to see.
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                             .staff = StaffModel({.id = "s1", .name = "aisha", .role = "admin"}),
                             .selectedStoreBackend = StoreBackend::retail}));
        router = makeAppRouter({}, {}, u"/"_s);
        // As the root view does.
        ScreenModule::addAllScreens(registry, container);
        hubs = {
            {u"OrdersHubScreen"_s,
             [](const EmbeddedPageFactory &pages) { return new OrdersHubScreen(pages); }},
            {u"CustomersHubScreen"_s,
             [](const EmbeddedPageFactory &pages) { return new CustomersHubScreen(pages); }},
            {u"ReportsHubScreen"_s,
             [](const EmbeddedPageFactory &pages) { return new ReportsHubScreen(pages); }},
            {u"ChannelsHubScreen"_s,
             [](const EmbeddedPageFactory &pages) { return new ChannelsHubScreen(pages); }},
            {u"MarketingHubScreen"_s,
             [](const EmbeddedPageFactory &pages) {
                 return new MarketingHubScreen(pages, BuiltScreens::everything());
             }},
            {u"ProductsHubScreen"_s,
             [this](const EmbeddedPageFactory &pages) {
                 return new ProductsHubScreen(container, *router, pages, BuiltScreens::everything(),
                                              0);
             }},
            {u"SettingsHubScreen"_s,
             [](const EmbeddedPageFactory &pages) {
                 return new SettingsHubScreen(pages, BuiltScreens::everything(), std::nullopt);
             }},
        };
    }
    ~ShippedBackofficeReachTest() override
    {
        view.reset();
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents(20);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // The set the program reads: the provider's own answer.
    BuiltScreens shipped() { return container.read(builtScreensProvider); }

    QWidget *show(const QString &location)
    {
        view.reset();
        router = makeAppRouter({}, {}, location);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(1280, 720);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view->currentPage();
    }

    // Every tab a hub can hold and the page each asks for: the screen and the settings
    // section, none for a page the hub makes itself.
    struct AskedTab {
        QString path;
        QString screen;
        QString section;
    };
    QList<AskedTab> everyTabOf(const QString &hub)
    {
        const EmbeddedPageFactory asking = [](const QString &screen,
                                              const QVariantMap &arguments) -> QWidget * {
            auto *marker = new QWidget;
            marker->setProperty("askedScreen", screen);
            marker->setProperty("askedSection", arguments.value(u"section"_s));
            return marker;
        };
        std::unique_ptr<QWidget> made(hubs.value(hub)(asking));
        QList<AskedTab> out;
        for (const ShippedHubTab &tab : shippedEveryTab(made.get())) {
            out.append({tab.path, tab.page->property("askedScreen").toString(),
                        tab.page->property("askedSection").toString()});
        }
        return out;
    }

    // A page is built when a module registers it; a settings section when the panel is
    // registered and its view is named (the panel holds no other trace of it); a page the hub
    // makes itself is the hub's own.
    bool tabBuilt(const AskedTab &tab)
    {
        if (tab.screen.isEmpty())
            return true;
        if (tab.screen == kShippedSettingsPanel) {
            return registry.contains(kShippedSettingsPanel) &&
                   shipped().contains(u"AdminSettingsSection."_s + tab.section);
        }
        return registry.contains(tab.screen);
    }

    bool screenBuilt(const QString &screen)
    {
        if (!hubs.contains(screen))
            return registry.contains(screen);
        const QList<AskedTab> tabs = everyTabOf(screen);
        return std::any_of(tabs.begin(), tabs.end(), [this](const AskedTab &tab) {
            return !tab.screen.isEmpty() && tabBuilt(tab);
        });
    }

    ScreenRegistry registry;
    QHash<QString, std::function<QWidget *(const EmbeddedPageFactory &)>> hubs;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

// The rail offers exactly the destinations whose screen is built, the online store among them,
// and each one it offers opens that screen, not a stand-in or "Page not found".
TEST_F(ShippedBackofficeReachTest, TheRailOffersEveryDestinationWhoseScreenIsBuiltAndNoOther)
{
    QStringList built;
    for (const BackofficeDestination &destination : backofficeDestinations()) {
        const QString screen = shippedScreenAt(*router, destination.path);
        if (screenBuilt(screen))
            built << destination.label;
    }
    EXPECT_TRUE(built.contains(u"Online Store"_s)) << "the online store's screen is built";

    show(u"/backoffice/orders"_s);
    auto *shell = view->findChild<BackofficeShellScreen *>();
    ASSERT_NE(shell, nullptr);
    QStringList offered;
    for (const BackofficeDestination &destination : shell->visibleDestinations())
        offered << destination.label;
    EXPECT_EQ(offered.join(u", "_s).toStdString(), built.join(u", "_s).toStdString());

    for (const BackofficeDestination &destination : shell->visibleDestinations()) {
        SCOPED_TRACE(destination.label.toStdString());
        QAbstractButton *item = nullptr;
        for (QAbstractButton *button : shell->rail()->items()) {
            if (button->text() == destination.label)
                item = button;
        }
        ASSERT_NE(item, nullptr);
        if (router->location() != destination.path) {
            QTest::mouseClick(item, Qt::LeftButton);
            drainEvents();
        }
        EXPECT_EQ(router->location(), destination.path);
        QWidget *page = view->currentPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(qobject_cast<RouteErrorPage *>(page), nullptr);
        EXPECT_EQ(qobject_cast<RoutePlaceholderPage *>(page), nullptr);
        if (auto *single = qobject_cast<SinglePageHub *>(page))
            EXPECT_EQ(qobject_cast<RoutePlaceholderPage *>(single->page()), nullptr);
        shell = view->findChild<BackofficeShellScreen *>();
        ASSERT_NE(shell, nullptr);
    }
}

// Each hub of the rail, settings included, shows exactly the tabs whose page is built, and
// each tab opens its screen; a hub with no built tab is not found at its location.
TEST_F(ShippedBackofficeReachTest, EveryHubShowsEachTabWhosePageIsBuiltAndNoOther)
{
    retail.onJson("GET", u"/api/v1/analytics/dashboard"_s,
                  {{"data", {{"top_products", Json::array()}}}});
    int hubsSeen = 0;
    for (const BackofficeDestination &destination : backofficeDestinations()) {
        const QString hub = shippedScreenAt(*router, destination.path);
        if (!hubs.contains(hub))
            continue;
        ++hubsSeen;
        SCOPED_TRACE(hub.toStdString());
        QStringList built;
        for (const AskedTab &tab : everyTabOf(hub)) {
            if (tabBuilt(tab))
                built << tab.path;
        }
        QWidget *page = show(destination.path);
        ASSERT_NE(page, nullptr);
        const bool anyPageBuilt = screenBuilt(hub);
        EXPECT_EQ(qobject_cast<RouteErrorPage *>(page) == nullptr, anyPageBuilt);
        if (!anyPageBuilt)
            continue;
        QStringList shown;
        for (const ShippedHubTab &tab : shippedEveryTab(page)) {
            shown << tab.path;
            auto *standIn = qobject_cast<RoutePlaceholderPage *>(tab.page);
            EXPECT_EQ(standIn, nullptr)
                << tab.path.toStdString() << " is a stand-in for "
                << (standIn ? standIn->screen().toStdString() : std::string());
        }
        EXPECT_EQ(shown.join(u", "_s).toStdString(), built.join(u", "_s).toStdString());
    }
    EXPECT_EQ(hubsSeen, hubs.size()) << "every hub is a destination of the rail";

    // The online store's own page, inside its hub.
    auto *channels = qobject_cast<ChannelsHubScreen *>(show(u"/backoffice/channels"_s));
    ASSERT_NE(channels, nullptr);
    EXPECT_NE(qobject_cast<OnlineStoreScreen *>(channels->page()), nullptr);
}
