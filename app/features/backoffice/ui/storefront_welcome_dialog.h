#pragma once
// Invites a store administrator whose online store is not set up to finish it: a full-window
// dialog with "Later" over the storefront settings panel. Tapping outside does not close it.

#include <QtWidgets/QDialog>

class QAbstractButton;

namespace kelvra {

class StorefrontWelcomeDialog : public QDialog {
    Q_OBJECT
public:
    // Takes ownership of `panel`.
    StorefrontWelcomeDialog(QWidget *panel, QWidget *parent);

    QAbstractButton *laterButton() const { return m_later; }
    QWidget *panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAbstractButton *m_later;
    QWidget *m_panel;
};

} // namespace kelvra
