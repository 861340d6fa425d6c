#pragma once
// The pages the restaurant printers page opens over itself through the router: this device's
// receipt printer (the printer settings in restaurant mode) and the kitchen stations'
// preparation printers. Their back buttons pop them.

#include <QtCore/QString>

namespace kelvra {

inline QString restaurantReceiptPrinterRoute()
{
    return QStringLiteral("restaurantReceiptPrinterSettings");
}

inline QString restaurantPreparationPrintersRoute()
{
    return QStringLiteral("restaurantPreparationPrinterSettings");
}

// The screen that route shows; the entries to it are offered only once it is built.
inline QString restaurantPreparationPrintersScreen()
{
    return QStringLiteral("RestaurantPreparationPrinterSettingsScreen");
}

} // namespace kelvra
