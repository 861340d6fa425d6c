#pragma once
// The last step of a payment that settled the order: says the order is paid, prints the
// receipt by itself when the restaurant prints receipts automatically on a thermal printer,
// and offers to print (again), print through the system dialog, save the PDF or e-mail it.
// One receipt action runs at a time; every failure stays inside the dialog, the payment is
// never touched. No printer holds the way out: "Done" closes the dialog while a print is
// still running, and that print ends on its own.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kelvra {

class ProviderContainer;

struct RestaurantReceiptParams {
    RestaurantReceiptParams() {}
    QString orderId;
    QString orderNumber;
    // The selected store the payment was taken in.
    QString restaurantId;
    std::optional<QString> customerEmail;
    // Cash recorded on this device only, waiting to be synchronized.
    bool isOffline = false;
};

class RestaurantReceiptCompletionDialog : public QDialog {
    Q_OBJECT
public:
    // `container` outlives the dialog.
    RestaurantReceiptCompletionDialog(ProviderContainer &container, RestaurantReceiptParams params,
                                      QWidget *parent = nullptr);
    ~RestaurantReceiptCompletionDialog() override;

    bool busy() const { return m_busy; }
    bool printed() const { return m_printed; }
    const std::optional<QString> &error() const { return m_error; }

    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *printedLabel() const { return m_printedLabel; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *emailButton() const { return m_email; }
    QPushButton *shareButton() const { return m_share; }
    QPushButton *systemPrintButton() const { return m_systemPrint; }
    QPushButton *doneButton() const { return m_done; }
    TaskScope &tasks() { return m_tasks; }

    void print(bool system = false);
    void share();
    void email();

    // At the dialog's own width, so the wrapped texts and buttons are measured as shown.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool sameRestaurant() const;
    void sync();
    // One action under the busy flag; ignored while another runs.
    void run(std::function<QCoro::Task<>()> action, const QString &origin);
    QCoro::Task<> runAction(std::function<QCoro::Task<>()> action);
    QCoro::Task<> autoPrint();
    QCoro::Task<> printReceipt(bool system);
    QCoro::Task<> shareReceipt();
    QCoro::Task<> emailReceipt();

    ProviderContainer &m_container;
    RestaurantReceiptParams m_params;
    TaskScope m_tasks;
    bool m_busy = false;
    bool m_printed = false;
    bool m_autoPrintStarted = false;
    std::optional<QString> m_error;

    QWidget *m_scroll = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_printedLabel = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_email = nullptr;
    QPushButton *m_share = nullptr;
    QPushButton *m_systemPrint = nullptr;
    QPushButton *m_done = nullptr;
};

// Shows the dialog modally over `parent` and completes once it has closed.
QCoro::Task<> showRestaurantReceiptCompletionDialog(ProviderContainer &container,
                                                    RestaurantReceiptParams params,
                                                    QWidget *parent);

} // namespace kelvra
