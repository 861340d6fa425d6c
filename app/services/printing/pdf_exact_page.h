#pragma once
// The PDF writer keeps page sizes in whole points; a page of millimetres (A6, 80 mm rolls)
// gets its exact size back into the page's box here.

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>

namespace kelvra {

// `pdf` with each page box of `size` rounded to whole points replaced by the exact size
// (never longer, padded with blanks, so no offset in the file moves); unchanged when no such
// box is found. The content stays where it was drawn: the two sizes differ by
// under half a point, inside any margin.
QByteArray pdfWithExactPageSize(QByteArray pdf, QSizeF size);

} // namespace kelvra
