#pragma once
// The restaurant's back-office pages as the management hub groups them: six fixed groups in
// order, each with its pages, and the screen each page shows. The hub offers only the pages
// whose screen this build has, and no group left without one.

#include "features/restaurant/common/state/restaurant_destinations.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace kelvra {

struct RestaurantManagementPage {
    QString id;
    QString label;

    bool operator==(const RestaurantManagementPage &) const = default;
};

struct RestaurantManagementGroup {
    QString label;
    RestaurantIcon icon = RestaurantIcon::settings;
    QList<RestaurantManagementPage> pages;

    bool operator==(const RestaurantManagementGroup &) const = default;
};

// "Menu", "Service", "Inventory", "Team", "Insights", "Settings" with all their pages.
const QList<RestaurantManagementGroup> &restaurantManagementGroups();

// The screen of a page id; none for an id the hub does not know.
std::optional<RestaurantPageScreen> restaurantManagementPageScreen(const QString &pageId);

// The groups with only the pages `isShown` admits; a group left empty is dropped.
QList<RestaurantManagementGroup>
shownRestaurantManagementGroups(const std::function<bool(const QString &pageId)> &isShown);

} // namespace kelvra
