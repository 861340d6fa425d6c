#include "features/products/ui/collection_section_card.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

CollectionSectionCard::CollectionSectionCard(const QString &title, LineIcon icon, bool collapsible,
                                             QWidget *parent)
    : QFrame(parent)
    , m_collapsible(collapsible)
    , m_expanded(!collapsible)
{
    setObjectName(u"collectionSectionCard"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    m_header = new QWidget(this);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *iconLabel = new QLabel(m_header);
    iconLabel->setPixmap(lineIcon(icon, colors.primary).pixmap(20, 20));
    row->addWidget(iconLabel);
    m_title = plainLabel(title, m_header);
    m_title->setProperty("textStyle", u"titleMedium"_s);
    row->addWidget(m_title, 1);
    m_indicator = new QLabel(m_header);
    m_indicator->setVisible(collapsible);
    row->addWidget(m_indicator);
    column->addWidget(m_header);
    m_body = new QWidget(this);
    m_content = new QVBoxLayout(m_body);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(10);
    column->addWidget(m_body);
    showExpanded();
}

void CollectionSectionCard::setHeaderControl(QWidget *control)
{
    auto *row = static_cast<QHBoxLayout *>(m_header->layout());
    control->setParent(m_header);
    row->insertWidget(row->count() - 1, control);
}

void CollectionSectionCard::toggle()
{
    if (!m_collapsible)
        return;
    m_expanded = !m_expanded;
    showExpanded();
}

void CollectionSectionCard::showExpanded()
{
    m_body->setVisible(m_expanded);
    if (m_collapsible)
        m_indicator->setPixmap(lineIcon(m_expanded ? LineIcon::arrowUpward : LineIcon::dropDown,
                                        appliedTheme().colors().onSurfaceVariant)
                                   .pixmap(20, 20));
}

void CollectionSectionCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton &&
        m_header->geometry().contains(event->position().toPoint()))
        toggle();
}

} // namespace kelvra

#include "moc_collection_section_card.cpp"
