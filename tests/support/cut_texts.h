#pragma once
// What a person would see cut off: the visible labels, buttons and text fields under a widget
// whose text does not fit them (a field's line of text must fit inside its padding), or that stand
// partly outside their window or a parent that clips them. A name cut at a word with an ellipsis
// (ElidedLabel) is meant to be; an amount drawn smaller (FittedLabel) is measured at its drawn
// size. Content inside a scroll area may scroll out of sight and is measured only against its
// scroll area's content.

#include <QtCore/QRect>
#include <QtCore/QStringList>

class QWidget;

namespace kelvra::test {

// One line per fault: the widget's text and what cuts it.
QStringList cutTexts(QWidget *root);

// The visible labels and buttons under `root` that `cover` (in `root`'s window's coordinates)
// overlaps, except those inside `except`.
QStringList coveredTexts(QWidget *root, const QRect &cover, const QWidget *except = nullptr);

} // namespace kelvra::test
