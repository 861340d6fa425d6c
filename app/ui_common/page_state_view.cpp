#include "ui_common/page_state_view.h"

#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kelvra {
namespace {

constexpr int kPageStateBusyBarWidth = 160;

std::size_t pageStateIndex(PageState state)
{
    return static_cast<std::size_t>(state);
}

} // namespace

QWidget *centredPage(QWidget *child)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(child, 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}

PageStateView::PageStateView(QWidget *parent)
    : QStackedWidget(parent)
{
    m_busyBar = new QProgressBar;
    m_busyBar->setRange(0, 0);
    m_busyBar->setTextVisible(false);
    m_busyBar->setFixedWidth(kPageStateBusyBarWidth);
    setPage(PageState::loading, centredPage(m_busyBar));
    setState(PageState::loading);
}

void PageStateView::setState(PageState state)
{
    m_state = state;
    if (QWidget *shown = m_pages[pageStateIndex(state)])
        setCurrentWidget(shown);
}

void PageStateView::setPage(PageState state, QWidget *page)
{
    QWidget *previous = std::exchange(m_pages[pageStateIndex(state)], page);
    if (page && indexOf(page) < 0)
        addWidget(page);
    if (previous && previous != page &&
        std::find(m_pages.begin(), m_pages.end(), previous) == m_pages.end()) {
        removeWidget(previous);
        delete previous;
    }
    if (state == m_state && page)
        setCurrentWidget(page);
}

QWidget *PageStateView::page(PageState state) const
{
    return m_pages[pageStateIndex(state)];
}

} // namespace kelvra

#include "moc_page_state_view.cpp"
