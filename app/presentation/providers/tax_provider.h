#pragma once
// The store's tax rules in the state container. The root view keeps taxConfigInitProvider
// alive for the whole run, so both records are in the repository's memory from the start and
// the readers that come and go with the cart screens are served from there. Every entry but
// the repository is store-scoped: the clear-all discards them and the next reader fetches the
// new store's rules.

#include "core/state/future_provider.h"
#include "core/state/provider.h"
#include "data/models/tax_model.h"

#include <memory>

namespace kelvra {

class TaxRepository;

extern const Provider<std::shared_ptr<TaxRepository>> taxRepositoryProvider;

// Completes (true) when the configuration and the settings, fetched together, have both
// arrived.
extern const FutureProvider<bool> taxConfigInitProvider;
// Auto-disposed readers.
extern const FutureProvider<TaxConfiguration> taxConfigurationProvider;
extern const FutureProvider<TaxSettings> taxSettingsProvider;
// The same values as container-lifetime holders; they have no operation of their own.
extern const FutureProvider<TaxConfiguration> taxConfigNotifierProvider;
extern const FutureProvider<TaxSettings> taxSettingsNotifierProvider;

} // namespace kelvra
