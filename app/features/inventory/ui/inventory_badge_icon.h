#pragma once
// The incoming-transfers count on the Transfers destination's icon, in the shell and in the
// back office's tabs.

#include "ui_common/line_icon.h"

#include <QtGui/QIcon>

namespace kelvra {

// The icon with a count badge at its upper right; the plain icon for a count below 1.
QIcon inventoryBadgedIcon(LineIcon icon, const QColor &color, LineIconForm form, int count);

} // namespace kelvra
