#pragma once
// A page shown over the whole of another page's window until its "Close" button is pressed;
// closing returns to what was under it as it was.

class QWidget;

namespace kelvra {

// Takes `page` into a modal frame the size of `over`'s window; nothing for a null either.
void showFullPage(QWidget *over, QWidget *page);

} // namespace kelvra
