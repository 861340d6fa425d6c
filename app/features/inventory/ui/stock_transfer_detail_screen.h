#pragma once
// One stock transfer with its lines and the steps its status allows: submit a draft, ship it,
// receive it in full or in part through the receive sheet, cancel it, or delete a draft. Each
// step goes through the transfer controller, which reads the transfer again afterwards. A
// receipt whose outcome is unknown is offered again as "Retry receipt", as it was sent, until a
// definite answer or a read of the transfer since.

#include "data/models/stock_transfer_model.h"
#include "features/inventory/state/stock_transfer_screens_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class Router;

class StockTransferDetailScreen : public QWidget {
    Q_OBJECT
public:
    StockTransferDetailScreen(ProviderContainer &container, Router *router, QString transferId,
                              QWidget *parent = nullptr);

    const QString &transferId() const { return m_transferId; }
    QToolButton *refreshButton() const { return m_refresh; }
    QLabel *messageLabel() const { return m_message; }
    // The body of the loaded transfer, or null.
    QWidget *body() const { return m_body; }
    // The action buttons on show, in order.
    const QList<QPushButton *> &actionButtons() const { return m_actions; }

private:
    // The loaded transfer's card, lines and actions.
    class Body;

    void draw();
    QCoro::Task<> confirmAndRun(TransferDetailAction action);
    QCoro::Task<> receive(StockTransfer transfer);
    void snack(const QString &text);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QString m_transferId;
    TransferStepKeys m_keys;
    QToolButton *m_refresh = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_message = nullptr;
    QVBoxLayout *m_bodyColumn = nullptr;
    QWidget *m_body = nullptr;
    QList<QPushButton *> m_actions;
    std::optional<StockTransfer> m_shown;
    bool m_shownBusy = false;
    bool m_shownWritable = false;
    bool m_shownReceiptHeld = false;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

// The receive sheet: one field per line, started at the line's outstanding quantity.
class ReceiveSheet : public BottomSheet {
    Q_OBJECT
public:
    ReceiveSheet(StockTransfer transfer, QWidget *parent);

    const QList<QLineEdit *> &fields() const { return m_ctrls; }
    QPushButton *allFullButton() const { return m_allFull; }
    QPushButton *allZeroButton() const { return m_allZero; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    // After an accepted close.
    const TransferReceivedQuantities &result() const { return m_result; }

private:
    void confirmReceipt();

    StockTransfer m_transfer;
    QList<QLineEdit *> m_ctrls;
    QPushButton *m_allFull = nullptr;
    QPushButton *m_allZero = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    TransferReceivedQuantities m_result;
};

} // namespace kelvra
