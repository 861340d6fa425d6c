#pragma once
// The side rail of wide windows: logo header, the "Sell" and "Manage" sections and the footer
// with the staff member, the bell and the account menu. 240 wide expanded, 68 collapsed.

#include "features/backoffice/ui/backoffice_shell_view.h"

#include <QtWidgets/QFrame>

#include <functional>

class QAbstractButton;
class QVariantAnimation;
class QVBoxLayout;

namespace kelvra {

class BackofficeRail : public QFrame {
    Q_OBJECT
public:
    static constexpr int kExpandedWidth = 240;
    static constexpr int kCollapsedWidth = 68;

    BackofficeRail(bool expanded, std::function<void(bool)> onExpandedChanged,
                   QWidget *parent = nullptr);

    // Rebuilds the content for this build of the shell.
    void present(const BackofficeShellView &view);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // One per visible destination, in order.
    QList<QAbstractButton *> items() const { return m_items; }
    QAbstractButton *toggleButton() const { return m_toggle; }
    QAbstractButton *accountMenuButton() const { return m_account; }

private:
    void rebuild();

    BackofficeShellView m_view;
    bool m_expanded;
    std::function<void(bool)> m_onExpandedChanged;
    QVariantAnimation *m_widthAnimation;
    QWidget *m_body = nullptr;
    QList<QAbstractButton *> m_items;
    QAbstractButton *m_toggle = nullptr;
    QAbstractButton *m_account = nullptr;
};

} // namespace kelvra
