#include "features/restaurant/common/state/restaurant_destinations.h"

#include "features/restaurant/common/state/restaurant_service_profile_provider.h"

#include <QtCore/QHash>

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantDestinationFacts restaurantDestinationFacts(const RestaurantServiceProfile &profile,
                                                      bool ownerOrAdmin, int guestRequestCount)
{
    RestaurantDestinationFacts facts;
    facts.hasWalkInOrderTypes = !profile.walkInOrderTypes().isEmpty();
    facts.tableService = profile.serviceModel() == RestaurantServiceModel::table;
    facts.usesFloorPlan = profile.usesFloorPlan();
    facts.reservations = profile.feature(u"reservations"_s);
    facts.ownerOrAdmin = ownerOrAdmin;
    facts.guestRequestCount = guestRequestCount;
    return facts;
}

QList<RestaurantDestination> restaurantDestinations(const RestaurantDestinationFacts &facts)
{
    QList<RestaurantDestination> out;
    const RestaurantDestination counter{u"counter"_s, u"Counter"_s, RestaurantIcon::pointOfSale};
    // A table-service restaurant seats its guests first; its counter comes after the floor, or
    // in the floor's place when it has no floor plan.
    if (facts.hasWalkInOrderTypes && !facts.tableService)
        out.append(counter);
    if (facts.usesFloorPlan)
        out.append({u"floor"_s, u"Floor"_s, RestaurantIcon::restaurantTable});
    if (facts.hasWalkInOrderTypes && facts.tableService && !facts.usesFloorPlan)
        out.append(counter);
    if (facts.ownerOrAdmin)
        out.append({u"dashboard"_s, u"Dashboard"_s, RestaurantIcon::dashboard});
    out.append({u"orders"_s, u"Orders"_s, RestaurantIcon::longReceipt});
    if (facts.reservations)
        out.append({u"reservations"_s, u"Reservations"_s, RestaurantIcon::calendar});
    out.append({u"kds"_s, u"Kitchen"_s, RestaurantIcon::kitchen});
    out.append({u"cash"_s, u"Cash Drawer"_s, RestaurantIcon::pointOfSale});
    out.append({u"payments"_s, u"Transactions"_s, RestaurantIcon::payments});
    out.append({u"customers"_s, u"Customers"_s, RestaurantIcon::people});
    out.append({u"availability"_s, u"86 Board"_s, RestaurantIcon::blocked});
    if (facts.ownerOrAdmin)
        out.append({u"reports"_s, u"Reports"_s, RestaurantIcon::insights});
    out.append({u"guest_requests"_s, u"Guest Requests"_s, RestaurantIcon::notificationActive,
                facts.guestRequestCount});
    out.append({u"time_clock"_s, u"Time Clock"_s, RestaurantIcon::punchClock});
    if (facts.ownerOrAdmin)
        out.append({u"management"_s, u"Management"_s, RestaurantIcon::settings});
    return out;
}

QList<RestaurantDestination> restaurantDestinations(const RestaurantServiceProfile &profile,
                                                    bool ownerOrAdmin, int guestRequestCount)
{
    return restaurantDestinations(
        restaurantDestinationFacts(profile, ownerOrAdmin, guestRequestCount));
}

QString restaurantSelectedKey(const QList<RestaurantDestination> &destinations,
                              const std::optional<QString> &lastChosen, bool ownerOrAdmin,
                              const QString &homeDestination)
{
    const auto has = [&destinations](const QString &key) {
        for (const RestaurantDestination &d : destinations) {
            if (d.key == key)
                return true;
        }
        return false;
    };
    if (lastChosen && has(*lastChosen))
        return *lastChosen;
    // An owner's list always has the dashboard.
    if (ownerOrAdmin)
        return u"dashboard"_s;
    if (has(homeDestination))
        return homeDestination;
    return destinations.isEmpty() ? QString() : destinations.first().key;
}

QString restaurantShownKey(const QList<RestaurantDestination> &shown, const QString &selectedKey)
{
    for (const RestaurantDestination &d : shown) {
        if (d.key == selectedKey)
            return selectedKey;
    }
    return shown.isEmpty() ? QString() : shown.first().key;
}

RestaurantPageScreen restaurantDestinationPage(const QString &key)
{
    static const QHash<QString, QString> screens{
        {u"dashboard"_s, u"RestaurantDashboardScreen"_s},
        {u"orders"_s, u"ActiveOrdersScreen"_s},
        {u"counter"_s, u"CounterServiceScreen"_s},
        {u"reservations"_s, u"ReservationsScreen"_s},
        {u"kds"_s, u"KdsScreen"_s},
        {u"cash"_s, u"CashDrawerScreen"_s},
        {u"payments"_s, u"PaymentsScreen"_s},
        {u"customers"_s, u"CustomersScreen"_s},
        {u"guest_requests"_s, u"GuestRequestsScreen"_s},
        {u"availability"_s, u"Menu86BoardScreen"_s},
        {u"reports"_s, u"RestaurantReportsDashboard"_s},
        {u"management"_s, u"RestaurantManagementScreen"_s},
    };
    if (key == u"time_clock"_s)
        return {u"TimeClockScreen"_s, {{u"view"_s, u"staff"_s}, {u"title"_s, u"Time Clock"_s}}};
    return {screens.value(key, u"FloorPlanScreen"_s), {}};
}

QList<RestaurantDestination>
shownRestaurantDestinations(const QList<RestaurantDestination> &destinations,
                            const std::function<bool(const QString &key)> &isShown)
{
    QList<RestaurantDestination> out;
    for (const RestaurantDestination &d : destinations) {
        if (isShown && isShown(d.key))
            out.append(d);
    }
    return out;
}

} // namespace kelvra
