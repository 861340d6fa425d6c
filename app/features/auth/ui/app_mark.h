#pragma once
// The application's mark on the sign-in pages: a rounded square in the primary colour.

class QWidget;

namespace kelvra {

// `size` logical pixels square; `shadow` adds a soft glow in the primary colour.
QWidget *appMark(int size, bool shadow, QWidget *parent);

} // namespace kelvra
