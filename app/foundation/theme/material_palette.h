#pragma once
// Shades of the standard material colour palette that status marks use where the meaning
// is in the colour (paid is green, refunded red) whatever the theme.

#include <QtGui/QColor>

namespace kelvra::material {

inline QColor green700()
{
    return QColor(0x38, 0x8E, 0x3C);
}
inline QColor orange700()
{
    return QColor(0xF5, 0x7C, 0x00);
}
inline QColor orange800()
{
    return QColor(0xEF, 0x6C, 0x00);
}
inline QColor deepOrange400()
{
    return QColor(0xFF, 0x70, 0x43);
}
inline QColor red400()
{
    return QColor(0xEF, 0x53, 0x50);
}
inline QColor blue600()
{
    return QColor(0x1E, 0x88, 0xE5);
}
inline QColor blue700()
{
    return QColor(0x19, 0x76, 0xD2);
}
inline QColor amber700()
{
    return QColor(0xFF, 0xA0, 0x00);
}
inline QColor blueGrey400()
{
    return QColor(0x78, 0x90, 0x9C);
}

} // namespace kelvra::material
