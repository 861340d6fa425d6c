#pragma once
// Where the support tab floats on a page: against the right edge, at 80 % of the content's
// height, but never lower than a floating button would stand at the bottom right.

#include <QtCore/QPointF>
#include <QtCore/QSizeF>

namespace kelvra {

struct FloatingLayoutGeometry {
    QSizeF pageSize;
    qreal rightInset = 0;  // system inset at the right edge
    qreal bottomInset = 0; // system inset at the bottom edge
    QSizeF launcherSize;
    qreal contentTop = 0;
    qreal contentBottom = 0;
    qreal snackBarHeight = 0; // a snack bar showing pushes floating buttons up
};

class SupportChatButtonLocation {
public:
    static constexpr qreal kFloatingMargin = 16;

    // The launcher's top left corner.
    static QPointF getOffset(const FloatingLayoutGeometry &geometry);
    // The top of a floating button placed at the bottom right of the content.
    static qreal standardBottomEndTop(const FloatingLayoutGeometry &geometry);
};

} // namespace kelvra
