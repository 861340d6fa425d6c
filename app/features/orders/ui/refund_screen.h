#pragma once
// Refunding one retail order, in full or by whole units of its lines, with a reason and a
// restock choice: the server prices the refund, the user confirms the priced amount, then the
// refund is sent. The screen shows the state of its RefundController and calls it: the
// controller keeps the refund's key and holds a refund whose outcome is unknown, on which the
// form locks with "Retry refund" until a definite answer. The controller checks the refund
// right itself, so the route cannot reach the form without it.

#include "features/orders/state/refund_controller.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace kelvra {

class OrderSheetShell;
class ProviderContainer;

class RefundScreen : public QWidget {
    Q_OBJECT
public:
    using View = RefundController::View;

    RefundScreen(ProviderContainer &container, QString orderId, QWidget *parent = nullptr);
    ~RefundScreen() override;

    // How the screen closes itself: with true after a refund, false otherwise.
    void setCloseHandler(std::function<void(bool refunded)> close) { m_close = std::move(close); }

    View view() const { return m_controller->view(); }
    OrderSheetShell *shell() const { return m_shell; }
    const RefundController &controller() const { return *m_controller; }
    const RefundForm &form() const { return m_controller->form(); }
    bool isProcessing() const { return m_controller->isProcessing(); }
    // A refund whose outcome is unknown holds the form until it is answered, across openings.
    bool isLocked() const { return m_controller->isLocked(); }
    QPushButton *processButton() const { return m_process; }
    QRadioButton *fullChoice() const { return m_full; }
    QRadioButton *partialChoice() const { return m_partial; }
    QPushButton *plusButton(const QString &lineId) const;
    QPushButton *minusButton(const QString &lineId) const;
    QWidget *lineRow(const QString &lineId) const;
    QPushButton *reasonChip(const QString &reason) const;
    QPlainTextEdit *customReasonField() const { return m_customReason; }
    QCheckBox *restockSwitch() const { return m_restock; }
    QLabel *amountLabel() const { return m_amount; }
    // Runs the button's action; the returned task ends with it.
    QCoro::Task<> processRefund();

private:
    QCoro::Task<> loadOrder();
    QCoro::Task<bool> confirmRefund(RefundController::Confirmation confirmation);
    QCoro::Task<> showRefunded(std::optional<Money> amount);
    // Rebuilds the body when the view changed, else brings the form up to date.
    void render();
    void showMessage(QWidget *body);
    void showForm();
    QWidget *buildForm();
    void refreshForm();
    void finish(bool refunded);
    QString money(double amount) const;

    std::unique_ptr<RefundController> m_controller;
    std::function<void(bool)> m_close;
    TaskScope m_tasks;
    std::optional<View> m_shown; // the view the body was built for

    OrderSheetShell *m_shell = nullptr;
    QRadioButton *m_full = nullptr;
    QRadioButton *m_partial = nullptr;
    QWidget *m_linesCard = nullptr;
    QHash<QString, QPushButton *> m_plus;
    QHash<QString, QPushButton *> m_minus;
    QHash<QString, QLabel *> m_counts;
    QHash<QString, QWidget *> m_rows;
    QHash<QString, QPushButton *> m_chips;
    QPlainTextEdit *m_customReason = nullptr;
    QCheckBox *m_restock = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_lockNote = nullptr;
    QPushButton *m_process = nullptr;
};

// Opens the refund screen for the order in a sheet over `caller`'s window. True when a
// refund was made; none when the sheet was closed any other way.
QCoro::Task<std::optional<bool>> showRefundSheet(QWidget *caller, ProviderContainer &container,
                                                 QString orderId);

} // namespace kelvra
