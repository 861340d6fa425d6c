#pragma once
// Turns an AppTheme into what Qt Widgets use: the Fusion style, a palette, the application
// style sheet and the base font.

#include <QtCore/QVariant>

class QApplication;
class QWidget;

namespace kelvra {

class AppTheme;

// Palette and style sheet change in one step before the next paint, so a switch shows no
// half-themed frame. Applying the theme already in effect does nothing.
void applyTheme(QApplication &app, const AppTheme &theme);

// The theme last given to applyTheme (light before the first call), for widgets that paint
// with theme data the palette does not carry.
const AppTheme &appliedTheme();

// Sets a dynamic property the style sheet selects on (kind, error, card, ...) and re-polishes
// the widget so the change shows at once.
void setStyleProperty(QWidget *widget, const char *name, const QVariant &value);

} // namespace kelvra
