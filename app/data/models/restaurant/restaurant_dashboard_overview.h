#pragma once
// The restaurant dashboard's overview of a period as the backend computes it: the period and
// the two before it, a daily trend, the live counters, the order mix and the best sellers. Read
// leniently, as the dashboard shows whatever arrives: a list keeps its map elements, a figure
// is a number or a text holding one, anything else 0. Money is whole cents.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

struct RestaurantDashboardPeriod {
    // As sent.
    QString from;
    QString to;
    std::int64_t salesCents = 0;
    double orders = 0;
    std::int64_t averageCheckCents = 0;
    double newCustomers = 0;
    double covers = 0;
    std::int64_t refundsCents = 0;
    bool operator==(const RestaurantDashboardPeriod &) const = default;
};

struct RestaurantDashboardTrendDay {
    QString date;
    std::int64_t salesCents = 0;
    double orders = 0;
    // The matching day of the period before.
    std::int64_t previousSalesCents = 0;
    double previousOrders = 0;
    bool operator==(const RestaurantDashboardTrendDay &) const = default;
};

struct RestaurantDashboardLive {
    double openOrders = 0;
    double unpaidOrders = 0;
    double preparing = 0;
    double foodReady = 0;
    double tablesInService = 0;
    double availableTables = 0;
    double dirtyTables = 0;
    double reservationsToday = 0;
    bool operator==(const RestaurantDashboardLive &) const = default;
};

struct RestaurantDashboardOrderType {
    QString type;
    double orders = 0;
    std::int64_t salesCents = 0;
    bool operator==(const RestaurantDashboardOrderType &) const = default;
};

struct RestaurantDashboardTopItem {
    QString name;
    double quantity = 0;
    std::int64_t salesCents = 0;
    bool operator==(const RestaurantDashboardTopItem &) const = default;
};

struct RestaurantDashboardOverview {
    // The chosen period first, then the previous one, then the one before.
    QList<RestaurantDashboardPeriod> periods;
    QList<RestaurantDashboardTrendDay> trend;
    RestaurantDashboardLive live;
    QList<RestaurantDashboardOrderType> byType;
    QList<RestaurantDashboardTopItem> topItems;
    std::optional<QString> updatedAt;

    // The answer's "data" map.
    static RestaurantDashboardOverview fromJson(const Json &data);
    bool operator==(const RestaurantDashboardOverview &) const = default;
};

// A number as it is; a text holding a decimal number parsed; anything else 0.
double restaurantDashboardNumber(const Json &value);

} // namespace kelvra
