#pragma once
// A snack bar on the theme's error colour, for session failures on the sign-in screens.

#include <QtCore/QString>

class QWidget;

namespace kelvra {

class SnackBar;

SnackBar *showErrorSnackBar(QWidget *anchor, const QString &text);

} // namespace kelvra
