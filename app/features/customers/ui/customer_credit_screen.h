#pragma once
// One customer's credit account ("/customers/:id/credit"): the limit, the amount used and
// available with the share of the limit used, the outstanding on-credit orders and the
// repayments. Repayments (for the account or one order) go through the repayment dialog,
// which stays open while the write runs and offers the same repayment again when its outcome
// is unknown, also on a screen opened after the one that sent it was left (the repayment is
// held for the store's session, not by the screen). A statement for a chosen period opens in
// a bottom sheet, with its PDF.

#include "data/models/customer_model.h"
#include "data/repositories/customer_credit.h"
#include "features/customers/state/customer_credit_controller.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class PageStateView;
class ProviderContainer;
class Router;

// "Record Credit Repayment". Save checks the amount and asks the screen to send it; while
// the repayment runs every button is disabled and the dialog cannot be dismissed. After an
// uncertain outcome the same repayment is shown, fields locked, with "Retry".
class CustomerCreditRepaymentDialog : public QDialog {
    Q_OBJECT
public:
    CustomerCreditRepaymentDialog(const QString &currency, QWidget *parent = nullptr);

    void setAmountText(const QString &text);
    // The repayment sent before whose outcome is unknown: its values, locked, and "Retry".
    void showPending(const CustomerCreditPendingRepayment &pending);
    void setBusy(bool busy);
    void showError(const QString &text);
    bool isBusy() const { return m_busy; }
    bool isRetry() const { return m_retry; }
    // The form as typed; none (with the error shown) when the amount is not valid.
    std::optional<CustomerCreditRepaymentForm> readForm();

    QLineEdit *amountField() const { return m_amount; }
    QComboBox *methodField() const { return m_method; }
    QLineEdit *referenceField() const { return m_reference; }
    QPlainTextEdit *noteField() const { return m_note; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void reject() override;

Q_SIGNALS:
    void saveRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void lockFields(bool locked);

    QLineEdit *m_amount = nullptr;
    QComboBox *m_method = nullptr;
    QLineEdit *m_reference = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_busy = false;
    bool m_retry = false;
};

// The statement of one period: the customer and the period, four figures with thousands
// grouped, and the transactions in the server's order. "PDF" runs the given action.
class CustomerCreditStatementSheet : public QWidget {
    Q_OBJECT
public:
    CustomerCreditStatementSheet(const CustomerModel &customer,
                                 const CustomerCreditStatement &statement, QString currency,
                                 std::function<void()> onPdf, QWidget *parent = nullptr);

    QPushButton *pdfButton() const { return m_pdf; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    // "Opening", "Charges", "Repayments", "Closing" with their values, in order.
    QStringList figureTexts() const { return m_figures; }
    // One "description|date  •  reference|amount|Bal: …" per transaction.
    QStringList transactionTexts() const { return m_transactions; }

private:
    QPushButton *m_pdf = nullptr;
    QLabel *m_subtitle = nullptr;
    QStringList m_figures;
    QStringList m_transactions;
};

class CustomerCreditScreen : public QWidget {
    Q_OBJECT
public:
    CustomerCreditScreen(ProviderContainer &container, Router &router, QString customerId,
                         QWidget *parent = nullptr);
    ~CustomerCreditScreen() override;

    CustomerCreditController &controller() { return *m_controller; }
    // For tests: where fetched PDFs go instead of the Downloads folder.
    void setShareForTests(CustomerCreditController::Share share);

    QLabel *titleLabel() const { return m_title; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *statementButton() const { return m_statement; }
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *repaymentButton() const { return m_fab; }
    QPushButton *retryButton() const { return m_retryButton; }
    QLabel *errorLabel() const { return m_errorLabel; }
    PageStateView *body() const { return m_body; }
    QProgressBar *usageBar() const { return m_bar; }
    QColor usageBarColor() const { return m_barColor; }
    QLabel *usageLabel() const { return m_usage; }
    // The per-order repayment buttons, in order.
    QList<QToolButton *> orderRepaymentButtons() const { return m_orderButtons; }
    CustomerCreditRepaymentDialog *repaymentDialog() const { return m_dialog; }
    BottomSheet *statementSheet() const { return m_sheet; }

    void recordRepayment(std::optional<QString> orderId = std::nullopt,
                         std::optional<double> suggestedAmount = std::nullopt);
    void openStatement();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void rebuildList();
    void placeFab();
    void leave();
    void sendRepayment(std::optional<QString> orderId);
    QCoro::Task<> sendRepaymentTask(QPointer<CustomerCreditRepaymentDialog> dialog,
                                    std::optional<CustomerCreditRepaymentForm> form,
                                    std::optional<QString> orderId);
    QCoro::Task<> openStatementTask();
    QCoro::Task<> downloadPdfTask(QDate from, QDate to, QPointer<QPushButton> button);
    QWidget *summaryCard(const CustomerCreditSummary &summary, QWidget *parent);
    QWidget *ordersCard(const CustomerCreditSummary &summary, QWidget *parent);
    QWidget *repaymentsCard(const CustomerCreditSummary &summary, QWidget *parent);

    ProviderContainer &m_container;
    Router &m_router;
    std::unique_ptr<CustomerCreditController> m_controller;
    QLabel *m_title = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_statement = nullptr;
    QToolButton *m_refresh = nullptr;
    PageStateView *m_body = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_retryButton = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_fab = nullptr;
    QProgressBar *m_bar = nullptr;
    QColor m_barColor;
    QLabel *m_usage = nullptr;
    QList<QToolButton *> m_orderButtons;
    QPointer<CustomerCreditRepaymentDialog> m_dialog;
    QPointer<BottomSheet> m_sheet;
    QPointer<QDialog> m_progress;
    TaskScope m_tasks;
};

} // namespace kelvra
