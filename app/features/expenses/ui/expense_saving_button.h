#pragma once
// The expense forms' save buttons: while a save runs, a small spinner stands where the icon was.

#include <QtGui/QColor>
#include <QtGui/QIcon>

class QPushButton;

namespace kelvra {

void setExpenseButtonSaving(QPushButton *button, bool saving, const QIcon &icon,
                            const QColor &ringColor);

} // namespace kelvra
