#include "ui_common/app_bar.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace kelvra {

AppBar::AppBar(QWidget *parent, const AppBarOptions &options)
    : QWidget(parent)
{
    if (options.themed) {
        setProperty("appBar", true);
        // A plain widget paints its style sheet background only when asked to.
        setAttribute(Qt::WA_StyledBackground);
    }
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(options.margins);
    if (options.spacing >= 0)
        m_row->setSpacing(options.spacing);
}

QToolButton *AppBar::addButton(const AppBarButton &entry)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *button = new QToolButton(this);
    button->setObjectName(entry.objectName);
    if (!entry.toolTip.isEmpty())
        button->setToolTip(entry.toolTip);
    button->setAutoRaise(true);
    if (!entry.takesFocus)
        button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(lineIcon(entry.icon, colors.onSurface,
                             entry.mutedWhenDisabled ? colors.outline : QColor()));
    if (entry.iconSize > 0)
        button->setIconSize(QSize(entry.iconSize, entry.iconSize));
    m_row->addWidget(button);
    return button;
}

QLabel *AppBar::addTitle(const QString &text, const AppBarTitle &title)
{
    QLabel *label = plainLabel(text, this);
    if (!title.textStyle.isEmpty())
        label->setProperty("textStyle", title.textStyle);
    if (title.themed)
        label->setProperty("appBarTitle", true);
    if (title.alignment)
        label->setAlignment(title.alignment);
    m_row->addWidget(label, title.stretch);
    return label;
}

void AppBar::addWidget(QWidget *widget, int stretch)
{
    m_row->addWidget(widget, stretch);
}

void AppBar::addSpacing(int size)
{
    m_row->addSpacing(size);
}

void AppBar::addStretch(int stretch)
{
    m_row->addStretch(stretch);
}

ProgressRing *addRefreshRing(QToolButton *refresh, const QString &objectName)
{
    auto *ring = new ProgressRing(18, 2.0, QColor(), refresh);
    ring->setObjectName(objectName);
    ring->hide();
    return ring;
}

void showRefreshing(QToolButton *refresh, ProgressRing *ring, bool loading)
{
    const ColorScheme &colors = appliedTheme().colors();
    refresh->setEnabled(!loading);
    refresh->setIcon(loading ? QIcon()
                             : lineIcon(LineIcon::refresh, colors.onSurface, colors.outline));
    ring->move((refresh->width() - ring->width()) / 2, (refresh->height() - ring->height()) / 2);
    ring->setVisible(loading);
}

} // namespace kelvra

#include "moc_app_bar.cpp"
