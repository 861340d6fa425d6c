// The item actions without their widgets: what a line's sheet offers by its state, the comp
// percentage's steps and the reason checks, what each void chip puts in the field, and which
// course the course dialog opens on and what its choice sends.

#include "features/restaurant/orders/state/order_item_action_forms.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

RestaurantOrderItemModel actionFormsLine(OrderItemStatus status, bool fired,
                                         const QString &courseStatus = u"pending"_s)
{
    RestaurantOrderItemModel::Fields fields;
    fields.id = u"L1"_s;
    fields.menuItemName = u"Reef fish"_s;
    fields.quantity = 1;
    fields.status = status;
    fields.isFired = fired;
    fields.courseStatus = courseStatus;
    return RestaurantOrderItemModel(fields);
}

} // namespace

TEST(OrderItemActionFormsTest, AWaitingLineOffersAllFiveEntriesAnyOtherRushVoidAndComp)
{
    const QList<OrderItemAction> all{OrderItemAction::assignCourse, OrderItemAction::rush,
                                     OrderItemAction::voidItem, OrderItemAction::comp,
                                     OrderItemAction::remove};
    const QList<OrderItemAction> sent{OrderItemAction::rush, OrderItemAction::voidItem,
                                      OrderItemAction::comp};
    struct Case {
        OrderItemStatus status;
        bool fired;
        const char *courseStatus;
        bool waiting;
    };
    const Case cases[] = {
        {OrderItemStatus::pending, false, "pending", true},
        {OrderItemStatus::pending, false, "held", true},
        // Fired but not yet answered by the kitchen: no longer waiting.
        {OrderItemStatus::pending, true, "fired", false},
        {OrderItemStatus::sent, false, "pending", false},
        {OrderItemStatus::ready, true, "fired", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.courseStatus) + (c.fired ? " fired" : " not fired"));
        EXPECT_EQ(orderItemActionsFor(
                      actionFormsLine(c.status, c.fired, QString::fromLatin1(c.courseStatus))),
                  c.waiting ? all : sent);
    }
    QStringList labels;
    for (const OrderItemAction action : all)
        labels << orderItemActionLabel(action);
    EXPECT_EQ(labels, (QStringList{u"Assign Course"_s, u"Mark as Rush"_s, u"Void Item"_s,
                                   u"Comp Item"_s, u"Remove Item"_s}));
}

TEST(OrderItemActionFormsTest, TheCompPercentageKeepsToStepsOfTenFromTenToAHundred)
{
    OrderCompForm form;
    EXPECT_EQ(form.percentage(), 100) << "a comp left alone is a full one";
    const struct {
        double slider;
        int percentage;
    } cases[] = {{10, 10},  {14, 10},   {15, 20}, {54.9, 50}, {55, 60},  {94, 90},
                 {95, 100}, {100, 100}, {0, 10},  {-20, 10},  {130, 100}};
    for (const auto &c : cases) {
        form.setSliderValue(c.slider);
        EXPECT_EQ(form.percentage(), c.percentage) << c.slider;
    }
    form.setSliderValue(40);
    form.setSliderValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(form.percentage(), 40) << "no number leaves the percentage";
    EXPECT_EQ(OrderCompForm::percentages(), (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(orderCompOffText(70), u"70% off"_s);
    EXPECT_EQ(orderCompedMessage(u"Reef fish"_s, 70), u"Reef fish comped 70%"_s);
}

TEST(OrderItemActionFormsTest, AReasonIsTrimmedAndABlankOneIsNone)
{
    const struct {
        const char *typed;
        std::optional<QString> reason;
    } cases[] = {{"", std::nullopt},
                 {"   ", std::nullopt},
                 {"\t\n", std::nullopt},
                 {"  Birthday ", u"Birthday"_s},
                 {"Spilled  drink", u"Spilled  drink"_s}};
    for (const auto &c : cases) {
        OrderCompForm comp;
        comp.setReasonText(QString::fromUtf8(c.typed));
        EXPECT_EQ(comp.reason(), c.reason) << c.typed;
        OrderVoidForm voiding;
        voiding.setReasonText(QString::fromUtf8(c.typed));
        EXPECT_EQ(voiding.reason(), c.reason) << c.typed;
    }
}

TEST(OrderItemActionFormsTest, AVoidChipFillsTheFieldExceptOtherWhichLeavesIt)
{
    EXPECT_EQ(OrderVoidForm::reasons(),
              (QStringList{u"Guest didn't want"_s, u"Wrong item ordered"_s, u"Kitchen error"_s,
                           u"Sent back"_s, u"Other"_s}));
    OrderVoidForm form;
    EXPECT_EQ(form.chosenReason(), 0) << "the first chip starts chosen";
    EXPECT_TRUE(form.reasonText().isEmpty()) << "but the field starts empty";
    EXPECT_FALSE(form.reason()) << "so an untouched dialog sends nothing";
    EXPECT_FALSE(form.restock());

    form.chooseReason(2);
    EXPECT_EQ(form.reasonText(), u"Kitchen error"_s);
    EXPECT_EQ(form.reason(), u"Kitchen error"_s);
    form.chooseReason(4);
    EXPECT_EQ(form.chosenReason(), 4);
    EXPECT_EQ(form.reasonText(), u"Kitchen error"_s) << "Other keeps the earlier chip's text";
    form.setReasonText(u"Dropped on the floor"_s);
    form.chooseReason(4);
    EXPECT_EQ(form.reasonText(), u"Dropped on the floor"_s);
    form.chooseReason(1);
    EXPECT_EQ(form.reasonText(), u"Wrong item ordered"_s) << "a typed text is replaced";
    form.chooseReason(5);
    form.chooseReason(-1);
    EXPECT_EQ(form.chosenReason(), 1) << "no such chip";
}

TEST(OrderItemActionFormsTest, TheCourseDialogOpensOnTheLinesCourseOnlyWhenItIsLoaded)
{
    const QList<OrderCourseChoice> courses{{u"crs-1"_s, u"Starters"_s}, {u"crs-2"_s, u"Mains"_s}};
    const struct {
        std::optional<QString> lineCourse;
        QString preselected;
    } cases[] = {{u"crs-2"_s, u"crs-2"_s},
                 {u"crs-9"_s, QString()},
                 {QString(), QString()},
                 {std::nullopt, QString()}};
    for (const auto &c : cases)
        EXPECT_EQ(orderCoursePreselection(c.lineCourse, courses), c.preselected)
            << c.lineCourse.value_or(u"(none)"_s).toStdString();
    EXPECT_EQ(orderCoursePreselection(u"crs-1"_s, {}), QString()) << "nothing loaded";
    EXPECT_EQ(orderCourseToSend(QString()), std::nullopt) << "No course sends null";
    EXPECT_EQ(orderCourseToSend(u"crs-1"_s), u"crs-1"_s);
}
