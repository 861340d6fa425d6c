#pragma once

// The cart benchmarks' common ground: the store's rates and the providers they override alike.

#include "data/models/tax_model.h"

#include <QtCore/QString>

namespace kelvra {
class ProviderContainer;
}

namespace kelvra::bench {

// The tax lines of the developer log are switched off: they would time the terminal.
void quietCartTaxLogs();

// 5 % at priority 1, then 2 % compound at priority 2, added to the prices.
TaxConfiguration cartStoreRates();

// The database at databasePath, the store's rates without a tax store id, and no discount
// preview: the manual order discount is the only one.
void overrideCartProviders(ProviderContainer &container, const QString &databasePath);

} // namespace kelvra::bench
