#pragma once
// What the kitchen board's cards, board and bars share: the meaning colours and the board's
// measures.

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontInfo>

#include <algorithm>

namespace kelvra {

inline constexpr int kKdsBoardGap = 12;
inline constexpr int kKdsBoardMargin = 12;
// Dark shades (700) of the meaning colours; the bars take the same hues.
inline const QColor kKdsRed700(0xD3, 0x2F, 0x2F);
inline const QColor kKdsOrange700(0xF5, 0x7C, 0x00);
inline const QColor kKdsBlue700(0x19, 0x76, 0xD2);
inline const QColor kKdsAmber800(0xFF, 0x8F, 0x00);
inline const QColor kKdsAmber900(0xE6, 0x5C, 0x00);
inline const QColor kKdsGreen700(0x38, 0x8E, 0x3C);
inline const QColor kKdsPurple700(0x7B, 0x1F, 0xA2);
inline const QColor kKdsGrey700(0x61, 0x61, 0x61);
inline const QColor kKdsBoardBackground(0x21, 0x21, 0x21);

inline QString kdsBoardColorText(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// The text size against the 14 px the board was drawn for, held between 1 and 2.5.
inline double kdsTextScale(const QFont &font)
{
    return std::clamp(QFontInfo(font).pixelSize() / 14.0, 1.0, 2.5);
}

} // namespace kelvra
