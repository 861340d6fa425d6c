// The restaurant home over stand-in pages: the frame's destinations and current page by role,
// service profile and what this build has, the names it shows, the plain home when no
// destination's page is built, and the device notices above every page.

#include "ui_common/shell/account_menu_fixture.h"

#include "features/customer_display/state/customer_display_provider.h"
#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/offline/state/restaurant_offline_views_model.h"
#include "features/restaurant/shell/ui/restaurant_home_page.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "features/restaurant/shell/ui/restaurant_navigation_shell.h"
#include "features/restaurant/shell/ui/restaurant_notice_strip.h"
#include "features/restaurant/shell/ui/restaurant_pos_screen.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/fitted_text.h"
#include "ui_common/router/screen_registry.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// Every page a destination or the hub can show, as a label naming its screen.
const QStringList kRestaurantStandInScreens{"RestaurantDashboardScreen",
                                            "ActiveOrdersScreen",
                                            "CounterServiceScreen",
                                            "ReservationsScreen",
                                            "KdsScreen",
                                            "CashDrawerScreen",
                                            "PaymentsScreen",
                                            "CustomersScreen",
                                            "GuestRequestsScreen",
                                            "Menu86BoardScreen",
                                            "RestaurantReportsDashboard",
                                            "TimeClockScreen",
                                            "FloorPlanScreen",
                                            "RestaurantSettingsScreen",
                                            "MenuManagementScreen"};

AuthState restaurantPosSession(std::optional<StaffModel> staff,
                               std::optional<StoreModel> store = StoreModel({.id = "21",
                                                                             .name = "Reef Grill"}))
{
    AuthState::Fields f;
    f.status = AuthStatus::staffLoggedIn;
    f.selectedStore = std::move(store);
    f.selectedStoreBackend = StoreBackend::restaurant;
    f.staff = std::move(staff);
    return AuthState(std::move(f));
}

class RestaurantPosScreenTest : public AccountMenuFixture {
protected:
    void SetUp() override
    {
        AccountMenuFixture::SetUp();
        // The offline views hold still: the frame is under test, not the connection.
        container.overrideProvider(restaurantOfflineViewsProvider,
                                   [](Ref &) { return RestaurantOfflineViews{}; });
        container.overrideProvider(restaurantServiceProfileProvider, [this](Ref &) {
            profile = std::make_shared<RestaurantServiceProfileNotifier>(
                std::nullopt, RestaurantServiceProfileNotifier::Fetch{}, nullptr);
            return profile;
        });
    }
    // Registered after the area's own screens, so they stand in for the built ones too.
    void addStandIns()
    {
        for (const QString &screen : kRestaurantStandInScreens) {
            registry.addScreen(screen, [screen](const RouterPage &page, Router &) -> QWidget * {
                QString text = QStringLiteral("Stand-in ") + screen;
                if (page.arguments.contains(QStringLiteral("view")))
                    text += u' ' + page.arguments.value(QStringLiteral("view")).toString();
                auto *label = new QLabel(text);
                label->setObjectName(screen);
                label->setAlignment(Qt::AlignCenter);
                return label;
            });
        }
    }
    void TearDown() override
    {
        home.reset();
        settle();
        AccountMenuFixture::TearDown();
    }

    RestaurantPosScreen *show(BuiltScreens built, int width = 1100)
    {
        container.overrideProvider(builtScreensProvider, [built](Ref &) { return built; });
        addRestaurantScreens(registry, container);
        addStandIns();
        home =
            std::make_unique<RestaurantPosScreen>(container, *router, registry.registeredPages());
        home->resize(width, 700);
        home->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(home.get()));
        drainEvents();
        return home.get();
    }
    QStringList shownKeys() const
    {
        QStringList keys;
        for (const RestaurantNavDestination &d : home->shell()->inputs().destinations)
            keys << d.key;
        return keys;
    }
    QString bodyScreen() const
    {
        QWidget *body = home->shell() ? home->shell()->body() : nullptr;
        return body ? body->objectName() : QString();
    }

    ScreenRegistry registry;
    std::shared_ptr<RestaurantServiceProfileNotifier> profile;
    std::unique_ptr<RestaurantPosScreen> home;
};

} // namespace

