#include "features/backoffice/ui/storefront_welcome_dialog.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

StorefrontWelcomeDialog::StorefrontWelcomeDialog(QWidget *panel, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , m_panel(panel)
{
    setObjectName(u"storefrontWelcomeDialog"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setProperty("appBar", true);
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    auto *icon = new QLabel(bar);
    icon->setPixmap(lineIconPixmap(LineIcon::storefront, colors.primary, 28, devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(u"Welcome to your online store"_s, bar);
    title->setObjectName(u"welcomeTitle"_s);
    title->setProperty("textStyle", u"titleLarge"_s);
    texts->addWidget(title);
    auto *line = new QLabel(u"Complete the essentials now or return later."_s, bar);
    line->setProperty("muted", true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto *later = makeButton(ButtonKind::text, u"Later"_s, bar);
    later->setObjectName(u"laterButton"_s);
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(later);
    m_later = later;
    column->addWidget(bar);
    column->addWidget(divider(this));
    panel->setParent(this);
    column->addWidget(panel, 1);
}

void StorefrontWelcomeDialog::showEvent(QShowEvent *event)
{
    // Full window: over the whole of the window it was opened from.
    if (QWidget *owner = parentWidget()) {
        QWidget *window = owner->window();
        setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    }
    QDialog::showEvent(event);
}

} // namespace kelvra

#include "moc_storefront_welcome_dialog.cpp"
