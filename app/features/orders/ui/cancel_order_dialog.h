#pragma once
// Asks for an order's cancellation and an optional reason. Only collects the text: the caller
// cancels.
//
//   askCancelOrder(parent)
//     opens it window-modal; the trimmed reason on "Cancel order" (an empty text when none
//     was typed, still a confirmation), none on "Keep order" / Escape.

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class CancelOrderDialog : public QDialog {
    Q_OBJECT
public:
    explicit CancelOrderDialog(QWidget *parent = nullptr);

    // The reason as "Cancel order" returns it.
    QString reason() const;

    QPlainTextEdit *reasonField() const { return m_reason; }
    QPushButton *keepButton() const { return m_keep; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    QPlainTextEdit *m_reason = nullptr;
    QPushButton *m_keep = nullptr;
    QPushButton *m_confirm = nullptr;
};

QCoro::Task<std::optional<QString>> askCancelOrder(QWidget *parent);

} // namespace kelvra
