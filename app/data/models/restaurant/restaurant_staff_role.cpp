#include "data/models/restaurant/restaurant_staff_role.h"

namespace kelvra {

const QList<RestaurantStaffRole> &allRestaurantStaffRoles()
{
    static const QList<RestaurantStaffRole> roles{
        RestaurantStaffRole::owner,      RestaurantStaffRole::manager,
        RestaurantStaffRole::server,     RestaurantStaffRole::bartender,
        RestaurantStaffRole::host,       RestaurantStaffRole::busser,
        RestaurantStaffRole::cook,       RestaurantStaffRole::chef,
        RestaurantStaffRole::dishwasher, RestaurantStaffRole::cashier,
        RestaurantStaffRole::supervisor, RestaurantStaffRole::prep,
        RestaurantStaffRole::runner,
    };
    return roles;
}

QString wireText(RestaurantStaffRole role)
{
    switch (role) {
    case RestaurantStaffRole::owner:
        return QStringLiteral("owner");
    case RestaurantStaffRole::manager:
        return QStringLiteral("manager");
    case RestaurantStaffRole::server:
        return QStringLiteral("server");
    case RestaurantStaffRole::bartender:
        return QStringLiteral("bartender");
    case RestaurantStaffRole::host:
        return QStringLiteral("host");
    case RestaurantStaffRole::busser:
        return QStringLiteral("busser");
    case RestaurantStaffRole::cook:
        return QStringLiteral("cook");
    case RestaurantStaffRole::chef:
        return QStringLiteral("chef");
    case RestaurantStaffRole::dishwasher:
        return QStringLiteral("dishwasher");
    case RestaurantStaffRole::cashier:
        return QStringLiteral("cashier");
    case RestaurantStaffRole::supervisor:
        return QStringLiteral("supervisor");
    case RestaurantStaffRole::prep:
        return QStringLiteral("prep");
    case RestaurantStaffRole::runner:
        return QStringLiteral("runner");
    }
    return QStringLiteral("server");
}

QString label(RestaurantStaffRole role)
{
    if (role == RestaurantStaffRole::prep)
        return QStringLiteral("Prep Cook");
    QString text = wireText(role);
    text[0] = text[0].toUpper();
    return text;
}

std::optional<RestaurantStaffRole> restaurantStaffRoleFromWire(const QString &text)
{
    for (const RestaurantStaffRole role : allRestaurantStaffRoles()) {
        if (wireText(role) == text)
            return role;
    }
    return std::nullopt;
}

} // namespace kelvra
