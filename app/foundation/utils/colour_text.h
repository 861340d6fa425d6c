#pragma once
// Colours kept as texts in storefront and theme documents. Readers are lenient (an unreadable
// text shows as grey 9CA3AF); the one writer makes "#" and six lower-case hex digits, no
// alpha, whatever was read.

#include <QtCore/QString>
#include <QtGui/QColor>

namespace kelvra {

// The grey an unreadable colour text shows as.
inline constexpr QRgb kUnreadableColourRgb = 0xFF9CA3AF;

// Trimmed, one leading "#" dropped, then exactly six hex digits (either case): that opaque
// colour; anything else (three or eight digits, a colour name) is the grey.
QColor colourFromHexText(const QString &text);

// One leading "#" dropped, "ff" put in front, read as a hex number whose low 32 bits are
// alpha, red, green and blue: six digits are opaque, eight keep their own alpha. Untrimmed;
// empty or unreadable is the grey.
QColor colourFromAlphaHexText(const QString &text);

// The theme editor's reading: the first "#" dropped wherever it stands, "ff" put in front,
// spaces at the very end ignored, then as above; an empty text is the number 0xff, a fully
// transparent blue, and three digits are not expanded ("#abc" is transparent too).
QColor colourFromSettingText(const QString &text);

// "#rrggbb" in lower case, alpha dropped.
QString colourHexText(const QColor &colour);

} // namespace kelvra
