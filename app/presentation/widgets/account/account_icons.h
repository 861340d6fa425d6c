#pragma once
// The outline icons of the account menu, its dialogs and the support tab, drawn in code on a
// 24-unit grid like the shared line icons.

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

class QPainter;
class QRectF;

namespace kelvra {

enum class AccountIcon {
    palette,
    check,
    chat, // speech bubble
    download,
    systemMode, // half-filled circle
    lightMode,  // sun
    darkMode,   // crescent
};

void paintAccountIcon(QPainter &painter, const QRectF &target, AccountIcon icon,
                      const QColor &color);
QPixmap accountIconPixmap(AccountIcon icon, const QColor &color, int size = 24);
QIcon accountIcon(AccountIcon icon, const QColor &color);

} // namespace kelvra
