#pragma once
// The item actions of the order screen without their widgets: the entries a line's sheet
// offers, the comp form (a percentage in steps of 10, a reason), the void form (the reason
// chips and what each puts in the field, a reason, the restock flag), the course choice and
// what it sends, the texts the flows show, and the course list read from the backend.

#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace kelvra {

class ProviderContainer;

// ---- the sheet ----

// In the order the sheet lists them.
enum class OrderItemAction { assignCourse, rush, voidItem, comp, remove };

// A waiting line (not fired, pending; held or not) offers all five, any other only rush, void
// and comp.
QList<OrderItemAction> orderItemActionsFor(const RestaurantOrderItemModel &line);
// "Assign Course", "Mark as Rush", "Void Item", "Comp Item", "Remove Item".
QString orderItemActionLabel(OrderItemAction action);

// ---- comp ----

inline constexpr int kOrderCompMinPercentage = 10;
inline constexpr int kOrderCompMaxPercentage = 100;
inline constexpr int kOrderCompPercentageStep = 10;

// What the comp dialog holds while it is open.
class OrderCompForm {
public:
    int percentage() const { return m_percentage; }
    // A slider position: rounded to the nearest step, kept within 10 to 100.
    void setSliderValue(double value);
    // 10, 20, ... 100.
    static QList<int> percentages();

    const QString &reasonText() const { return m_reasonText; }
    void setReasonText(QString text) { m_reasonText = std::move(text); }
    // The trimmed reason; none when it is blank (nothing is sent then).
    std::optional<QString> reason() const;

private:
    int m_percentage = kOrderCompMaxPercentage;
    QString m_reasonText;
};

// "Comp " + the name.
QString orderCompTitle(const QString &itemName);
// "70%": the slider's value label.
QString orderCompValueLabel(int percentage);
// "70% off".
QString orderCompOffText(int percentage);
QString orderCompReasonRequiredMessage();
// "<name> comped 70%".
QString orderCompedMessage(const QString &itemName, int percentage);
QString orderCompFailedPrefix();

// ---- void ----

// What the void dialog holds while it is open. The field starts empty although the first chip
// starts chosen: the reason sent is the field's text, never the chip.
class OrderVoidForm {
public:
    // "Guest didn't want", "Wrong item ordered", "Kitchen error", "Sent back", "Other".
    static const QStringList &reasons();
    static QString otherReason();

    int chosenReason() const { return m_chosen; }
    // Chooses chip `index`; every chip but "Other" replaces the field's text with its own.
    void chooseReason(int index);
    const QString &reasonText() const { return m_reasonText; }
    void setReasonText(QString text) { m_reasonText = std::move(text); }
    bool restock() const { return m_restock; }
    void setRestock(bool restock) { m_restock = restock; }
    // The trimmed field; none when it is blank (nothing is sent then).
    std::optional<QString> reason() const;

private:
    int m_chosen = 0;
    QString m_reasonText;
    bool m_restock = false;
};

// "Void " + the name.
QString orderVoidTitle(const QString &itemName);
QString orderVoidRestockTitle();
QString orderVoidRestockSubtitle();
QString orderVoidReasonRequiredMessage();
// "<name> voided".
QString orderVoidedMessage(const QString &itemName);
QString orderVoidFailedPrefix();

// ---- rush ----

// "<name> marked rush".
QString orderRushedMessage(const QString &itemName);

// ---- course ----

struct OrderCourseChoice {
    QString id;
    QString name;
    bool operator==(const OrderCourseChoice &) const = default;
};

// The restaurant's courses, straight from the backend (not through the order holder). Failures
// reach the caller.
QCoro::Task<QList<OrderCourseChoice>> loadOrderCourses(ProviderContainer &container);
// The line's course when one of `courses` has its id, else the empty id of "No course".
QString orderCoursePreselection(const std::optional<QString> &lineCourseId,
                                const QList<OrderCourseChoice> &courses);
// What the assignment sends for a chosen id: none for "No course".
std::optional<QString> orderCourseToSend(const QString &chosenId);
QString orderNoCourseLabel();
QString orderCourseDialogTitle();
QString orderCoursesFailedMessage();

// ---- fire ----

QString orderCourseFiredMessage();
QString orderFireFailedPrefix();

} // namespace kelvra
