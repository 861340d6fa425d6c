#pragma once
// The store's tax rules in the state container. The root view keeps taxConfigInitProvider
// alive for the whole run, so both records are in the repository's memory from the start and
// the readers that come and go with the cart screens are served from there. Every entry but
// the repository is store-scoped: the clear-all discards them and the next reader fetches the
// new store's rules. An entry that could only get the defaults (its read refused before
// sign-in, or no network) reads again when the session reaches a store or signs in further
// there, so the till charges the signed-in store's tax.

#include "data/models/sale/tax_summary.h"
#include "data/models/tax_model.h"
#include "data/repositories/tax_repository.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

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

// The discounts the checkout total and the display mirror read: the effective discount summary
// (the till's part and the server preview's part) taken to cents.
extern const Provider<CheckoutDiscounts> checkoutDiscountsProvider;

// The caption of the tax row: "Tax", a single rate's label, or "Tax (7.0%)" for the sum of
// several; " (incl.)" when prices include tax.
QString formatTaxRateDisplay(const std::optional<TaxConfiguration> &configuration,
                             const std::optional<TaxSettings> &settings);

class CartState;

// The two computations behind the entries below, for callers that hold the inputs already.
// A weighed or unit-priced line counts with its own subtotal, never price × quantity.
TaxCalculationLocal localTaxCalculation(const CartState &cart,
                                        const std::optional<TaxConfiguration> &configuration,
                                        const std::optional<TaxSettings> &settings,
                                        const TaxRepository &repository);
// Absent rules fall back to the repository's memory copies.
TaxSummary checkoutTaxSummary(const CartState &cart, const CheckoutDiscounts &discounts,
                              const TaxCalculationLocal &local,
                              std::optional<TaxConfiguration> configuration,
                              std::optional<TaxSettings> settings, bool isLoading,
                              const TaxRepository &repository);
// The same total for a sale that is not the cart (an order entered by hand): its subtotal
// before discounts, its shipping and whether its customer is exempt, with `local` worked out
// over its lines.
TaxSummary saleTaxSummary(std::int64_t subtotalCents, const CheckoutDiscounts &discounts,
                          std::int64_t shippingCents, bool taxExempt,
                          const TaxCalculationLocal &local,
                          std::optional<TaxConfiguration> configuration,
                          std::optional<TaxSettings> settings, bool isLoading,
                          const TaxRepository &repository);

// The store's rates applied to the cart's lines (unrounded), recomputed on every change of the
// cart or the tax rules.
extern const Provider<TaxCalculationLocal> localTaxCalculationProvider;
// Auto-disposed, recomputed synchronously on every change of its inputs.
extern const Provider<TaxSummary> taxSummaryProvider;

} // namespace kelvra
