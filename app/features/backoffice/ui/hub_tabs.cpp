#include "features/backoffice/ui/hub_tabs.h"

#include "ui_common/buttons.h"
#include "ui_common/divider.h"

#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

HubTabs::HubTabs(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
    , m_stack(new QStackedWidget(this))
{
    setObjectName(u"hubTabs"_s);
    m_bar->setObjectName(u"hubTabBar"_s);
    m_bar->setUsesScrollButtons(true);
    m_bar->setExpanding(false);
    m_bar->setDocumentMode(true);
    m_bar->setElideMode(Qt::ElideNone);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(divider(this));
    column->addWidget(m_stack, 1);
}

void HubTabs::addTab(const QString &label, PageMaker makePage, const QIcon &icon)
{
    m_bar->addTab(icon, withoutMnemonic(label));
    m_labels.append(label);
    m_makers.append(std::move(makePage));
    m_pages.append(nullptr);
}

void HubTabs::start(int index)
{
    const int first = index >= 0 && index < count() ? index : 0;
    const QSignalBlocker blocker(m_bar);
    m_bar->setCurrentIndex(first);
    show(first);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int i) {
        show(i);
        Q_EMIT currentChanged(i);
    });
}

int HubTabs::count() const
{
    return m_bar->count();
}

int HubTabs::currentIndex() const
{
    return m_bar->currentIndex();
}

QString HubTabs::tabText(int index) const
{
    return m_labels.value(index);
}

void HubTabs::setCurrentIndex(int index)
{
    m_bar->setCurrentIndex(index);
}

QWidget *HubTabs::page(int index)
{
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    if (!m_pages[index]) {
        QWidget *made = m_makers[index] ? m_makers[index]() : nullptr;
        if (!made)
            made = new QWidget;
        m_pages[index] = made;
        m_stack->addWidget(made);
    }
    return m_pages[index];
}

void HubTabs::show(int index)
{
    if (QWidget *current = page(index))
        m_stack->setCurrentWidget(current);
}

} // namespace kelvra

#include "moc_hub_tabs.cpp"
