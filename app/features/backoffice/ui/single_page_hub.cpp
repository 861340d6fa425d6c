#include "features/backoffice/ui/single_page_hub.h"

#include <QtWidgets/QVBoxLayout>

namespace kelvra {

SinglePageHub::SinglePageHub(const QString &objectName, const QString &screen,
                             const EmbeddedPageFactory &makePage, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_page = makePage ? makePage(screen, {}) : nullptr;
    if (!m_page)
        m_page = new QWidget;
    column->addWidget(m_page);
}

} // namespace kelvra

#include "moc_single_page_hub.cpp"
