#pragma once
// The restaurant dashboard's period and its overview: one entry per range, dropped when no
// screen shows it, read again when the signed-in store or its backend changes, so an answer
// for a range or a restaurant no longer shown never reaches the page. The presets' ranges
// count calendar days back from today on the Clock.

#include "data/models/restaurant/restaurant_dashboard_overview.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QDate>
#include <QtCore/QHashFunctions>
#include <QtCore/QString>

namespace kelvra {

struct RestaurantDashboardRange {
    // "yyyy-MM-dd", both days included.
    QString from;
    QString to;
    bool operator==(const RestaurantDashboardRange &) const = default;
    QString toString() const { return from + QStringLiteral("..") + to; }
};

inline size_t qHash(const RestaurantDashboardRange &range, size_t seed = 0)
{
    return qHashMulti(seed, range.from, range.to);
}

enum class RestaurantDashboardPreset {
    today,
    week,
    month,
    monthToDate,
    quarter,
    yearToDate,
    custom
};

// "Today", "Last 7 days", ... "Custom", in the chips' order.
QString restaurantDashboardPresetLabel(RestaurantDashboardPreset preset);
// The range of a preset other than custom on `today`; custom gives today alone.
RestaurantDashboardRange restaurantDashboardPresetRange(RestaurantDashboardPreset preset,
                                                        const QDate &today);
// A picked custom range is taken when it spans at most 366 calendar days.
bool restaurantDashboardCustomRangeFits(const QDate &first, const QDate &last);
inline QString restaurantDashboardRangeTooLongMessage()
{
    return QStringLiteral("Choose a range of no more than 366 days.");
}

extern const Family<RestaurantDashboardRange, FutureProvider<RestaurantDashboardOverview>>
    restaurantDashboardProvider;

} // namespace kelvra
