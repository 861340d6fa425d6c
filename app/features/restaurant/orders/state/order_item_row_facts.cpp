#include "features/restaurant/orders/state/order_item_row_facts.h"

#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

bool orderItemRowHeldCourse(const RestaurantOrderItemModel &item)
{
    return item.courseStatus() == u"held"_s;
}

} // namespace

bool orderItemEditableInRow(const RestaurantOrderItemModel &item)
{
    return !item.isFired() && item.status() == OrderItemStatus::pending;
}

QString orderItemStatusWord(const RestaurantOrderItemModel &item)
{
    switch (item.status()) {
    case OrderItemStatus::pending:
        if (orderItemRowHeldCourse(item))
            return u"HELD"_s;
        return item.isFired() ? u"SENT"_s : u"NEW"_s;
    case OrderItemStatus::sent:
        return u"SENT"_s;
    case OrderItemStatus::cooking:
    case OrderItemStatus::preparing:
        return u"COOKING"_s;
    case OrderItemStatus::ready:
        return u"READY"_s;
    case OrderItemStatus::served:
        return u"SERVED"_s;
    case OrderItemStatus::cancelled:
        return u"CANCELLED"_s;
    case OrderItemStatus::voided:
        return u"VOIDED"_s;
    }
    return u"NEW"_s;
}

OrderItemChipTone orderItemChipTone(OrderItemStatus status)
{
    switch (status) {
    case OrderItemStatus::pending:
        return OrderItemChipTone::grey;
    case OrderItemStatus::sent:
        return OrderItemChipTone::amber;
    case OrderItemStatus::cooking:
    case OrderItemStatus::preparing:
        return OrderItemChipTone::orange;
    case OrderItemStatus::ready:
        return OrderItemChipTone::green;
    case OrderItemStatus::served:
        return OrderItemChipTone::blue;
    case OrderItemStatus::cancelled:
    case OrderItemStatus::voided:
        return OrderItemChipTone::red;
    }
    return OrderItemChipTone::grey;
}

QRgb orderItemChipRgb(OrderItemChipTone tone)
{
    switch (tone) {
    case OrderItemChipTone::grey:
        return 0xFF9E9E9E;
    case OrderItemChipTone::amber:
        return 0xFFFFC107;
    case OrderItemChipTone::orange:
        return 0xFFFF9800;
    case OrderItemChipTone::green:
        return 0xFF4CAF50;
    case OrderItemChipTone::blue:
        return 0xFF2196F3;
    case OrderItemChipTone::red:
        return 0xFFF44336;
    }
    return 0xFF9E9E9E;
}

QString orderItemMoney(const Money &amount, const QString &currency)
{
    return formatMoneyCents(amount.cents(), currency);
}

QString orderItemModifierLine(const OrderItemModifier &modifier, const QString &currency)
{
    QString line = u"+ "_s + modifier.name();
    // Compared in cents, so a price that shows as 0.00 is no price.
    if (modifier.priceCents() > 0)
        line += u" ("_s + orderItemMoney(modifier.price(currency), currency) + u')';
    return line;
}

QStringList orderItemModifierLines(const RestaurantOrderItemModel &item, const QString &currency)
{
    QStringList lines;
    lines.reserve(item.modifiers().size());
    for (const OrderItemModifier &modifier : item.modifiers())
        lines.append(orderItemModifierLine(modifier, currency));
    return lines;
}

QString orderItemCourseWord(OrderItemCourseType course)
{
    return memberName(course).toUpper();
}

QString orderItemSeatText(std::int64_t seat)
{
    return u"Seat "_s + QString::number(seat);
}

QString orderItemUnitPriceText(const Money &unitPrice, const QString &currency)
{
    return orderItemMoney(unitPrice, currency) + u" each"_s;
}

QString orderItemQuantityText(std::int64_t quantity)
{
    return u"Qty: "_s + QString::number(quantity);
}

bool orderItemRowIsNarrow(int screenWidth, double textScale)
{
    return screenWidth < 600 || 14.0 * textScale > 20.0;
}

} // namespace kelvra
