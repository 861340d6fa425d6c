#pragma once
// A page shown over the whole of another page's window until its "Close" button is pressed;
// closing returns to what was under it as it was.

#include <QtCore/QString>

class QDialog;
class QWidget;

namespace kelvra {

// Takes `page` into a modal frame the size of `over`'s window, with `title` at the left of its
// bar when given; the frame (deleted once closed), or null for a null either.
QDialog *showFullPage(QWidget *over, QWidget *page, const QString &title = QString());

} // namespace kelvra