TEST_F(RestaurantPosScreenTest, AnOwnerStartsOnTheDashboardAndPicksTheManagementHub)
{
    auth->set(restaurantPosSession(staffNamed("Mariyam Shareef", "owner")));
    show(BuiltScreens::everything());
    ASSERT_NE(home->shell(), nullptr);
    EXPECT_EQ(home->plainHome(), nullptr);
    EXPECT_EQ(shownKeys(), QStringList({"floor", "dashboard", "orders", "reservations", "kds",
                                        "cash", "payments", "customers", "availability", "reports",
                                        "guest_requests", "time_clock", "management"}));
    EXPECT_EQ(home->shell()->inputs().selectedKey, QStringLiteral("dashboard"));
    EXPECT_EQ(bodyScreen(), QStringLiteral("RestaurantDashboardScreen"));
    EXPECT_EQ(home->shell()->inputs().subtitle, QStringLiteral("Reef Grill"));
    EXPECT_EQ(home->shell()->inputs().personName, QStringLiteral("Mariyam Shareef"));
    EXPECT_EQ(home->shell()->accountMenu()->objectName(), QStringLiteral("accountMenuButton"));
    saveSnapshot(home.get(), QStringLiteral("restaurant_shell_home_owner"));

    auto *item = home->shell()->rail()->findChild<QAbstractButton *>(
        QStringLiteral("restaurant-nav-management"));
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(item, Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(home->currentKey(), QStringLiteral("management"));
    auto *hub = qobject_cast<RestaurantManagementScreen *>(home->shell()->body());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->groups().size(), 6);
    EXPECT_EQ(hub->currentPageId(), QStringLiteral("menu"));
    EXPECT_NE(hub->currentPage()->findChild<QLabel *>(QStringLiteral("MenuManagementScreen")),
              nullptr)
        << "the hub's pages come from the registry by screen name";
    saveSnapshot(home.get(), QStringLiteral("restaurant_shell_home_management"));

    // A session change keeps the page, and the choice, as they were.
    QPointer<QWidget> kept = home->shell()->body();
    auth->set(restaurantPosSession(staffNamed("Mariyam Shareef", "owner"),
                                   StoreModel({.id = "21", .name = "Reef Grill & Bar"})));
    drainEvents();
    EXPECT_EQ(home->shell()->inputs().subtitle, QStringLiteral("Reef Grill & Bar"));
    EXPECT_EQ(home->shell()->body(), kept.data());

    // Time clock in the staff view.
    home->select(QStringLiteral("time_clock"));
    drainEvents();
    auto *clock = qobject_cast<QLabel *>(home->shell()->body());
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->text(), QStringLiteral("Stand-in TimeClockScreen staff"));
}

TEST_F(RestaurantPosScreenTest, AServerOpensOnTheProfilesHomeAndItFollowsTheProfile)
{
    auth->set(restaurantPosSession(staffNamed("Ahmed Rizwan", "server")));
    show(BuiltScreens::everything());
    ASSERT_NE(home->shell(), nullptr);
    EXPECT_FALSE(shownKeys().contains(QStringLiteral("management")));
    EXPECT_FALSE(shownKeys().contains(QStringLiteral("dashboard")));
    EXPECT_EQ(home->currentKey(), QStringLiteral("floor"));
    EXPECT_EQ(bodyScreen(), QStringLiteral("FloorPlanScreen"));

    // Counter service without a floor plan: the counter is home; the choice made before stays.
    profile->apply(Json::parse(
        R"({"features": {"table_service": false, "counter_service": true, "floor_plan": false}})"));
    drainEvents();
    EXPECT_EQ(shownKeys().first(), QStringLiteral("counter"));
    EXPECT_EQ(home->currentKey(), QStringLiteral("counter"));
    EXPECT_EQ(bodyScreen(), QStringLiteral("CounterServiceScreen"));
    home->select(QStringLiteral("kds"));
    profile->apply(Json::parse(R"({"features": {"reservations": false}})"));
    drainEvents();
    EXPECT_EQ(home->currentKey(), QStringLiteral("kds"));
}

TEST_F(RestaurantPosScreenTest, ThisBuildOffersOwnersTheSettingsHubAndOthersThePlainHome)
{
    // What this build has: the home and the restaurant settings page.
    const BuiltScreens thisBuild(
        {QStringLiteral("RestaurantPosScreen"), QStringLiteral("RestaurantSettingsScreen")});
    auth->set(restaurantPosSession(staffNamed("Mariyam Shareef", "owner")));
    show(thisBuild, 640);
    ASSERT_NE(home->shell(), nullptr);
    EXPECT_EQ(shownKeys(), QStringList({"management"}));
    EXPECT_EQ(home->currentKey(), QStringLiteral("management")) << "not the unbuilt dashboard";
    ASSERT_NE(home->shell()->titleLabel(), nullptr);
    EXPECT_EQ(home->shell()->titleLabel()->text(), QStringLiteral("Management"));
    EXPECT_EQ(home->shell()->timeClockButton(), nullptr) << "no time clock that is not built";
    auto *hub = qobject_cast<RestaurantManagementScreen *>(home->shell()->body());
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->groups().size(), 1);
    EXPECT_EQ(hub->currentPageId(), QStringLiteral("settings"));
    saveSnapshot(home.get(), QStringLiteral("restaurant_shell_home_this_build_owner"));

    // A server has no page of this build: the plain home, with its account menu.
    auth->set(restaurantPosSession(staffNamed("Ahmed Rizwan", "server")));
    drainEvents();
    EXPECT_EQ(home->shell(), nullptr);
    ASSERT_NE(home->plainHome(), nullptr);
    EXPECT_TRUE(home->plainHome()->isVisible());
    EXPECT_EQ(home->plainHome()->staffLabel()->text(), QStringLiteral("Ahmed Rizwan"));
    EXPECT_NE(home->findChild<QAbstractButton *>(QStringLiteral("accountMenuButton")), nullptr);
    saveSnapshot(home.get(), QStringLiteral("restaurant_shell_home_this_build_server"));

    // And back: the owner's frame returns.
    auth->set(restaurantPosSession(staffNamed("Mariyam Shareef", "owner")));
    drainEvents();
    ASSERT_NE(home->shell(), nullptr);
    EXPECT_EQ(home->plainHome(), nullptr);
}

