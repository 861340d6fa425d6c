#pragma once
// Contrast read off rendered pixels, the way WCAG measures it: relative luminance and the
// ratio of two colours, and the colour of a painted area that stands out most from what is
// behind it.

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>

namespace kelvra::test {

double relativeLuminance(const QColor &color);
// 1 for the same colour, 21 for black on white.
double contrastRatio(const QColor &a, const QColor &b);
// The colour in `area` of `image` that stands out most from `background`: what the text or
// icon drawn there is painted with (antialiased edges stand out less).
QColor strongestAgainst(const QImage &image, const QRect &area, const QColor &background);

} // namespace kelvra::test
