#pragma once
// Asks how an order was paid: a gateway and an optional note. Only collects them: the caller
// marks the order paid.
//
//   askMarkPaid(parent)
//     opens it window-modal; on "Confirm" the chosen gateway ("cash" untouched) and the
//     trimmed note (absent when empty); none on "Cancel" / Escape.

#include "features/orders/state/order_action_rules.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class MarkPaidDialog : public QDialog {
    Q_OBJECT
public:
    explicit MarkPaidDialog(QWidget *parent = nullptr);

    MarkPaidResult result() const;

    QComboBox *gatewayBox() const { return m_gatewayBox; }
    QPlainTextEdit *noteField() const { return m_note; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    QString m_gateway = QStringLiteral("cash");
    QComboBox *m_gatewayBox = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};

QCoro::Task<std::optional<MarkPaidResult>> askMarkPaid(QWidget *parent);

} // namespace kelvra
