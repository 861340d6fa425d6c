#pragma once
// The body of a screen that loads a list: loading, failed, nothing to show, or the list. One
// stack with a page per state, so a screen only says which state it is in. The loading page
// (a busy bar in the middle) is built in; the screen gives the others. Several states may
// share one page, such as a scroll area that also carries the empty and error messages.

#include "ui_common/page_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStackedWidget>

#include <array>

namespace kelvra {

class PageStateView : public QStackedWidget {
    Q_OBJECT
public:
    explicit PageStateView(QWidget *parent = nullptr);

    PageState state() const { return m_state; }
    // Shows the state's page; a state without a page keeps the page shown.
    void setState(PageState state);

    // The page shown for `state`; the view takes it. A page it replaces is deleted unless
    // another state still shows it.
    void setPage(PageState state, QWidget *page);
    QWidget *page(PageState state) const;
    // The bar of the built-in loading page; null once that page is replaced.
    QProgressBar *busyBar() const { return m_busyBar; }

private:
    std::array<QWidget *, 4> m_pages{};
    PageState m_state = PageState::loading;
    QPointer<QProgressBar> m_busyBar;
};

// A page holding `child` in its middle.
QWidget *centredPage(QWidget *child);

} // namespace kelvra