TEST_F(RestaurantPosScreenTest, WithoutABuiltPageEvenAnOwnerSeesThePlainHome)
{
    auth->set(restaurantPosSession(staffNamed("Mariyam Shareef", "owner")));
    show(BuiltScreens({QStringLiteral("RestaurantPosScreen")}));
    EXPECT_EQ(home->shell(), nullptr);
    ASSERT_NE(home->plainHome(), nullptr);
    EXPECT_EQ(home->plainHome()->storeLabel()->text(), QStringLiteral("Reef Grill"));
}

TEST_F(RestaurantPosScreenTest, NamesTheStoreAndThePersonWithTheirFallbacks)
{
    struct Case {
        const char *name;
        AuthState session;
        QString subtitle;
        QString person;
    };
    AuthState::Fields platform = restaurantPosSession(std::nullopt).fields();
    platform.platformUser = PlatformUser({.name = "Aishath Platform"});
    platform.user = UserModel({.name = "Ali User"});
    AuthState::Fields user = restaurantPosSession(std::nullopt, std::nullopt).fields();
    user.user = UserModel({.name = "Ali User"});
    const Case cases[] = {
        {"staff first", restaurantPosSession(staffNamed("Ahmed Rizwan", "server")), "Reef Grill",
         "Ahmed Rizwan"},
        {"then the platform user", AuthState(platform), "Reef Grill", "Aishath Platform"},
        {"then the user, no store", AuthState(user), "No Store", "Ali User"},
        {"nobody", restaurantPosSession(std::nullopt), "Reef Grill", "Unknown"},
    };
    show(BuiltScreens::everything());
    for (const Case &c : cases) {
        auth->set(c.session);
        drainEvents();
        ASSERT_NE(home->shell(), nullptr) << c.name;
        EXPECT_EQ(home->shell()->inputs().subtitle, c.subtitle) << c.name;
        EXPECT_EQ(home->shell()->inputs().personName, c.person) << c.name;
    }
}

TEST_F(RestaurantPosScreenTest, DeviceNoticesShowAboveEveryPageUntilDismissed)
{
    auth->set(restaurantPosSession(staffNamed("Ahmed Rizwan", "server")));
    show(BuiltScreens::everything());
    auto *strip = home->findChild<RestaurantNoticeStrip *>();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisibleTo(home.get())) << "nothing to say";

    const QString drawer = u"Cash operation is recorded. Drawer needs attention: Bad state: "
                           u"Configure the receipt printer first."_s;
    const QString display = u"Customer display is not open."_s;
    container.notifier(restaurantHardwareNoticeProvider)->show(drawer);
    container.notifier(restaurantCustomerDisplayErrorProvider)->set(display);
    drainEvents();
    ASSERT_TRUE(strip->isVisibleTo(home.get()));
    EXPECT_EQ(strip->textLabel()->text(), drawer + u"\n"_s + display);
    EXPECT_EQ(strip->detailsButton()->toolTip(), u"Hardware issue details"_s);
    EXPECT_EQ(strip->dismissButton()->toolTip(), u"Dismiss hardware notice"_s);
    saveSnapshot(home.get(), u"restaurant_home_notices"_s);

    // Another page keeps the strip.
    home->select(u"orders"_s);
    drainEvents();
    EXPECT_TRUE(strip->isVisibleTo(home.get()));

    QTest::mouseClick(strip->detailsButton(), Qt::LeftButton);
    RestaurantNoticeDetailsDialog *details = waitForTopLevel<RestaurantNoticeDetailsDialog>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->windowTitle(), u"Hardware needs attention"_s);
    EXPECT_EQ(details->textView()->toPlainText(), drawer + u"\n\n"_s + display);
    EXPECT_TRUE(details->textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTest::mouseClick(details->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return !shownTopLevel<RestaurantNoticeDetailsDialog>(); }));

    QTest::mouseClick(strip->dismissButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(strip->isVisibleTo(home.get()));
    EXPECT_FALSE(container.read(restaurantHardwareNoticeProvider));
    EXPECT_FALSE(container.read(restaurantCustomerDisplayErrorProvider));
}
