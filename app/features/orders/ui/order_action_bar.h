#pragma once
// The last block of the order sheet: the actions the signed-in user may take on the order now
// (orderActionButtons), each collecting its inputs through its dialog, then running under the
// sheet's one busy flag: while one runs every button is disabled and the bar is covered. A
// success says "<label> succeeded" and reloads the orders list, the order, its fulfilments and
// its events; a cancellation also closes the sheet. With no button the bar shows a lock line.
//
//   OrderActionBar(container, inputs, runner, documents, parent)
//     `runner`: the sheet's busy flag and messages, shared with `documents` (the receipt and
//     invoice actions).
//   setInputs(inputs): the order as reloaded; the buttons follow it, a running action goes on.
//   runAction(label, action, popOnSuccess): the common runner of the actions.
//   refreshAll(): the reloads that follow a change.
//   closeSheetRequested(): a cancellation went through.

#include "features/orders/state/order_action_rules.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/action_runner.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;

namespace kelvra {

class BusyOverlay;
class OrderDocumentActions;
class ProviderContainer;

class OrderActionBar : public QWidget {
    Q_OBJECT
public:
    // Narrower than this, the buttons stack in one column.
    static constexpr int kFlowMinWidth = 480;

    OrderActionBar(ProviderContainer &container, OrderActionBarInputs inputs, ActionRunner *runner,
                   OrderDocumentActions *documents, QWidget *parent = nullptr);
    ~OrderActionBar() override;

    void setInputs(OrderActionBarInputs inputs);
    const OrderActionBarInputs &inputs() const { return m_inputs; }

    bool isBusy() const { return m_runner->isBusy(); }
    ActionRunner *runner() const { return m_runner; }
    bool runAction(QString label, ActionRunner::Action action, bool popOnSuccess = false);
    void refreshAll();

    // What the bar offers now, in order.
    QList<OrderActionButton> offered() const { return m_offered; }
    QList<QPushButton *> buttons() const { return m_buttons; }
    QStringList buttonLabels() const;
    QPushButton *button(OrderActionKind kind) const;
    QLabel *lockedLine() const { return m_locked; }
    bool isStacked() const { return m_stacked; }
    BusyOverlay *busyOverlay() const { return m_overlay; }

    // As pressing the button of `kind`.
    void trigger(OrderActionKind kind);

Q_SIGNALS:
    void closeSheetRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void refreshBusy();
    QPushButton *makeActionButton(const OrderActionButton &button);
    bool isShown() const;
    QCoro::Task<> onCancel();
    QCoro::Task<> onMarkPaid();
    QCoro::Task<> onUpdateTracking();
    QCoro::Task<> onFulfill();
    QCoro::Task<> onAssignCustomer();
    void onPickup();
    QCoro::Task<> onAdjustItems(bool exchange);
    QCoro::Task<> onSettleExcess();
    QCoro::Task<> onEditDetails();
    QCoro::Task<> onRefund();
    QCoro::Task<> onPaymentProofs();

    ProviderContainer &m_container;
    OrderActionBarInputs m_inputs;
    ActionRunner *m_runner;
    OrderDocumentActions *m_documents;
    QList<OrderActionButton> m_offered;
    QList<QPushButton *> m_buttons;
    QWidget *m_area = nullptr;
    QLabel *m_locked = nullptr;
    BusyOverlay *m_overlay = nullptr;
    bool m_stacked = true;
    TaskScope m_tasks;
};

} // namespace kelvra
