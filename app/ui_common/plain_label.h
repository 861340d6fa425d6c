#pragma once
// Labels for text that comes from a server or a guest: always plain text, so markup in it
// is shown as typed instead of being rendered.

#include <QtCore/QString>

class QLabel;
class QWidget;

namespace kelvra {

QLabel *plainLabel(const QString &text, QWidget *parent = nullptr);
// The same with the theme's text style of that name ("title", "caption", …); none when empty.
QLabel *styledPlainLabel(const QString &text, const QString &textStyle, QWidget *parent = nullptr);

} // namespace kelvra
