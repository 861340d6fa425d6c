#pragma once
// The product's mark where its logo belongs (the back-office rail, the about box): a bold "K"
// on a rounded square in the primary colour. No image asset ships with the program, so it is
// painted.

#include <QtGui/QPixmap>

namespace kelvra {

QPixmap productMarkPixmap(int size, qreal devicePixelRatio = 1.0);

} // namespace kelvra
