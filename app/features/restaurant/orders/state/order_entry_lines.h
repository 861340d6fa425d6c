#pragma once
// What the order screen shows of one order, without a widget: its lines grouped by preparation
// state and course, the totals block, the send button's words, the title and the status
// badge. Worked out afresh from the order on every change.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// Not fired, pending, and not in a held course: what the next send takes.
bool isUnsentOrderLine(const RestaurantOrderItemModel &line);
// Not fired, pending, in a held course.
bool isHeldOrderLine(const RestaurantOrderItemModel &line);
// Not fired and pending: unsent or held.
bool isWaitingOrderLine(const RestaurantOrderItemModel &line);

// In the order the groups are listed.
enum class OrderEntrySection { newItems, held, sent, voided };
// "New Items", "Held", "Sent to Kitchen", "Voided".
QString orderEntrySectionTitle(OrderEntrySection section);
OrderEntrySection orderEntrySection(const RestaurantOrderItemModel &line);

struct OrderEntryLineGroup {
    OrderEntrySection section = OrderEntrySection::newItems;
    // The section, or the section, " - " and the course.
    QString title;
    std::int64_t itemCount = 0;
    QList<RestaurantOrderItemModel> lines;
    // The first line's course id; the hold and fire actions act on it.
    std::optional<QString> courseId;
    bool canHold = false;
    bool canFire = false;
};

// Lines grouped by (section, course) in the order their first lines occur, then sorted by
// section. The course actions are offered only while `isSaving` is off and the order can be
// changed.
QList<OrderEntryLineGroup> orderEntryLineGroups(const RestaurantOrderModel &order, bool isSaving);

// "MVR 5.00": `currency` (the one shown), a space, the amount's two decimals.
QString orderEntryMoney(const Money &amount, const QString &currency);
// The order's currency, else the store's, else "MVR".
QString orderEntryCurrency(const std::optional<RestaurantOrderModel> &order,
                           const std::optional<QString> &storeCurrency);

struct OrderEntryTotalRow {
    QString label;
    QString amount;
};

struct OrderEntryFooter {
    // Subtotal, tax, and the charges that apply, in order.
    QList<OrderEntryTotalRow> rows;
    QString total;
    // Below the total once something was paid: "Paid" and "Balance due".
    QList<OrderEntryTotalRow> paymentRows;
    std::int64_t unsentCount = 0;
    QString sendLabel;
    bool sendEnabled = false;
    bool printEnabled = false;
    bool payEnabled = false;
};

OrderEntryFooter orderEntryFooter(const RestaurantOrderModel &order, const QString &currency,
                                  bool isSaving);

// The screen's first title line: the table's name for a table order, "For here" for another
// dine-in order, else the type's label.
QString orderEntryTitle(RestaurantOrderType type, const TableModel &table, bool usesTable);
// "Party of 4  ·  #1042".
QString orderEntrySubtitle(const RestaurantOrderModel &order);

enum class OrderStatusBadgeTone { neutral, sent, inKitchen, ready, voided };
struct OrderStatusBadge {
    QString word;
    OrderStatusBadgeTone tone = OrderStatusBadgeTone::neutral;
};
OrderStatusBadge orderStatusBadge(RestaurantOrderStatus status);

// The quantities of the order's lines and of the draft lines.
std::int64_t orderEntryItemCount(const std::optional<RestaurantOrderModel> &order,
                                 const QList<RestaurantOrderItemModel> &draftLines);
// "View order · 3 items".
QString orderEntryViewOrderLabel(std::int64_t count);

} // namespace kelvra
