// The restaurant home's destinations over service profiles and roles, the current key, the
// page of each key and the management hub's pages, without widgets.

#include "features/restaurant/common/state/restaurant_destinations.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/shell/state/restaurant_management_pages.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

QStringList restaurantDestinationKeys(const QList<RestaurantDestination> &destinations)
{
    QStringList keys;
    for (const RestaurantDestination &d : destinations)
        keys << d.key;
    return keys;
}

RestaurantServiceProfile restaurantProfileOf(const char *settings)
{
    return RestaurantServiceProfile::fromSettings(Json::parse(settings));
}

const QStringList kRestaurantEveryoneTail{"orders",   "kds",       "cash",
                                          "payments", "customers", "availability"};

QStringList restaurantKeysJoined(std::initializer_list<QStringList> parts)
{
    QStringList out;
    for (const QStringList &part : parts)
        out << part;
    return out;
}

} // namespace

TEST(RestaurantDestinations, FollowTheServiceProfileAndTheRole)
{
    struct Case {
        const char *name;
        const char *settings;
        bool ownerOrAdmin;
        QStringList keys;
    };
    const QStringList serverEnd{"guest_requests", "time_clock"};
    const QStringList ownerEnd{"reports", "guest_requests", "time_clock", "management"};
    const Case cases[] = {
        // Table service with a floor plan (the built-in defaults): the floor leads, no counter
        // as dine-in walks in through the floor.
        {"table service, server", "{}", false,
         restaurantKeysJoined({{"floor"}, kRestaurantEveryoneTail, serverEnd})},
        {"table service, owner", "{}", true,
         restaurantKeysJoined({{"floor", "dashboard"}, kRestaurantEveryoneTail, ownerEnd})},
        // Counter service: the counter first, and the floor after it while a floor plan is on.
        {"counter service", R"({"features": {"table_service": false, "counter_service": true}})",
         false, restaurantKeysJoined({{"counter", "floor"}, kRestaurantEveryoneTail, serverEnd})},
        {"counter service without a floor plan",
         R"({"features": {"table_service": false, "counter_service": true, "floor_plan": false}})",
         false, restaurantKeysJoined({{"counter"}, kRestaurantEveryoneTail, serverEnd})},
        // Table service without a floor plan: the counter stands in the floor's place.
        {"table service, no floor plan",
         R"({"features": {"table_service": 0, "floor_plan": 0, "counter_service": 0}})", true,
         restaurantKeysJoined({{"counter", "dashboard"}, kRestaurantEveryoneTail, ownerEnd})},
        // Off-premise: walk-in takeout at the counter, no floor plan.
        {"off premise",
         R"({"features": {"table_service": false, "floor_plan": false, "delivery": 1}})", false,
         restaurantKeysJoined({{"counter"}, kRestaurantEveryoneTail, serverEnd})},
        // No order type allowed: no walk-in, so no counter in any place.
        {"no order types", R"({"order_types": [], "features": {"floor_plan": false,
           "table_service": false, "counter_service": true}})",
         false, restaurantKeysJoined({kRestaurantEveryoneTail, serverEnd})},
        // Reservations only when the feature is on; an absent key counts as on.
        {"reservations off", R"({"features": {"reservations": false}})", false,
         restaurantKeysJoined({{"floor"}, kRestaurantEveryoneTail, serverEnd})},
    };
    for (const Case &c : cases) {
        const RestaurantServiceProfile profile = restaurantProfileOf(c.settings);
        QStringList expected = c.keys;
        // The default and most cases leave "reservations" absent, which counts as on.
        if (profile.feature(QStringLiteral("reservations")))
            expected.insert(expected.indexOf(QStringLiteral("orders")) + 1,
                            QStringLiteral("reservations"));
        EXPECT_EQ(restaurantDestinationKeys(restaurantDestinations(profile, c.ownerOrAdmin, 0)),
                  expected)
            << c.name;
    }
}

TEST(RestaurantDestinations, CarryTheirLabelsAndTheGuestRequestBadge)
{
    const QList<RestaurantDestination> all =
        restaurantDestinations(RestaurantDestinationFacts{.hasWalkInOrderTypes = true,
                                                          .tableService = false,
                                                          .usesFloorPlan = true,
                                                          .reservations = true,
                                                          .ownerOrAdmin = true,
                                                          .guestRequestCount = 4});
    QStringList labels;
    for (const RestaurantDestination &d : all) {
        labels << d.label;
        EXPECT_EQ(d.badge, d.key == QStringLiteral("guest_requests") ? 4 : 0)
            << d.key.toStdString();
    }
    EXPECT_EQ(labels,
              QStringList({"Counter", "Floor", "Dashboard", "Orders", "Reservations", "Kitchen",
                           "Cash Drawer", "Transactions", "Customers", "86 Board", "Reports",
                           "Guest Requests", "Time Clock", "Management"}));
}

