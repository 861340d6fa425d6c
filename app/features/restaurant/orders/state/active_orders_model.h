#pragma once
// The active orders list without widgets: the type chips, the search, the order shown newest
// first, each row's texts at a given moment, and the order entry arguments a row opens with.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/common/state/restaurant_order_entry_args.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// In chip order. Pickup, drive-thru and catering orders pass only "All".
enum class ActiveOrderTypeFilter { all, dineIn, takeout, delivery, bar, quickService };

const QList<ActiveOrderTypeFilter> &allActiveOrderTypeFilters();
QString activeOrderFilterLabel(ActiveOrderTypeFilter filter);
bool activeOrderPassesFilter(const RestaurantOrderModel &order, ActiveOrderTypeFilter filter);
// `search` is trimmed already; empty matches every order. Number, table, guest name and phone,
// server: any of them containing the text in any letter case.
bool activeOrderMatchesSearch(const RestaurantOrderModel &order, const QString &search);
// Filtered, searched, newest first (equal times keep the stored order).
QList<RestaurantOrderModel> activeOrdersShown(const QList<RestaurantOrderModel> &orders,
                                              ActiveOrderTypeFilter filter, const QString &search);

// "Dine-in", "Bar", "Quick service", ...: this list's own labels, every type its own.
QString activeOrderTypeLabel(RestaurantOrderType type);
QString activeOrderStatusLabel(RestaurantOrderStatus status);
// The status colour; open takes the theme's primary colour, given by the caller.
std::optional<std::uint32_t> activeOrderStatusRgb(RestaurantOrderStatus status);

// An order counts as overdue strictly after this long.
inline constexpr qint64 kActiveOrderOverdueSecs = 24 * 60 * 60;

// One row as shown. Equal rows draw the same, so an unchanged row is never drawn again.
struct ActiveOrderRow {
    QString orderId;
    QString number;    // "#1042"
    QString typeLabel; // "Dine-in"
    RestaurantOrderStatus status = RestaurantOrderStatus::open;
    QString statusLabel;
    bool overdue = false;
    std::int64_t unsent = 0;
    QString details;   // "Table 4 · 2 guests · Ana · 45m"
    QString total;     // "64.80"
    QString itemsText; // "3 items"

    const QString &id() const { return orderId; }
    bool operator==(const ActiveOrderRow &) const = default;
};

// The row at `now` (ages and the overdue mark are taken at that moment).
ActiveOrderRow activeOrderRow(const RestaurantOrderModel &order, const QDateTime &now);

// What opening a row pushes: the floor's table when the order's table is on it, else a
// placeholder for the table ("occupied"); an order without a table opens as an order without a
// table, never as a table of its own.
RestaurantOrderEntryArgs activeOrderEntryArgs(const RestaurantOrderModel &order,
                                              const QList<TableModel> &floorTables);
// The path's "tableId" for those arguments.
QString activeOrderEntryTableId(const RestaurantOrderEntryArgs &args);

struct ActiveOrdersEmptyTexts {
    QString title;
    QString hint;
    bool offersClear = false;
};
// `anyOrders`: whether the list before filter and search had orders.
ActiveOrdersEmptyTexts activeOrdersEmptyTexts(bool anyOrders);

} // namespace kelvra
