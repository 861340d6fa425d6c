#pragma once
// Where the main window first opens: 1280 x 720 at (10, 10) for the whole window, its title
// bar and borders included, within the work area of its screen (the screen less its panels).
// A smaller work area shrinks the window to it and moves it in, so no part opens off screen.

#include <QtCore/QMargins>
#include <QtCore/QRect>

class QWidget;

namespace kelvra {

// The window's frame, title bar and borders included, on a screen whose work area is `workArea`.
QRect firstWindowFrame(const QRect &workArea);

// Gives `window` (a top-level) that frame on its screen, now and again when the window system
// reports the frame's margins after the window is shown.
void placeFirstWindow(QWidget &window);

} // namespace kelvra
