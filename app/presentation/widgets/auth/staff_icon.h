#pragma once
// The outline icons of the PIN sign-in screen and the staff dialogs, painted in code like
// the common line icons, on the same 24-unit grid.

#include <QtGui/QColor>
#include <QtGui/QIcon>

class QPainter;
class QRectF;

namespace kelvra {

enum class StaffIcon {
    close,     // cross
    backspace, // key with a cross
    storefront,
    lock,
    lockOpen,
    person,
    swap, // two opposed arrows
    arrowBack,
    logout,
    punchClock,
    shield,
    badge,
    password, // key
    eye,
    eyeOff,
    dialpad,
    notes,
    error,
};

void paintStaffIcon(QPainter &painter, const QRectF &target, StaffIcon icon, const QColor &color);
// Normal and disabled looks; the disabled one in `disabled` when given.
QIcon staffIcon(StaffIcon icon, const QColor &color, const QColor &disabled = QColor());

} // namespace kelvra
