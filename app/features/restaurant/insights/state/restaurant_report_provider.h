#pragma once
// The restaurant's operational report for one filter: one entry per filter, dropped when no
// screen shows it, read again when the signed-in store or its backend changes. An answer for
// a filter no longer shown lands in its own entry and never reaches the page; an answer for
// another restaurant than the one selected when it was asked for is refused.

#include "data/models/restaurant/operational_report.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QByteArray>
#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

struct RestaurantReportFilter {
    // "yyyy-MM-dd"; no from day asks for the restaurant's current day.
    std::optional<QString> fromDate;
    std::optional<QString> toDate;
    // An order type ("dine_in", ...) and a server's id; none means all.
    std::optional<QString> orderType;
    std::optional<QString> server;
    bool operator==(const RestaurantReportFilter &) const = default;
    QString toString() const;
};

inline size_t qHash(const RestaurantReportFilter &filter, size_t seed = 0)
{
    return qHashMulti(seed, filter.fromDate.value_or(QString()), filter.toDate.value_or(QString()),
                      filter.orderType.value_or(QString()), filter.server.value_or(QString()));
}

inline QString restaurantReportWrongRestaurantMessage()
{
    return QStringLiteral("The report does not belong to the selected restaurant.");
}

extern const Family<RestaurantReportFilter, FutureProvider<OperationalReport>>
    restaurantOperationalReportProvider;

// The selected store's id; empty when none is selected.
QString restaurantReportSelectedRestaurant(ProviderContainer &container);

// The CSV bytes of one section of `report`'s period (the days the server resolved), with the
// filter's order type and server.
QCoro::Task<QByteArray> exportRestaurantReportSection(ProviderContainer &container,
                                                      OperationalReport report, QString section,
                                                      RestaurantReportFilter filter);

} // namespace kelvra
