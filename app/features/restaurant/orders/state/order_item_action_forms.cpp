#include "features/restaurant/orders/state/order_item_action_forms.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/restaurant/orders/state/order_entry_lines.h"
#include "foundation/state/provider_container.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

QList<OrderItemAction> orderItemActionsFor(const RestaurantOrderItemModel &line)
{
    if (isWaitingOrderLine(line))
        return {OrderItemAction::assignCourse, OrderItemAction::rush, OrderItemAction::voidItem,
                OrderItemAction::comp, OrderItemAction::remove};
    return {OrderItemAction::rush, OrderItemAction::voidItem, OrderItemAction::comp};
}

QString orderItemActionLabel(OrderItemAction action)
{
    switch (action) {
    case OrderItemAction::assignCourse:
        return u"Assign Course"_s;
    case OrderItemAction::rush:
        return u"Mark as Rush"_s;
    case OrderItemAction::voidItem:
        return u"Void Item"_s;
    case OrderItemAction::comp:
        return u"Comp Item"_s;
    case OrderItemAction::remove:
        return u"Remove Item"_s;
    }
    return {};
}

// ---- comp ----

void OrderCompForm::setSliderValue(double value)
{
    if (!std::isfinite(value))
        return;
    const double steps = std::round(value / kOrderCompPercentageStep);
    const double clamped =
        std::clamp(steps * kOrderCompPercentageStep, double(kOrderCompMinPercentage),
                   double(kOrderCompMaxPercentage));
    m_percentage = int(clamped);
}

QList<int> OrderCompForm::percentages()
{
    QList<int> all;
    for (int value = kOrderCompMinPercentage; value <= kOrderCompMaxPercentage;
         value += kOrderCompPercentageStep)
        all.append(value);
    return all;
}

std::optional<QString> OrderCompForm::reason() const
{
    const QString trimmed = m_reasonText.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString orderCompTitle(const QString &itemName)
{
    return u"Comp "_s + itemName;
}

QString orderCompValueLabel(int percentage)
{
    return QString::number(percentage) + u"%"_s;
}

QString orderCompOffText(int percentage)
{
    return QString::number(percentage) + u"% off"_s;
}

QString orderCompReasonRequiredMessage()
{
    return u"Comp reason is required"_s;
}

QString orderCompedMessage(const QString &itemName, int percentage)
{
    return itemName + u" comped "_s + QString::number(percentage) + u"%"_s;
}

QString orderCompFailedPrefix()
{
    return u"Couldn't comp item: "_s;
}

// ---- void ----

const QStringList &OrderVoidForm::reasons()
{
    static const QStringList all{u"Guest didn't want"_s, u"Wrong item ordered"_s,
                                 u"Kitchen error"_s, u"Sent back"_s, otherReason()};
    return all;
}

QString OrderVoidForm::otherReason()
{
    return u"Other"_s;
}

void OrderVoidForm::chooseReason(int index)
{
    if (index < 0 || index >= reasons().size())
        return;
    m_chosen = index;
    // "Other" leaves the field for the user to type, whatever an earlier chip put there.
    if (reasons().at(index) != otherReason())
        m_reasonText = reasons().at(index);
}

std::optional<QString> OrderVoidForm::reason() const
{
    const QString trimmed = m_reasonText.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString orderVoidTitle(const QString &itemName)
{
    return u"Void "_s + itemName;
}

QString orderVoidRestockTitle()
{
    return u"Return item to stock"_s;
}

QString orderVoidRestockSubtitle()
{
    return u"Only select if the goods can be sold again. Applies when stock was tracked at "
           "submission."_s;
}

QString orderVoidReasonRequiredMessage()
{
    return u"Void reason is required"_s;
}

QString orderVoidedMessage(const QString &itemName)
{
    return itemName + u" voided"_s;
}

QString orderVoidFailedPrefix()
{
    return u"Couldn't void item: "_s;
}

// ---- rush ----

QString orderRushedMessage(const QString &itemName)
{
    return itemName + u" marked rush"_s;
}

// ---- course ----

QCoro::Task<QList<OrderCourseChoice>> loadOrderCourses(ProviderContainer &container)
{
    const std::shared_ptr<RestaurantOrderApi> api = container.read(restaurantOrderApiProvider);
    auto loading = api->getCourses();
    const QList<RestaurantCourse> courses = co_await std::move(loading);
    QList<OrderCourseChoice> choices;
    choices.reserve(courses.size());
    for (const RestaurantCourse &course : courses)
        choices.append({course.id, course.name});
    co_return choices;
}

QString orderCoursePreselection(const std::optional<QString> &lineCourseId,
                                const QList<OrderCourseChoice> &courses)
{
    if (!lineCourseId || lineCourseId->isEmpty())
        return {};
    for (const OrderCourseChoice &course : courses)
        if (course.id == *lineCourseId)
            return course.id;
    return {};
}

std::optional<QString> orderCourseToSend(const QString &chosenId)
{
    if (chosenId.isEmpty())
        return std::nullopt;
    return chosenId;
}

QString orderNoCourseLabel()
{
    return u"No course"_s;
}

QString orderCourseDialogTitle()
{
    return u"Assign Course"_s;
}

QString orderCoursesFailedMessage()
{
    return u"Courses could not be loaded. Check the connection and retry."_s;
}

// ---- fire ----

QString orderCourseFiredMessage()
{
    return u"Course sent to kitchen"_s;
}

QString orderFireFailedPrefix()
{
    return u"Couldn't fire course: "_s;
}

} // namespace kelvra
