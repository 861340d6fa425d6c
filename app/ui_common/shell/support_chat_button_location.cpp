#include "ui_common/shell/support_chat_button_location.h"

#include <algorithm>

namespace kelvra {

qreal SupportChatButtonLocation::standardBottomEndTop(const FloatingLayoutGeometry &g)
{
    const qreal height = g.launcherSize.height();
    const qreal belowContent = g.pageSize.height() - g.contentBottom;
    const qreal margin = std::max(kFloatingMargin, g.bottomInset - belowContent + kFloatingMargin);
    qreal top = g.contentBottom - height - margin;
    if (g.snackBarHeight > 0)
        top = std::min(top, g.contentBottom - g.snackBarHeight - height - kFloatingMargin);
    return top;
}

QPointF SupportChatButtonLocation::getOffset(const FloatingLayoutGeometry &g)
{
    const qreal left = g.pageSize.width() - g.rightInset - g.launcherSize.width();
    const qreal atEightyPercent =
        g.contentTop + 0.8 * (g.contentBottom - g.contentTop - g.launcherSize.height());
    return QPointF(left, std::min(standardBottomEndTop(g), atEightyPercent));
}

} // namespace kelvra
