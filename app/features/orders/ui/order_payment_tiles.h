#pragma once
// The payment blocks of the order sheet: one tile per payment movement and the insurance
// claim card.

#include "data/models/order_model.h"
#include "features/orders/state/order_detail_model.h"

#include <QtWidgets/QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace kelvra {

class Clock;

class OrderTransactionTile : public QFrame {
    Q_OBJECT
public:
    OrderTransactionTile(const TransactionModel &transaction, const OrderMoneyFormat &money,
                         const Clock &clock, QWidget *parent = nullptr);

    QString title() const;
    QString amountText() const;
    QStringList lines() const;
    OrderTransactionRole role() const { return m_role; }

private:
    OrderTransactionRole m_role;
    QLabel *m_title = nullptr;
    QLabel *m_amount = nullptr;
    QList<QLabel *> m_lines;
};

// The claim's payer, reference, status and figures. With `onRecordPayment` (write permission,
// a claim not denied, something outstanding) it offers "Record insurer payment"; the sheet
// keeps the button disabled while a recording runs.
class OrderInsuranceClaimCard : public QFrame {
    Q_OBJECT
public:
    OrderInsuranceClaimCard(const OrderInsuranceFigures &figures, const OrderMoneyFormat &money,
                            std::function<void()> onRecordPayment = {}, QWidget *parent = nullptr);

    QStringList texts() const;
    // None without a recording action.
    QPushButton *recordButton() const { return m_record; }
    void setRecording(bool recording);

private:
    QPushButton *m_record = nullptr;
};

} // namespace kelvra
