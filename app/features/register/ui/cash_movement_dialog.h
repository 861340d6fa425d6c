#pragma once
// Cash put into or taken out of the till drawer during a session: an amount (at most two
// decimals) and a reason. Confirming needs an amount above 0; the movement goes through the
// session holder and its outcome is told in a floating message above the register's cart bar.

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class ProviderContainer;

class CashMovementDialog : public QDialog {
    Q_OBJECT
public:
    CashMovementDialog(bool cashIn, const QString &currency, QWidget *parent);

    bool isCashIn() const { return m_cashIn; }
    QLineEdit *amountField() const { return m_amount; }
    QPlainTextEdit *reasonField() const { return m_reason; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The typed amount in cents, read to the cent; 0 when it does not read as one.
    qint64 amountCents() const;
    // The typed reason, or "Cash in" / "Cash out" when left empty.
    QString reason() const;

private:
    void confirm();

    bool m_cashIn;
    QLineEdit *m_amount = nullptr;
    QPlainTextEdit *m_reason = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The whole movement: the dialog, then cash in or out through the session holder and the
// green or red message over `screen`. Nothing happens after `screen` has gone.
QCoro::Task<> showCashMovementDialog(QWidget *screen, ProviderContainer &container, bool cashIn);

} // namespace kelvra
