#include "features/inventory/ui/stock_count_menu_item.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidgetAction>

using namespace Qt::StringLiterals;

namespace kelvra {

QAction *addCountMenuItem(QMenu *menu, const QString &objectName, LineIcon icon,
                          const QString &title, const QString &subtitle)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QWidget(menu);
    // Presses go through to the menu, which takes them as the choice of this entry.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 16, 8);
    layout->setSpacing(12);
    auto *mark = new QLabel(row);
    mark->setPixmap(lineIconPixmap(icon, colors.onSurfaceVariant, 22, menu->devicePixelRatioF()));
    layout->addWidget(mark, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *heading = plainLabel(title, row);
    heading->setObjectName(objectName + u"Title"_s);
    texts->addWidget(heading);
    auto *line = plainLabel(subtitle, row);
    line->setObjectName(objectName + u"Subtitle"_s);
    line->setProperty("textStyle", u"bodySmall"_s);
    line->setProperty("muted", true);
    texts->addWidget(line);
    layout->addLayout(texts, 1);

    auto *action = new QWidgetAction(menu);
    action->setObjectName(objectName);
    action->setDefaultWidget(row);
    action->setText(title);
    menu->addAction(action);
    return action;
}

} // namespace kelvra
