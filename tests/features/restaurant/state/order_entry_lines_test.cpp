// The order screen's view of one order: the four line groups and their course actions, the
// totals rows with what was paid and is due, the send button's words and switches, the title and
// the status badge.

#include "features/restaurant/orders/state/order_entry_lines.h"

#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

RestaurantOrderItemModel line(const QString &id, std::int64_t quantity, OrderItemStatus status,
                              bool fired = false, const QString &courseStatus = u"pending"_s,
                              std::optional<QString> courseId = std::nullopt,
                              std::optional<OrderItemCourseType> course = std::nullopt)
{
    RestaurantOrderItemModel::Fields fields;
    fields.id = id;
    fields.orderId = u"O1"_s;
    fields.menuItemId = u"m-"_s + id;
    fields.menuItemName = u"Dish "_s + id;
    fields.quantity = quantity;
    fields.unitPriceCents = 1000;
    fields.totalPriceCents = 1000 * quantity;
    fields.createdAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    fields.status = status;
    fields.isFired = fired;
    fields.courseStatus = courseStatus;
    fields.courseId = std::move(courseId);
    fields.courseType = course;
    return RestaurantOrderItemModel(std::move(fields));
}

RestaurantOrderModel orderOf(QList<RestaurantOrderItemModel> lines,
                             RestaurantOrderStatus status = RestaurantOrderStatus::open)
{
    RestaurantOrderModel::Fields fields;
    fields.id = u"O1"_s;
    fields.orderNumber = u"1042"_s;
    fields.guestCount = 4;
    fields.status = status;
    fields.items = std::move(lines);
    fields.subtotalCents = 8550;
    fields.taxCents = 684;
    fields.totalCents = 9234;
    return RestaurantOrderModel(std::move(fields));
}

QStringList titlesOf(const QList<OrderEntryLineGroup> &groups)
{
    QStringList titles;
    for (const OrderEntryLineGroup &group : groups)
        titles.append(group.title);
    return titles;
}

TEST(OrderEntryLinesTest, LinesFallIntoTheFourSectionsInOrderWithTheirCourses)
{
    const RestaurantOrderModel order = orderOf({
        line(u"sent"_s, 1, OrderItemStatus::sent, true),
        line(u"void"_s, 1, OrderItemStatus::voided, true, u"pending"_s, u"c-main"_s),
        line(u"held"_s, 2, OrderItemStatus::pending, false, u"held"_s, u"c-dessert"_s),
        line(u"new1"_s, 3, OrderItemStatus::pending, false, u"pending"_s, u"c-main"_s),
        line(u"cancel"_s, 1, OrderItemStatus::cancelled, false, u"pending"_s, u"c-main"_s),
        line(u"new2"_s, 1, OrderItemStatus::pending, false, u"pending"_s, std::nullopt,
             OrderItemCourseType::dessert),
        line(u"firedPending"_s, 1, OrderItemStatus::pending, true),
    });
    const QList<OrderEntryLineGroup> groups = orderEntryLineGroups(order, false);
    // The course's name falls back to the course type's name, then the course key alone.
    EXPECT_EQ(titlesOf(groups), (QStringList{u"New Items"_s, u"New Items - dessert"_s, u"Held"_s,
                                             u"Sent to Kitchen"_s, u"Voided"_s}));
    // Voided and cancelled lines of one course share a group; a fired pending line was sent.
    EXPECT_EQ(groups[4].lines.size(), 2);
    EXPECT_EQ(groups[3].lines.size(), 2);
    EXPECT_EQ(groups[0].itemCount, 3);
    // Hold needs an unsent line and a course id; fire a waiting line and a course id.
    EXPECT_TRUE(groups[0].canHold);
    EXPECT_TRUE(groups[0].canFire);
    EXPECT_FALSE(groups[1].canHold) << "no course id";
    EXPECT_FALSE(groups[2].canHold);
    EXPECT_TRUE(groups[2].canFire);
    EXPECT_FALSE(groups[4].canFire);

    for (const OrderEntryLineGroup &group : orderEntryLineGroups(order, true))
        EXPECT_FALSE(group.canHold || group.canFire) << "while saving";
    for (const OrderEntryLineGroup &group :
         orderEntryLineGroups(orderOf(order.items(), RestaurantOrderStatus::paid), false))
        EXPECT_FALSE(group.canHold || group.canFire) << "once paid";
}

