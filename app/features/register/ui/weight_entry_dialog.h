#pragma once
// The dialog that sells a weighed or measured variant: typed on its pad or the keyboard, or
// read from the scale, less a tare, priced, and handed to the cart.

#include "features/register/state/weight_entry_controller.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace kelvra {

class DecimalKeypad;
class ProviderContainer;

class WeightEntryDialog : public QDialog {
    Q_OBJECT
public:
    WeightEntryDialog(WeightEntryProductInfo info, VariantModel variant, QString currency,
                      std::shared_ptr<ScaleService> scale, WeightEntryController::LineSink addLine,
                      QWidget *parent = nullptr);
    ~WeightEntryDialog() override;

    WeightEntryController &controller() { return *m_controller; }
    QPushButton *addButton() const { return m_add; }
    DecimalKeypad *keypad() const { return m_keypad; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void showMessage(const QString &text, WeightEntryTone tone);

    std::unique_ptr<WeightEntryController> m_controller;
    QLabel *m_weight = nullptr;
    QLabel *m_tare = nullptr;
    QLabel *m_net = nullptr;
    QWidget *m_tareRow = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_tareButton = nullptr;
    DecimalKeypad *m_keypad = nullptr;
    QPushButton *m_add = nullptr;
};

// Opens the dialog over `parent`; a tap outside does not close it. A result once a line went
// to the cart, nothing after Cancel, the close button or Escape.
QCoro::Task<std::optional<WeightEntryResult>> showWeightEntryDialog(QWidget *parent,
                                                                    ProviderContainer &container,
                                                                    WeightEntryProductInfo info,
                                                                    VariantModel variant);

} // namespace kelvra
