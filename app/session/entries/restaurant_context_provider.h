#pragma once
// Which restaurant the restaurant features work for, read from the session. Every restaurant
// holder watches the identifier and drops answers that come for one no longer selected.

#include "foundation/state/provider.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The selected store's identifier exactly as stored (" 21 " stays " 21 "), or none unless the
// selected store is on the restaurant backend and its identifier is not blank. It depends on
// the pair (backend kind, store identifier) alone: a staff sign-in, permission or error text
// change rebuilds none of its dependants.
extern const Provider<std::optional<QString>> selectedRestaurantIdProvider;

// The selected store's currency as the session holds it (the settings load refreshes it), or
// none without a selected restaurant or without a currency; no fallback code.
extern const Provider<std::optional<QString>> selectedRestaurantCurrencyProvider;

} // namespace kelvra
