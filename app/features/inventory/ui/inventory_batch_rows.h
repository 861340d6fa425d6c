#pragma once
// One row of the batch lists: an optional leading icon, a one-line title and subtitle, an
// optional trailing text; a tap runs `onTap` (none: the row does not react).

#include "ui_common/line_icon.h"

#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace kelvra {

class Router;

// Pushes the page of `batchId`, its id one encoded path segment; an empty id or no router
// opens nothing. True when pushed.
bool pushBatchPage(Router *router, const QString &batchId);

struct InventoryBatchRowParts {
    QString title;
    QString subtitle;
    QString trailing;
    std::optional<LineIcon> icon;
    std::optional<QColor> iconColor; // the theme's muted colour when none
};

// The title, subtitle and trailing labels are named "batchRowTitle", "batchRowSubtitle" and
// "batchRowTrailing".
QWidget *inventoryBatchRow(QWidget *parent, const InventoryBatchRowParts &parts,
                           std::function<void()> onTap);

} // namespace kelvra