TEST(RestaurantDestinations, TheSelectedKeyRule)
{
    const QList<RestaurantDestination> server =
        restaurantDestinations(restaurantProfileOf("{}"), false, 0);
    const QList<RestaurantDestination> owner =
        restaurantDestinations(restaurantProfileOf("{}"), true, 0);
    struct Case {
        const char *name;
        const QList<RestaurantDestination> &list;
        std::optional<QString> lastChosen;
        bool ownerOrAdmin;
        QString home;
        QString expected;
    };
    const Case cases[] = {
        {"last chosen wins", owner, QStringLiteral("kds"), true, "floor", "kds"},
        {"an owner starts on the dashboard", owner, std::nullopt, true, "floor", "dashboard"},
        {"a vanished choice falls back", owner, QStringLiteral("gone"), true, "floor", "dashboard"},
        {"a server starts at home", server, std::nullopt, false, "orders", "orders"},
        {"a home no destination has: the first", server, QStringLiteral("dashboard"), false,
         "counter", "floor"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(restaurantSelectedKey(c.list, c.lastChosen, c.ownerOrAdmin, c.home), c.expected)
            << c.name;
    }
    EXPECT_EQ(restaurantSelectedKey({}, std::nullopt, false, QStringLiteral("floor")), QString());

    // Of the shown destinations only: the owner's dashboard is not built, management is.
    const QList<RestaurantDestination> shown = shownRestaurantDestinations(
        owner, [](const QString &key) { return key == QStringLiteral("management"); });
    EXPECT_EQ(restaurantDestinationKeys(shown), QStringList({"management"}));
    EXPECT_EQ(restaurantShownKey(shown, QStringLiteral("dashboard")), QStringLiteral("management"));
    EXPECT_EQ(restaurantShownKey(shown, QStringLiteral("management")),
              QStringLiteral("management"));
    EXPECT_EQ(restaurantShownKey({}, QStringLiteral("dashboard")), QString());
    EXPECT_TRUE(shownRestaurantDestinations(
                    server, [](const QString &key) { return key == QStringLiteral("management"); })
                    .isEmpty())
        << "a server has no management";
}

TEST(RestaurantDestinations, EachKeyShowsItsPage)
{
    EXPECT_EQ(restaurantDestinationPage(QStringLiteral("management")).screen,
              QStringLiteral("RestaurantManagementScreen"));
    EXPECT_EQ(restaurantDestinationPage(QStringLiteral("availability")).screen,
              QStringLiteral("Menu86BoardScreen"));
    EXPECT_EQ(restaurantDestinationPage(QStringLiteral("reports")).screen,
              QStringLiteral("RestaurantReportsDashboard"));
    EXPECT_EQ(restaurantDestinationPage(QStringLiteral("floor")).screen,
              QStringLiteral("FloorPlanScreen"));
    EXPECT_EQ(restaurantDestinationPage(QStringLiteral("anything")).screen,
              QStringLiteral("FloorPlanScreen"));
    const RestaurantPageScreen clock = restaurantDestinationPage(QStringLiteral("time_clock"));
    EXPECT_EQ(clock.screen, QStringLiteral("TimeClockScreen"));
    EXPECT_EQ(clock.arguments.value(QStringLiteral("view")).toString(), QStringLiteral("staff"));
    const std::optional<RestaurantPageScreen> attendance =
        restaurantManagementPageScreen(QStringLiteral("time_clock"));
    ASSERT_TRUE(attendance);
    EXPECT_EQ(attendance->arguments.value(QStringLiteral("view")).toString(),
              QStringLiteral("attendance"));
}

TEST(RestaurantManagementPages, SixGroupsAndOnlyBuiltPagesShown)
{
    QStringList labels;
    int pages = 0;
    for (const RestaurantManagementGroup &group : restaurantManagementGroups()) {
        labels << group.label;
        for (const RestaurantManagementPage &page : group.pages) {
            ++pages;
            EXPECT_TRUE(restaurantManagementPageScreen(page.id)) << page.id.toStdString();
        }
    }
    EXPECT_EQ(labels,
              QStringList({"Menu", "Service", "Inventory", "Team", "Insights", "Settings"}));
    EXPECT_EQ(pages, 22);
    EXPECT_EQ(restaurantManagementPageScreen(QStringLiteral("settings"))->screen,
              QStringLiteral("RestaurantSettingsScreen"));
    EXPECT_FALSE(restaurantManagementPageScreen(QStringLiteral("nope")));

    const QList<RestaurantManagementGroup> settingsOnly = shownRestaurantManagementGroups(
        [](const QString &id) { return id == QStringLiteral("settings"); });
    ASSERT_EQ(settingsOnly.size(), 1) << "a group with no built page is not shown";
    EXPECT_EQ(settingsOnly[0].label, QStringLiteral("Settings"));
    EXPECT_EQ(settingsOnly[0].pages,
              QList<RestaurantManagementPage>({{"settings", "Restaurant Settings"}}));
    EXPECT_TRUE(shownRestaurantManagementGroups([](const QString &) { return false; }).isEmpty());
}
