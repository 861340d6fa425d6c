#pragma once
// The payment blocks of the order sheet: one tile per payment movement and the insurance
// claim card.

#include "data/models/order_model.h"
#include "features/orders/state/order_detail_model.h"

#include <QtWidgets/QFrame>

class QLabel;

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

// The claim's payer, reference, status and figures. Recording a payment is offered by the
// sheet only once that dialog exists; until then the card has no action.
class OrderInsuranceClaimCard : public QFrame {
    Q_OBJECT
public:
    OrderInsuranceClaimCard(const OrderInsuranceFigures &figures, const OrderMoneyFormat &money,
                            QWidget *parent = nullptr);

    QStringList texts() const;
};

} // namespace kelvra
