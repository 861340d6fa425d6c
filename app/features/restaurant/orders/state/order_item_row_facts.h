#pragma once
// What the order item row says and allows, without its widget: the status word and the chip's
// tone, whether the line can still be changed in the row, the modifier, course, seat, unit
// price and quantity texts, and when the row stacks its total under the name.

#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QRgb>

#include <cstdint>

namespace kelvra {

// Not fired and still pending (a held line included): its quantity can be stepped and it can
// be swiped away.
bool orderItemEditableInRow(const RestaurantOrderItemModel &item);

// "HELD" for a pending line of a held course, "NEW" for a pending one not fired, "SENT" for a
// pending one fired or a sent one, then "COOKING" (cooking or preparing), "READY", "SERVED",
// "CANCELLED", "VOIDED".
QString orderItemStatusWord(const RestaurantOrderItemModel &item);

// By the status alone: a held or fired pending line is still grey.
enum class OrderItemChipTone { grey, amber, orange, green, blue, red };
OrderItemChipTone orderItemChipTone(OrderItemStatus status);
// The tone's full colour; the chip's background is it at 15 %.
QRgb orderItemChipRgb(OrderItemChipTone tone);
inline constexpr double kOrderItemChipOpacity = 0.15;

// "MVR 4.50": `currency` (the one shown), a space, the amount's two decimals.
QString orderItemMoney(const Money &amount, const QString &currency);
// "+ Cheese (MVR 1.00)"; the amount only when it is above 0 in cents.
QString orderItemModifierLine(const OrderItemModifier &modifier, const QString &currency);
QStringList orderItemModifierLines(const RestaurantOrderItemModel &item, const QString &currency);
// "APPETIZER", "MAIN", ...
QString orderItemCourseWord(OrderItemCourseType course);
// "Seat 3".
QString orderItemSeatText(std::int64_t seat);
// "MVR 4.50 each".
QString orderItemUnitPriceText(const Money &unitPrice, const QString &currency);
// "Qty: 2": the quantity of a line that is no longer editable in the row.
QString orderItemQuantityText(std::int64_t quantity);

// The narrow layout (the total on its own line under the name): a screen under 600 logical
// pixels wide, or a text scale that draws 14-point text above 20 points.
bool orderItemRowIsNarrow(int screenWidth, double textScale);

} // namespace kelvra
