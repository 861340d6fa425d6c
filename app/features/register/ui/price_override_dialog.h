#pragma once
// The dialog that changes one cart line's price, always with a reason, or puts an overridden
// line back to its price from before.

#include "features/register/state/price_override_controller.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ProviderContainer;

class PriceOverrideDialog : public QDialog {
    Q_OBJECT
public:
    PriceOverrideDialog(CartItem item, QString currency, QString staffName, bool permitted,
                        PriceOverrideController::Actions actions, QWidget *parent = nullptr);

    PriceOverrideController &controller() { return *m_controller; }
    QLineEdit *priceField() const { return m_price; }
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *resetButton() const { return m_reset; }
    // The confirmation once applied or reset, for the caller to show.
    const QString &confirmation() const { return m_confirmation; }

    void done(int result) override;

private:
    void showError();

    std::unique_ptr<PriceOverrideController> m_controller;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_reason = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_reset = nullptr;
    QString m_confirmation;
};

// True once the line's price was overridden or reset, false after Cancel or Escape. The right
// is checked for the screen only; the line keeps what the backend needs to check it again.
QCoro::Task<bool> showPriceOverrideDialog(QWidget *parent, ProviderContainer &container,
                                          CartItem item);

} // namespace kelvra