TEST(OrderEntryLinesTest, TheSendButtonSaysWhatASendWouldTake)
{
    struct Case {
        const char *what;
        QList<RestaurantOrderItemModel> lines;
        RestaurantOrderStatus status;
        bool saving;
        QString label;
        bool send;
        bool pay;
    };
    const QList<Case> cases{
        {"three of one line",
         {line(u"a"_s, 3, OrderItemStatus::pending)},
         RestaurantOrderStatus::open,
         false,
         u"Send 3 New Items"_s,
         true,
         false},
        {"one",
         {line(u"a"_s, 1, OrderItemStatus::pending)},
         RestaurantOrderStatus::open,
         false,
         u"Send 1 New Item"_s,
         true,
         false},
        {"held lines do not count",
         {line(u"h1"_s, 1, OrderItemStatus::pending, false, u"held"_s),
          line(u"h2"_s, 1, OrderItemStatus::pending, false, u"held"_s),
          line(u"n"_s, 2, OrderItemStatus::pending)},
         RestaurantOrderStatus::open,
         false,
         u"Send 2 New Items"_s,
         true,
         false},
        {"only held",
         {line(u"h"_s, 1, OrderItemStatus::pending, false, u"held"_s)},
         RestaurantOrderStatus::open,
         false,
         u"Courses Held"_s,
         false,
         false},
        {"all sent",
         {line(u"s"_s, 1, OrderItemStatus::sent, true)},
         RestaurantOrderStatus::sent,
         false,
         u"All Items Sent"_s,
         false,
         true},
        {"paid",
         {line(u"s"_s, 1, OrderItemStatus::served, true)},
         RestaurantOrderStatus::paid,
         false,
         u"Check Closed"_s,
         false,
         false},
        {"saving",
         {line(u"a"_s, 1, OrderItemStatus::pending)},
         RestaurantOrderStatus::open,
         true,
         u"Saving..."_s,
         false,
         false},
    };
    for (const Case &c : cases) {
        const OrderEntryFooter footer =
            orderEntryFooter(orderOf(c.lines, c.status), u"MVR"_s, c.saving);
        EXPECT_EQ(footer.sendLabel, c.label) << c.what;
        EXPECT_EQ(footer.sendEnabled, c.send) << c.what;
        EXPECT_EQ(footer.payEnabled, c.pay) << c.what;
        EXPECT_EQ(footer.printEnabled, !c.saving) << c.what;
    }
}

TEST(OrderEntryLinesTest, TotalsShowTheChargesThatApply)
{
    RestaurantOrderModel::Fields fields = orderOf({}).fields();
    fields.taxLabel = u"GST"_s;
    fields.taxInclusive = true;
    fields.discountAmountCents = 500;
    fields.tipAmountCents = -100;
    fields.deliveryFeeCents = -200;
    const OrderEntryFooter footer = orderEntryFooter(
        RestaurantOrderModel(fields), orderEntryCurrency(std::nullopt, std::nullopt), false);
    QStringList shown;
    for (const OrderEntryTotalRow &row : footer.rows)
        shown.append(row.label + u"="_s + row.amount);
    // No currency anywhere reads as MVR; a negative tip shows, a negative delivery fee not.
    EXPECT_EQ(shown, (QStringList{u"Subtotal=MVR 85.50"_s, u"GST (item tax included)=MVR 6.84"_s,
                                  u"Discount=-MVR 5.00"_s, u"Tip=MVR -1.00"_s}));
    EXPECT_EQ(footer.total, u"MVR 92.34"_s);
}

TEST(OrderEntryLinesTest, APartPaidCheckShowsWhatWasPaidAndTheBalanceDueBelowItsTotal)
{
    struct Case {
        const char *name;
        std::int64_t paid, due;
        QStringList shown;
    };
    const Case cases[] = {
        {"nothing paid", 0, 9234, {}},
        {"part paid", 5000, 4234, {u"Paid=MVR 50.00"_s, u"Balance due=MVR 42.34"_s}},
        {"paid up", 9234, 0, {u"Paid=MVR 92.34"_s, u"Balance due=MVR 0.00"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RestaurantOrderModel::Fields fields = orderOf({}).fields();
        fields.totalCents = 9234;
        fields.amountPaidCents = c.paid;
        fields.amountDueCents = c.due;
        const OrderEntryFooter footer =
            orderEntryFooter(RestaurantOrderModel(fields), u"MVR"_s, false);
        QStringList shown;
        for (const OrderEntryTotalRow &row : footer.paymentRows)
            shown.append(row.label + u"="_s + row.amount);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(footer.total, u"MVR 92.34"_s);
    }
}

TEST(OrderEntryLinesTest, TitlesBadgesAndCountsReadAsTheCounterExpects)
{
    TableModel::Fields table;
    table.id = u"T1"_s;
    table.name = u"Patio 1"_s;
    const TableModel t1(table);
    EXPECT_EQ(orderEntryTitle(RestaurantOrderType::dineIn, t1, true), u"Patio 1"_s);
    EXPECT_EQ(orderEntryTitle(RestaurantOrderType::dineIn, TableModel(), false), u"For here"_s);
    EXPECT_EQ(orderEntryTitle(RestaurantOrderType::bar, TableModel(), false), u"Dine-in"_s);
    EXPECT_EQ(orderEntryTitle(RestaurantOrderType::quickService, TableModel(), false),
              u"Takeout"_s);
    EXPECT_EQ(orderEntryTitle(RestaurantOrderType::driveThru, TableModel(), false),
              u"Drive-through"_s);
    EXPECT_EQ(orderEntrySubtitle(orderOf({})), u"Party of 4  \u00B7  #1042"_s);
    EXPECT_EQ(orderStatusBadge(RestaurantOrderStatus::open).word, u"DRAFT"_s);
    EXPECT_EQ(orderStatusBadge(RestaurantOrderStatus::inProgress).word, u"IN KITCHEN"_s);
    EXPECT_EQ(orderStatusBadge(RestaurantOrderStatus::paid).word, u"CLOSED"_s);
    EXPECT_EQ(orderStatusBadge(RestaurantOrderStatus::refunded).word, u"VOID"_s);
    EXPECT_EQ(orderEntryItemCount(orderOf({line(u"a"_s, 2, OrderItemStatus::sent)}),
                                  {line(u"d"_s, 1, OrderItemStatus::pending)}),
              3);
    EXPECT_EQ(orderEntryViewOrderLabel(1), u"View order \u00B7 1 item"_s);
    EXPECT_EQ(orderEntryViewOrderLabel(3), u"View order \u00B7 3 items"_s);
}

} // namespace
