#pragma once
// The destinations of the restaurant home and which one is current: a pure function of what
// the restaurant offers (its service profile) and who works (owner or administrator), so the
// home's frame only draws them. Each destination names the screen of its page; the home shows
// only those whose screen this build has.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

namespace kelvra {

class RestaurantServiceProfile;

// The pictures of the restaurant side's entries; the frame draws them.
enum class RestaurantIcon {
    pointOfSale,
    restaurantTable,
    dashboard,
    longReceipt,
    calendar,
    kitchen,
    payments,
    people,
    blocked,
    insights,
    notificationActive,
    punchClock,
    settings,
    restaurantMenu,
    serviceBell,
    storageBox,
};

struct RestaurantDestination {
    QString key;
    QString label;
    RestaurantIcon icon = RestaurantIcon::pointOfSale;
    int badge = 0;

    bool operator==(const RestaurantDestination &) const = default;
};

// What of the service profile and the session decides the list.
struct RestaurantDestinationFacts {
    bool hasWalkInOrderTypes = false;
    bool tableService = false;
    bool usesFloorPlan = false;
    bool reservations = false;
    bool ownerOrAdmin = false;
    // Guest requests loaded now; the "guest_requests" badge.
    int guestRequestCount = 0;
};

RestaurantDestinationFacts restaurantDestinationFacts(const RestaurantServiceProfile &profile,
                                                      bool ownerOrAdmin, int guestRequestCount);

// Every destination the restaurant and the role call for, in display order.
QList<RestaurantDestination> restaurantDestinations(const RestaurantDestinationFacts &facts);
QList<RestaurantDestination> restaurantDestinations(const RestaurantServiceProfile &profile,
                                                    bool ownerOrAdmin, int guestRequestCount);

// The current key: the one last chosen while a destination still has it, else "dashboard" for
// owners and administrators, else the profile's home destination when a destination has it,
// else the first destination's key (empty for an empty list).
QString restaurantSelectedKey(const QList<RestaurantDestination> &destinations,
                              const std::optional<QString> &lastChosen, bool ownerOrAdmin,
                              const QString &homeDestination);

// The key the frame shows of the shown destinations: `selectedKey` when one of them has it,
// else the first one's (a page this build does not have is never current).
QString restaurantShownKey(const QList<RestaurantDestination> &shown, const QString &selectedKey);

// A page as the route table names screens: the screen and its arguments.
struct RestaurantPageScreen {
    QString screen;
    QVariantMap arguments;

    bool operator==(const RestaurantPageScreen &) const = default;
};

// The page of a destination key; "floor" and any unknown key show the floor plan.
RestaurantPageScreen restaurantDestinationPage(const QString &key);

// The destinations whose page `isShown` admits, in order.
QList<RestaurantDestination>
shownRestaurantDestinations(const QList<RestaurantDestination> &destinations,
                            const std::function<bool(const QString &key)> &isShown);

} // namespace kelvra
