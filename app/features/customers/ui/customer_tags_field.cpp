#include "features/customers/ui/customer_tags_field.h"

#include "features/customers/state/customer_editor_form.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCustomerTagsGap = 6;

} // namespace

CustomerTagsField::CustomerTagsField(CustomerEditorForm &form, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_chipArea = new QWidget(this);
    new WrappingItemLayout(m_chipArea, kCustomerTagsGap);
    column->addWidget(m_chipArea);
    m_input = new QLineEdit(this);
    m_input->setObjectName(u"customerTagInput"_s);
    m_input->setPlaceholderText(u"Add a tag and press enter"_s);
    connect(m_input, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(m_input);
    refresh();
}

void CustomerTagsField::submit()
{
    m_form.addTag(m_input->text());
    m_input->clear();
    refresh();
}

void CustomerTagsField::refresh()
{
    // A chip may be the sender of the click that brought us here.
    for (QToolButton *chip : std::as_const(m_chips)) {
        m_chipArea->layout()->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const QString &tag : m_form.tags()) {
        auto *chip = new QToolButton(m_chipArea);
        chip->setObjectName(u"customerTagChip"_s);
        chip->setText(tag);
        chip->setToolTip(u"Remove "_s + tag);
        chip->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setLayoutDirection(Qt::RightToLeft);
        chip->setStyleSheet(u"QToolButton { border: 1px solid %1; border-radius: 14px; "
                            u"padding: 3px 8px; }"_s.arg(colors.outline.name()));
        connect(chip, &QToolButton::clicked, this, [this, tag] {
            m_form.removeTag(tag);
            refresh();
        });
        m_chipArea->layout()->addWidget(chip);
        m_chips << chip;
    }
    m_chipArea->setVisible(!m_chips.isEmpty());
    m_chipArea->updateGeometry();
}

} // namespace kelvra

#include "moc_customer_tags_field.cpp"
