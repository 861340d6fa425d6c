#pragma once
// The checkout's "Tip" section: four preset tiles (10, 15, 18, 20 % of the cart subtotal), a
// "Custom" tile opening the custom tip dialog, "Clear", and the strip with the tip chosen.
//
//   CheckoutTipSection(ProviderContainer &container, CheckoutModel &model, QWidget *parent)
//
// No hooks: every change goes through the model (CheckoutModel::setTip), whose change callback
// the screen holds; the screen calls refresh() from its redraw. The section also redraws on
// cart and session changes by itself.

#include "features/register/ui/checkout_option_section.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QVariantAnimation;

namespace kelvra {

// One selectable tile: the secondary colour with its on-colour label when selected, the
// surface with a faint outline otherwise; the change fades over 150 ms.
class TipButton : public QPushButton {
    Q_OBJECT
public:
    TipButton(const QString &label, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // How far the look has gone towards selected (0 to 1).
    qreal selectedShare() const { return m_share; }

private:
    void paintLook(qreal selectedShare);

    bool m_selected = false;
    qreal m_share = 0;
    QVariantAnimation *m_fade = nullptr;
};

// "Custom Tip": one amount field; Apply (or Enter) answers the field read as a number, any
// text that is not one as 0; Cancel answers nothing.
class CustomTipDialog : public QDialog {
    Q_OBJECT
public:
    CustomTipDialog(const QString &currency, const QString &prefill, QWidget *parent = nullptr);

    QLineEdit *amountField() const { return m_amount; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *cancelButton() const { return m_cancel; }
    const std::optional<double> &answer() const { return m_result; }

private:
    QLineEdit *m_amount = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_cancel = nullptr;
    std::optional<double> m_result;
};

class CheckoutTipSection : public CheckoutOptionSection {
    Q_OBJECT
public:
    CheckoutTipSection(ProviderContainer &container, CheckoutModel &model,
                       QWidget *parent = nullptr);

    void refresh() override;

    // The preset tiles in order, then "Custom".
    QList<TipButton *> tiles() const { return m_tiles; }
    QPushButton *clearButton() const { return m_clear; }
    QWidget *summaryStrip() const { return m_summary; }
    QLabel *summaryLabel() const { return m_summaryLabel; }
    QLabel *summaryAmount() const { return m_summaryAmount; }

    // Opens the custom tip dialog and applies a typed tip above zero.
    QCoro::Task<void> showCustomTipDialog();

private:
    QList<TipButton *> m_tiles;
    QPushButton *m_clear = nullptr;
    QFrame *m_summary = nullptr;
    QLabel *m_summaryIcon = nullptr;
    QLabel *m_summaryLabel = nullptr;
    QLabel *m_summaryAmount = nullptr;
    bool m_dialogOpen = false;
};

} // namespace kelvra
