#pragma once
// A thin rule in the theme's divider colour and thickness: across a column (horizontal) or
// between side-by-side parts (vertical), spanning what its layout gives it the other way.

#include <QtCore/Qt>

class QFrame;
class QWidget;

namespace kelvra {

QFrame *divider(QWidget *parent, Qt::Orientation orientation = Qt::Horizontal);

} // namespace kelvra
