#pragma once
// "Save as Pending": the order is created now without a tender and paid later. The sheet
// picks the intended method and a note; the flow then offers a customer, a fulfilment and a
// notification before the one guarded submission runs in pending mode.

#include "data/models/split_payment_model.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QList>

#include <functional>
#include <optional>

class QButtonGroup;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class CheckoutModel;
class ProviderContainer;

struct PayLaterChoice {
    SplitPaymentMethod method = SplitPaymentMethod::cash;
    QString note; // as typed
};

class PayLaterSheet : public BottomSheet {
    Q_OBJECT
public:
    PayLaterSheet(QWidget *parent, QList<SplitPaymentMethod> methods, SplitPaymentMethod selected,
                  const QString &note);

    const std::optional<PayLaterChoice> &result() const { return m_result; }
    QList<QPushButton *> methodChips() const { return m_chips; }
    SplitPaymentMethod selectedMethod() const;
    QPlainTextEdit *noteField() const { return m_note; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QList<SplitPaymentMethod> m_methods;
    QList<QPushButton *> m_chips;
    QButtonGroup *m_group = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    std::optional<PayLaterChoice> m_result;
};

// What the flow needs of the payment screen around it.
struct PayLaterHooks {
    // Opens the customer search; whoever is picked becomes the cart's.
    std::function<QCoro::Task<void>()> selectCustomer;
    // The submission in the mode the model's sections say (pending while it runs).
    std::function<QCoro::Task<void>()> processPayment;
};

// The whole flow behind "Create Order & Send for Payment". `screen` going away at any wait
// ends it without submitting.
QCoro::Task<void> openSaveAsPendingSheet(QWidget *screen, ProviderContainer &container,
                                         CheckoutModel &model, PayLaterHooks hooks);

} // namespace kelvra
