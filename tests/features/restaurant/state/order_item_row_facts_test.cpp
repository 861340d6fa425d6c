// The order item row's words and rules without its widget: the status word against held and
// fired, the chip tone by the status alone, what stays editable in the row, the modifier,
// course, seat and price texts, and the narrow-layout test at its edges.

#include "features/restaurant/orders/state/order_item_row_facts.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

RestaurantOrderItemModel rowFactsItem(OrderItemStatus status, bool fired = false,
                                      const QString &courseStatus = u"pending"_s)
{
    RestaurantOrderItemModel::Fields fields;
    fields.id = u"L1"_s;
    fields.menuItemName = u"Reef fish"_s;
    fields.quantity = 2;
    fields.status = status;
    fields.isFired = fired;
    fields.courseStatus = courseStatus;
    return RestaurantOrderItemModel(fields);
}

// Read as an answer gives it, so the price lands in cents as the reader rounds it.
OrderItemModifier rowFactsModifier(const QString &name, double price)
{
    return OrderItemModifier::fromJson(
        Json{{"id", name.toStdString()}, {"name", name.toStdString()}, {"price", price}});
}

} // namespace

TEST(OrderItemRowFactsTest, StatusWordToneAndEditability)
{
    struct Case {
        OrderItemStatus status;
        bool fired;
        const char *courseStatus;
        const char *word;
        OrderItemChipTone tone;
        bool editable;
    };
    const Case cases[] = {
        {OrderItemStatus::pending, false, "pending", "NEW", OrderItemChipTone::grey, true},
        // A held line keeps its stepper; held wins over fired for the word.
        {OrderItemStatus::pending, false, "held", "HELD", OrderItemChipTone::grey, true},
        {OrderItemStatus::pending, true, "held", "HELD", OrderItemChipTone::grey, false},
        // Fired while the kitchen has not answered: sent in words, still grey, no longer editable.
        {OrderItemStatus::pending, true, "pending", "SENT", OrderItemChipTone::grey, false},
        {OrderItemStatus::sent, false, "pending", "SENT", OrderItemChipTone::amber, false},
        {OrderItemStatus::cooking, true, "fired", "COOKING", OrderItemChipTone::orange, false},
        {OrderItemStatus::preparing, true, "fired", "COOKING", OrderItemChipTone::orange, false},
        {OrderItemStatus::ready, true, "fired", "READY", OrderItemChipTone::green, false},
        {OrderItemStatus::served, true, "fired", "SERVED", OrderItemChipTone::blue, false},
        {OrderItemStatus::cancelled, false, "pending", "CANCELLED", OrderItemChipTone::red, false},
        // The status word does not look at the course once the line has left pending.
        {OrderItemStatus::voided, false, "held", "VOIDED", OrderItemChipTone::red, false},
    };
    for (const Case &c : cases) {
        const RestaurantOrderItemModel item =
            rowFactsItem(c.status, c.fired, QString::fromUtf8(c.courseStatus));
        SCOPED_TRACE(memberName(c.status).toStdString() + (c.fired ? " fired " : " ") +
                     c.courseStatus);
        EXPECT_EQ(orderItemStatusWord(item), QString::fromUtf8(c.word));
        EXPECT_EQ(orderItemChipTone(item.status()), c.tone);
        EXPECT_EQ(orderItemEditableInRow(item), c.editable);
    }
    EXPECT_EQ(orderItemChipRgb(OrderItemChipTone::grey), 0xFF9E9E9Eu);
    EXPECT_EQ(orderItemChipRgb(OrderItemChipTone::red), 0xFFF44336u);
}

TEST(OrderItemRowFactsTest, ModifierCourseSeatAndPriceTexts)
{
    struct Case {
        double price;
        const char *line;
    };
    const Case cases[] = {
        {1.0, "+ Cheese (MVR 1.00)"},
        {0.125, "+ Cheese (MVR 0.13)"},
        // No amount for a free modifier, nor for one that rounds to nothing or is negative.
        {0.0, "+ Cheese"},
        {0.004, "+ Cheese"},
        {-1.0, "+ Cheese"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(orderItemModifierLine(rowFactsModifier(u"Cheese"_s, c.price), u"MVR"_s),
                  QString::fromUtf8(c.line));
    }
    RestaurantOrderItemModel item = rowFactsItem(OrderItemStatus::pending);
    item = item.copyWith({.modifiers = QList<OrderItemModifier>{rowFactsModifier(u"Lime"_s, 0),
                                                                rowFactsModifier(u"Rice"_s, 2.5)}});
    EXPECT_EQ(orderItemModifierLines(item, u"USD"_s),
              (QStringList{u"+ Lime"_s, u"+ Rice (USD 2.50)"_s}));

    const std::pair<OrderItemCourseType, const char *> courses[] = {
        {OrderItemCourseType::appetizer, "APPETIZER"}, {OrderItemCourseType::soup, "SOUP"},
        {OrderItemCourseType::salad, "SALAD"},         {OrderItemCourseType::main, "MAIN"},
        {OrderItemCourseType::dessert, "DESSERT"},     {OrderItemCourseType::beverage, "BEVERAGE"},
        {OrderItemCourseType::side, "SIDE"},
    };
    for (const auto &[course, word] : courses)
        EXPECT_EQ(orderItemCourseWord(course), QString::fromUtf8(word));

    EXPECT_EQ(orderItemSeatText(3), u"Seat 3"_s);
    EXPECT_EQ(orderItemUnitPriceText(Money::fromCents(450), u"MVR"_s), u"MVR 4.50 each"_s);
    EXPECT_EQ(orderItemMoney(Money::fromReal(1.005), u"MVR"_s), u"MVR 1.00"_s);
    EXPECT_EQ(orderItemMoney(Money::fromCents(1200), QString()), u"MVR 12.00"_s);
    EXPECT_EQ(orderItemQuantityText(7), u"Qty: 7"_s);
}

TEST(OrderItemRowFactsTest, NarrowUnder600OrAbove20PointText)
{
    struct Case {
        int width;
        double scale;
        bool narrow;
    };
    const Case cases[] = {
        {599, 1.0, true},
        {600, 1.0, false},
        {1280, 1.0, false},
        // 14 × 1.42 = 19.88 stays wide; 14 × 1.43 = 20.02 goes narrow.
        {1280, 1.42, false},
        {1280, 1.43, true},
        {400, 0.8, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " @ " + std::to_string(c.scale));
        EXPECT_EQ(orderItemRowIsNarrow(c.width, c.scale), c.narrow);
    }
}
