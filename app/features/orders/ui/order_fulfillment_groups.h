#pragma once
// The "Fulfillment locations" section of the order sheet: one card per stock location that
// holds lines of the order, each listing its lines and, while the order still allows it,
// fulfilling that location's outstanding lines or moving their reservation elsewhere. One
// action runs at a time (a press while one runs does nothing); the section's own label is the
// sheet's.
//
//   OrderFulfillmentGroups(container, order, canFulfill, onFulfill, parent)
//     `canFulfill`: the user's fulfil permission.
//     `onFulfill(lines, locationName)`: fulfils those outstanding lines from that location
//       (the sheet's fulfil dialog, then the fulfilment's creation); true when one was
//       recorded, false when the user cancelled; a failure is reported here. Without it
//       (an empty function) "Fulfill these items" is not offered.
//   setOrder(order): a fresh copy of the order after a reload; a running action goes on.
//   changed(): an action succeeded; the sheet reloads the order list, the order, its
//     fulfilments and its timeline.

#include "data/models/order_model.h"
#include "features/orders/state/order_fulfillment_rules.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class OrderFulfillmentGroups : public QWidget {
    Q_OBJECT
public:
    using FulfillLines =
        std::function<QCoro::Task<bool>(QList<LineItemModel> lines, QString locationName)>;

    OrderFulfillmentGroups(ProviderContainer &container, OrderModel order, bool canFulfill,
                           FulfillLines onFulfill, QWidget *parent = nullptr);
    ~OrderFulfillmentGroups() override;

    void setOrder(OrderModel order);
    const OrderModel &order() const { return m_order; }
    bool isBusy() const { return m_busy; }

    // What each card offers, in group order (nullptr where the action is not offered).
    QList<QLabel *> groupHeadings() const { return m_headings; }
    QList<QPushButton *> fulfillButtons() const { return m_fulfillButtons; }
    QList<QPushButton *> changeLocationButtons() const { return m_changeButtons; }
    QProgressBar *busyBar() const { return m_busyBar; }
    QLabel *serverNotice() const { return m_notice; }

    // The two actions of group `index`, as its buttons start them.
    void fulfillGroup(int index);
    void changeGroupLocation(int index);

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void refreshBusy();
    void runAction(std::function<QCoro::Task<bool>()> action);
    QCoro::Task<> runActionTask(std::function<QCoro::Task<bool>()> action);
    QCoro::Task<bool> changeLocation(QList<LineItemModel> lines);

    ProviderContainer &m_container;
    OrderModel m_order;
    bool m_canFulfill;
    FulfillLines m_onFulfill;
    bool m_busy = false;
    QList<OrderFulfillmentGroup> m_groups;
    QVBoxLayout *m_cards = nullptr;
    QList<QLabel *> m_headings;
    QList<QPushButton *> m_fulfillButtons;
    QList<QPushButton *> m_changeButtons;
    QProgressBar *m_busyBar = nullptr;
    QLabel *m_notice = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
