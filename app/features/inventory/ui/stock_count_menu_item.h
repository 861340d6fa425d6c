#pragma once
// One entry of the count session's title-bar menus: an icon, its title and a muted line
// below saying what it does.

#include "ui_common/line_icon.h"

#include <QtCore/QString>

class QAction;
class QMenu;

namespace kelvra {

QAction *addCountMenuItem(QMenu *menu, const QString &objectName, LineIcon icon,
                          const QString &title, const QString &subtitle);

} // namespace kelvra
