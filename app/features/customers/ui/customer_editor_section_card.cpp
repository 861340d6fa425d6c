#include "features/customers/ui/customer_editor_section_card.h"

#include "ui_common/plain_label.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

CustomerEditorSectionCard::CustomerEditorSectionCard(const QString &title, QWidget *parent)
    : QFrame(parent)
{
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    m_title = plainLabel(title, this);
    m_title->setProperty("textStyle", u"titleMedium"_s);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    column->addWidget(m_title);
    m_body = new QVBoxLayout;
    m_body->setSpacing(10);
    column->addLayout(m_body);
}

QLabel *customerEditorHint(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

} // namespace kelvra

#include "moc_customer_editor_section_card.cpp"
