#include "features/inventory/ui/inventory_badge_icon.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>

using namespace Qt::StringLiterals;

namespace kelvra {

QIcon inventoryBadgedIcon(LineIcon icon, const QColor &color, LineIconForm form, int count)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPixmap pixmap = lineIconPixmap(icon, color, 24, 2.0, form);
    if (count < 1)
        return QIcon(pixmap);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dot(11, 0, 13, 13);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.error);
    painter.drawEllipse(dot);
    QFont small = appliedTheme().font(TextStyleRole::labelSmall);
    small.setPixelSize(9);
    small.setBold(true);
    painter.setFont(small);
    painter.setPen(colors.onError);
    painter.drawText(dot, Qt::AlignCenter, count > 99 ? u"99+"_s : QString::number(count));
    return QIcon(pixmap);
}

} // namespace kelvra
