#pragma once
// What the sale's shipping choice offers: the store's zones with their rates, fetched afresh
// each time the picker opens.

#include "data/models/shipping_model.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

namespace kelvra {

class ProviderContainer;

// Every zone with its rates; one failed rates request fails the whole list. `container` is
// read only before the first wait.
QCoro::Task<QList<ShippingZone>> checkoutShippingZones(ProviderContainer &container);

} // namespace kelvra
