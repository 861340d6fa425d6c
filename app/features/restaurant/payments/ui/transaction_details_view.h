#pragma once
// One payment transaction opened from the transactions screen: its payment, audit details,
// refund history and receipts, and the manual refund form. The view belongs to the restaurant
// selected when it opened; once another is selected its refund and receipt actions are gone.
// While an action runs every button is disabled and the view cannot be left.

#include "data/models/restaurant/payment_transaction.h"
#include "features/restaurant/payments/state/payment_refund_form.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class TransactionDetailsView : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogWidth = 680;
    // Opens the cash drawer screen as a full page above the view; none hides the button.
    using OpenCashDrawer = std::function<void(QWidget *over)>;

    TransactionDetailsView(ProviderContainer &container, PaymentTransaction transaction,
                           std::optional<QString> restaurantId, OpenCashDrawer openCashDrawer,
                           QWidget *parent);
    ~TransactionDetailsView() override;

    const PaymentRefundForm &form() const { return m_form; }
    bool refundMode() const { return m_refundMode; }
    bool busy() const { return m_busy; }
    bool restaurantUnchanged() const;

    QLabel *titleLabel() const { return m_title; }
    QLabel *errorLabel() const { return m_error; }
    QToolButton *closeButton() const { return m_close; }
    QPushButton *secondaryButton() const { return m_secondary; }
    // "Record refund" / "Confirm refund" / "Recording..."; none without a refund.
    QPushButton *primaryButton() const { return m_primary; }
    QPushButton *viewReceiptButton() const { return m_viewReceipt; }
    QLabel *policyLabel() const { return m_policy; }
    QLineEdit *amountEdit() const { return m_amount; }
    QLineEdit *tipEdit() const { return m_tip; }
    QLineEdit *reasonEdit() const { return m_reason; }
    QCheckBox *confirmBox() const { return m_confirm; }
    QPushButton *fullAmountButton() const { return m_fullAmount; }
    QPushButton *retryItemsButton() const { return m_retryItems; }
    QLabel *totalLabel() const { return m_total; }
    QWidget *refundForm() const { return m_formPage; }
    // The plus and minus buttons of a returned item.
    QToolButton *addItemButton(const QString &orderItemId) const;
    QToolButton *removeItemButton(const QString &orderItemId) const;

    // The primary button's action.
    void advance();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    QWidget *buildSummary();
    QWidget *buildDetails();
    QWidget *buildForm();
    void rebuildItems();
    void refresh();
    void place();
    void setBusy(bool busy);
    QCoro::Task<> loadReturnItems();
    QCoro::Task<> runRefund();
    QCoro::Task<> runReceipt();
    QCoro::Task<> runRefundReceipt(QString refundId);
    QCoro::Task<> runPrint(std::optional<QString> refundId, QPointer<QWidget> over);

    ProviderContainer &m_container;
    PaymentTransaction m_transaction;
    std::optional<QString> m_restaurantId;
    OpenCashDrawer m_openCashDrawer;
    PaymentRefundForm m_form;
    bool m_refundMode = false;
    bool m_busy = false;
    bool m_loadingItems = false;
    bool m_validated = false;

    QLabel *m_title = nullptr;
    QLabel *m_error = nullptr;
    QToolButton *m_close = nullptr;
    QWidget *m_detailsPage = nullptr;
    QPushButton *m_viewReceipt = nullptr;
    QList<QPair<QToolButton *, QString>> m_refundReceipts;
    QLabel *m_policy = nullptr;
    QWidget *m_formPage = nullptr;
    QProgressBar *m_itemsProgress = nullptr;
    QWidget *m_items = nullptr;
    QVBoxLayout *m_itemsColumn = nullptr;
    QPushButton *m_retryItems = nullptr;
    QPushButton *m_cashDrawer = nullptr;
    QPushButton *m_fullAmount = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_amountError = nullptr;
    QLineEdit *m_tip = nullptr;
    QLabel *m_tipError = nullptr;
    QLineEdit *m_reason = nullptr;
    QLabel *m_reasonCount = nullptr;
    QLabel *m_reasonError = nullptr;
    QLabel *m_total = nullptr;
    QCheckBox *m_confirm = nullptr;
    QPushButton *m_secondary = nullptr;
    QPushButton *m_primary = nullptr;
    struct ItemControls {
        QString id;
        QToolButton *minus = nullptr;
        QToolButton *plus = nullptr;
        QLabel *count = nullptr;
        QCheckBox *restock = nullptr;
    };
    QList<ItemControls> m_itemControls;
    Subscription m_restaurantWatch;
    TaskScope m_scope;
};

// The money text of the transactions pages: "USD 1,234.50".
QString paymentMoney(const Money &amount);

} // namespace kelvra
