#pragma once
// Refunding one retail order, in full or by whole units of its lines, with a reason and a
// restock choice: the server prices the refund, the user confirms the priced amount, then the
// refund is sent. A line offers only the units its returns do not already hold, and a priced
// refund above what the order still has to give back is refused before it is sent. The refund
// carries one key per opening of the screen; when its outcome is unknown (time-out, no answer,
// 429, 5xx, an unreadable answer) the form locks on "Retry refund", which sends the same
// request again, and only a definite answer frees it. The refund service holds that request
// for the order, so the screen opened again offers the same retry. The screen checks the
// refund right itself, so the route cannot reach the form without it.

#include "features/orders/state/refund_form.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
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
    enum class View { notPermitted, loading, failed, notFound, notRefundable, form };

    RefundScreen(ProviderContainer &container, QString orderId, QWidget *parent = nullptr);
    ~RefundScreen() override;

    // How the screen closes itself: with true after a refund, false otherwise.
    void setCloseHandler(std::function<void(bool refunded)> close) { m_close = std::move(close); }

    View view() const { return m_view; }
    OrderSheetShell *shell() const { return m_shell; }
    const RefundForm &form() const { return m_form; }
    bool isProcessing() const { return m_processing; }
    // A refund whose outcome is unknown holds the form until it is answered, across openings.
    bool isLocked() const { return m_pending.has_value(); }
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
    QCoro::Task<> sendRefund(RefundRequest request);
    QCoro::Task<bool> confirmRefund(std::optional<QString> reason, double amount, bool restock);
    QCoro::Task<> showRefunded(std::optional<double> amount);
    void showMessage(QWidget *body);
    void showForm();
    QWidget *buildForm();
    void refreshForm();
    void finish(bool refunded);
    QString money(double amount) const;

    ProviderContainer &m_container;
    QString m_orderId;
    QString m_currency;
    // Made once per opening; renewed only after a definite refusal, when no refund happened.
    QString m_idempotencyKey;
    std::function<void(bool)> m_close;
    TaskScope m_tasks;

    View m_view = View::loading;
    RefundForm m_form;
    bool m_processing = false;
    std::optional<RefundRequest> m_pending;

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
