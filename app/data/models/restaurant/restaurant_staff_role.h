#pragma once
// The roles a restaurant staff member can hold, with their wire texts and the labels every
// screen shows.

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// In the order the role picker offers them.
enum class RestaurantStaffRole {
    owner,
    manager,
    server,
    bartender,
    host,
    busser,
    cook,
    chef,
    dishwasher,
    cashier,
    supervisor,
    prep,
    runner,
};

const QList<RestaurantStaffRole> &allRestaurantStaffRoles();
QString wireText(RestaurantStaffRole role);
QString label(RestaurantStaffRole role);
// Nothing for a text outside the set; callers decide whether that is a failure.
std::optional<RestaurantStaffRole> restaurantStaffRoleFromWire(const QString &text);

} // namespace kelvra
