#pragma once
// The icons of the navigation frames (rail, bottom bar, hubs), painted in code on a 24-unit
// grid. Each has an outlined form and a filled form for the selected state.

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

namespace kelvra {

enum class NavIcon {
    pointOfSale,
    dashboard,
    longReceipt,
    productBox,
    people,
    warehouse,
    insights,
    campaign,
    storefront,
    requestQuote,
    wallet,
    settings,
    moreHorizontal,
    moreVertical,
    lock,
    collections,
    trendingUp,
    premium,
    offer,
    giftCard,
    shoppingBag,
    assignment,
    adminShield,
    dateRange,
    refresh,
    payments,
    brokenImage,
    chevronLeft,
};

QPixmap navIconPixmap(NavIcon icon, const QColor &color, bool filled = false, int size = 24,
                      qreal devicePixelRatio = 1.0);
QIcon navIcon(NavIcon icon, const QColor &color, bool filled = false);

} // namespace kelvra
