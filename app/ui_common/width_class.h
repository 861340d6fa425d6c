#pragma once
// Which layout a window width in logical pixels gets: under 600 phone, 600 to 899 tablet,
// 900 to 1199 compact desktop, from 1200 the full desktop.

namespace kelvra {

enum class WidthClass { phone, tablet, compactDesktop, desktop };

inline constexpr int kTabletMinWidth = 600;
inline constexpr int kDesktopMinWidth = 900;
inline constexpr int kFullDesktopMinWidth = 1200;

constexpr WidthClass widthClassFor(int width)
{
    if (width < kTabletMinWidth)
        return WidthClass::phone;
    if (width < kDesktopMinWidth)
        return WidthClass::tablet;
    if (width < kFullDesktopMinWidth)
        return WidthClass::compactDesktop;
    return WidthClass::desktop;
}

constexpr bool isDesktop(WidthClass widthClass)
{
    return widthClass == WidthClass::compactDesktop || widthClass == WidthClass::desktop;
}

} // namespace kelvra
