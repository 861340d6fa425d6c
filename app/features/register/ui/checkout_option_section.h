#pragma once
// What the checkout's option sections share: the container and the CheckoutModel they draw,
// a redraw on every change of the cart or the session, the currency code, the header row and
// the short notices.
//
// The model has one change callback and the payment screen holds it, so the screen calls
// refresh() of every section it placed from its own redraw. Sections never touch the model
// from their destructor: the screen drops the model before its child widgets.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/line_icon.h"
#include "ui_common/snack_bar.h"

#include <QtWidgets/QFrame>

#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace kelvra {

class CheckoutModel;
class ProviderContainer;

class CheckoutOptionSection : public QFrame {
    Q_OBJECT
public:
    CheckoutOptionSection(ProviderContainer &container, CheckoutModel &model, QWidget *parent);
    ~CheckoutOptionSection() override;

    // Draws the section from the model, the cart and the session.
    virtual void refresh() = 0;

protected:
    // The selected store's currency code, else "MVR".
    QString currency() const;
    // A green, orange or red notice for 4 seconds over the window.
    void notify(const QString &text, SnackBarTone tone);
    // Starts the redraw on cart and session changes; call once the widgets exist.
    void watchCartAndSession();

    // An icon and a title; the caller appends its own buttons to the row.
    QHBoxLayout *addHeaderRow(LineIcon icon, const QString &title);
    void paintHeader(const QColor &color);
    LineIcon headerIcon() const { return m_headerIconKind; }

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    // Dialog flows started from a tap; each checks the section is still there after a wait.
    TaskScope m_tasks;
    QLabel *m_headerIcon = nullptr;
    QLabel *m_headerTitle = nullptr;

private:
    LineIcon m_headerIconKind = LineIcon::info;
    std::vector<Subscription> m_watch;
};

// A text button with an icon in front, for section headers ("Add", "Apply", "Clear").
QPushButton *checkoutSectionTextButton(const QString &text, std::optional<LineIcon> icon,
                                       const QColor &color, QWidget *parent);
// The amber of applied store credit.
QColor checkoutStoreCreditAmber();

} // namespace kelvra
