#pragma once
// The order screen's "Take Payment" sheet: one payment against the order or one of its split
// checks, over an OrderPaymentForm. It closes only by "Cancel" or by a recorded payment (a tap
// beside it, a drag or Escape leave it open), and it records through CurrentOrderNotifier; a
// recorded payment whose table release failed is followed by the release alone.
// Its customer display calls are started without waiting: no display holds the payment or
// the sheet's closing.

#include "features/restaurant/orders/state/order_payment_form.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ProviderContainer;
class TableOrderScreen;

// What the bank-transfer wait answers when it closes with a result: the chosen captured bank
// alert, or none for a transfer confirmed by hand.
struct RestaurantTransferAwaitAnswer {
    std::optional<QString> matchedTransferId;
};

// The bank-transfer check the sheet offers, from transfer capture.
struct RestaurantPaymentTransferWait {
    // Whether choosing "Bank transfer" opens the wait by itself: monitoring on, its checkout
    // dialog on and automatic mode. Raises when the settings cannot be read.
    std::function<QCoro::Task<bool>()> automaticWanted;
    // The wait over `over` for `amount`: none when closed without a result.
    std::function<QCoro::Task<std::optional<RestaurantTransferAwaitAnswer>>(
        QWidget *over, QString currency, Money amount)>
        await;
};

class RestaurantPaymentSheet : public BottomSheet {
    Q_OBJECT
public:
    struct Options {
        Options() {}
        // Opens the cash drawer page over the sheet; none hides "Check / open cash drawer".
        std::function<void(QWidget *over)> openCashDrawer;
        // None: "Bank transfer" only selects the tender and "Verify transfer now" is not
        // offered; the check box confirms the transfer.
        std::optional<RestaurantPaymentTransferWait> transferWait;
    };

    RestaurantPaymentSheet(TableOrderScreen &screen, OrderPaymentOpening opening, QString requestId,
                           Options options = {});
    ~RestaurantPaymentSheet() override;

    const OrderPaymentForm &form() const { return m_form; }

    QLabel *titleLabel() const { return m_title; }
    QLabel *balanceLabel() const { return m_balance; }
    QLabel *offlineNoteLabel() const { return m_offlineNote; }
    QPushButton *breakdownToggle() const { return m_breakdownToggle; }
    QWidget *breakdownRows() const { return m_breakdownRows; }
    QPushButton *tenderChip(PaymentTender tender) const { return m_tenderChips.value(tender); }
    QLabel *externalNoteLabel() const { return m_externalNote; }
    QLineEdit *amountField() const { return m_amount; }
    QLabel *tipNoteLabel() const { return m_tipNote; }
    const QList<QPushButton *> &tipChips() const { return m_tipChips; }
    QLineEdit *tipField() const { return m_tip; }
    QWidget *cashSection() const { return m_cashSection; }
    QLabel *cashNoteLabel() const { return m_cashNote; }
    // Null when the drawer page is not offered.
    QPushButton *drawerButton() const { return m_drawer; }
    QLineEdit *cashReceivedField() const { return m_cashReceived; }
    QLabel *changeLabel() const { return m_change; }
    QWidget *externalSection() const { return m_externalSection; }
    QLabel *referenceLabel() const { return m_referenceLabel; }
    QLineEdit *referenceField() const { return m_reference; }
    // Null without a transfer wait.
    QPushButton *verifyButton() const { return m_verify; }
    QCheckBox *confirmationBox() const { return m_confirmation; }
    QLabel *collectLabel() const { return m_collect; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *lockedNoteLabel() const { return m_lockedNote; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *recordButton() const { return m_record; }
    TaskScope &tasks() { return m_tasks; }

    // "Record payment".
    void record();
    // The bank-transfer check; `automatic` when choosing the tender started it.
    void checkTransfer(bool automatic = false);
    // Only "Cancel" closes the sheet unrecorded.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void sync();
    void cancel();
    void say(const QString &text);
    QCoro::Task<> runRecord();
    QCoro::Task<> runTransferCheck(bool automatic);

    ProviderContainer &m_container;
    QPointer<TableOrderScreen> m_screen;
    OrderPaymentForm m_form;
    Options m_options;
    TaskScope m_tasks;
    bool m_syncing = false;

    QLabel *m_title = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_offlineNote = nullptr;
    QPushButton *m_breakdownToggle = nullptr;
    QWidget *m_breakdownRows = nullptr;
    QMap<PaymentTender, QPushButton *> m_tenderChips;
    QLabel *m_externalNote = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_tipNote = nullptr;
    QList<QPushButton *> m_tipChips;
    QLineEdit *m_tip = nullptr;
    QWidget *m_cashSection = nullptr;
    QLabel *m_cashNote = nullptr;
    QPushButton *m_drawer = nullptr;
    QLineEdit *m_cashReceived = nullptr;
    QLabel *m_change = nullptr;
    QWidget *m_externalSection = nullptr;
    QLabel *m_referenceLabel = nullptr;
    QLineEdit *m_reference = nullptr;
    QPushButton *m_verify = nullptr;
    QCheckBox *m_confirmation = nullptr;
    QLabel *m_collect = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_lockedNote = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_record = nullptr;
};

} // namespace kelvra
