#pragma once
// The customer display settings opened from a screen of another area (the restaurant order)
// as a page of the router: the route that shows the page marked as opened from an order, whose
// back button pops it, and what the opener hands the page as its extra value.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

// The route's name; its page is CustomerDisplaySettingsScreen opened from an order.
inline QString orderCustomerDisplaySettingsRoute()
{
    return QStringLiteral("restaurantCustomerDisplaySettings");
}

struct CustomerDisplaySettingsVisit {
    // Awaited after the page has opened the display window, before it reports that.
    std::function<QCoro::Task<>()> onDisplayOpened;
};

} // namespace kelvra
