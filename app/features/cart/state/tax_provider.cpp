#include "features/cart/state/tax_provider.h"

#include "data/api/endpoints/tax_api.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/tax_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <optional>

namespace kelvra {

// [TaxProvider]; kept beside its only user.
Q_LOGGING_CATEGORY(lcTaxProvider, "kelvra.TaxProvider")

namespace {

ProviderOptions taxEntryOptions(const char *name, bool autoDispose)
{
    return ProviderOptions{QString::fromLatin1(name), autoDispose,
                           QStringList{QString::fromLatin1(kStoreScopedTag)}};
}

// The session as far as the tax rules care: the store it has reached and how far sign-in has
// come there; empty before a store is selected and while a step of sign-in is under way.
QString taxSessionKey(const SessionContext &session)
{
    const bool settled = session.status() == AuthStatus::storeSelected ||
                         session.status() == AuthStatus::staffLoggedIn;
    if (!settled || !session.selectedStore())
        return {};
    return authStatusName(session.status()) + QLatin1Char('/') + session.selectedStore()->id();
}

// Defaults mean the read failed (refused before sign-in, no network), not that the store has
// no tax: the entry holding them reads again once the session reaches a store or a further
// step of sign-in there, also one reached while this read was on its way.
void rereadTaxRulesLater(Ref &ref, const QString &readUnder)
{
    const QString now = ref.watchSelect(sessionContextProvider, taxSessionKey);
    if (!now.isEmpty() && now != readUnder)
        ref.invalidateSelf();
}

// One of the repository's reads (`read` starts it), read again later when it gave defaults.
template<typename T, typename Read> QCoro::Task<T> taxRulesOf(Ref &ref, Read read)
{
    auto repository = ref.read(taxRepositoryProvider);
    const QString readUnder = taxSessionKey(ref.read(sessionContextProvider));
    const LifeToken life = ref.lifeToken();
    auto task = read(*repository);
    TaxRulesRead<T> result = co_await std::move(task);
    if (result.defaults && life)
        rereadTaxRulesLater(ref, readUnder);
    co_return std::move(result.rules);
}

QCoro::Task<TaxConfiguration> taxConfigurationOf(Ref &ref)
{
    return taxRulesOf<TaxConfiguration>(
        ref, [](TaxRepository &repository) { return repository.readTaxConfiguration(); });
}

QCoro::Task<TaxSettings> taxSettingsOf(Ref &ref)
{
    return taxRulesOf<TaxSettings>(
        ref, [](TaxRepository &repository) { return repository.readTaxSettings(); });
}

// The current value of an async entry, also the previous one while it is fetched again.
template<typename T> std::optional<T> taxEntryValue(const AsyncValue<T> &value)
{
    const T *current = value.valueOrNull();
    return current ? std::optional<T>(*current) : std::nullopt;
}

const char *taxSummaryFlagText(bool flag)
{
    return flag ? "true" : "false";
}

bool taxSummaryExempt(const CartState &cart)
{
    return cart.customer() && cart.customer()->taxExempt();
}

// The line as the rates see it: once, with its subtotal in cents as the cart sums it (a
// weighed or unit-priced line's price already covers the whole amount).
TaxCalculationItem taxItemOf(const CartItem &item)
{
    return TaxCalculationItem(
        {.priceCents = item.subtotalCents(), .quantity = 1, .taxable = item.taxable()});
}

} // namespace

QString formatTaxRateDisplay(const std::optional<TaxConfiguration> &configuration,
                             const std::optional<TaxSettings> &settings)
{
    if (!configuration || configuration->rates().isEmpty())
        return QStringLiteral("Tax");
    const QList<TaxRate> &rates = configuration->rates();
    QString label;
    if (rates.size() == 1) {
        label = rates.front().displayLabel();
    } else {
        double sum = 0;
        for (const TaxRate &rate : rates)
            sum += rate.ratePercent();
        label = QStringLiteral("Tax (") + QString::number(sum, 'f', 1) + QStringLiteral("%)");
    }
    if (TaxRepository::taxesIncludedBy(settings, configuration))
        label += QStringLiteral(" (incl.)");
    return label;
}

const Provider<std::shared_ptr<TaxRepository>> taxRepositoryProvider(
    [](Ref &ref) {
        // The store id as the session holds it at the moment of asking, also after an await: a
        // listener would hear of a new store only after the readers it invalidates have asked.
        ProviderContainer *container = &ref.container();
        const LifeToken life = ref.lifeToken();
        auto storeId = [container, life]() -> std::optional<QString> {
            if (!life)
                return std::nullopt;
            const SessionContext session = container->read(sessionContextProvider);
            return session.selectedStore() ? std::optional<QString>(session.selectedStore()->id())
                                           : std::nullopt;
        };
        return std::make_shared<TaxRepository>(ref.watch(taxApiProvider),
                                               ref.read(databaseProvider), std::move(storeId),
                                               *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("taxRepositoryProvider")});

namespace {

// The tax rules of every store, in memory and on the device; built if need be, as the
// device's entries are there whether or not the repository is.
QCoro::Task<> forgetTaxRepository(ProviderContainer *container)
{
    auto clearing = container->read(taxRepositoryProvider)->clearAllCache();
    co_await std::move(clearing);
}

const StoreScopedForget kTaxRepositoryForget(ForgetStage::repositories, 50,
                                             [](ProviderContainer *container, LifeToken) {
                                                 return forgetTaxRepository(container);
                                             });

} // namespace

const FutureProvider<bool> taxConfigInitProvider(
    [](Ref &ref) -> QCoro::Task<bool> {
        auto repository = ref.read(taxRepositoryProvider);
        const QString readUnder = taxSessionKey(ref.read(sessionContextProvider));
        const LifeToken life = ref.lifeToken();
        // Both requests are on their way before either is awaited.
        auto configuration = repository->readTaxConfiguration();
        auto settings = repository->readTaxSettings();
        const bool configurationDefaults = (co_await std::move(configuration)).defaults;
        const bool settingsDefaults = (co_await std::move(settings)).defaults;
        if ((configurationDefaults || settingsDefaults) && life)
            rereadTaxRulesLater(ref, readUnder);
        co_return true;
    },
    taxEntryOptions("taxConfigInitProvider", false));

const FutureProvider<TaxConfiguration>
    taxConfigurationProvider(taxConfigurationOf, taxEntryOptions("taxConfigurationProvider", true));

const FutureProvider<TaxSettings> taxSettingsProvider(taxSettingsOf,
                                                      taxEntryOptions("taxSettingsProvider", true));

const FutureProvider<TaxConfiguration>
    taxConfigNotifierProvider(taxConfigurationOf,
                              taxEntryOptions("taxConfigNotifierProvider", false));

const FutureProvider<TaxSettings>
    taxSettingsNotifierProvider(taxSettingsOf,
                                taxEntryOptions("taxSettingsNotifierProvider", false));

const Provider<CheckoutDiscounts> checkoutDiscountsProvider(
    [](Ref &ref) {
        const EffectiveDiscountSummary effective = ref.watch(effectiveDiscountSummaryProvider);
        return CheckoutDiscounts{.manualCents = effective.manualDiscountCents,
                                 .automaticCents = effective.automaticDiscountCents,
                                 .isLoading = effective.isLoading};
    },
    ProviderOptions{QStringLiteral("checkoutDiscountsProvider"), true});

TaxCalculationLocal localTaxCalculation(const CartState &cart,
                                        const std::optional<TaxConfiguration> &configuration,
                                        const std::optional<TaxSettings> &settings,
                                        const TaxRepository &repository)
{
    TaxCalculationLocal result;
    if (cart.isEmpty())
        return result;
    if (taxSummaryExempt(cart)) {
        // Summed in cents, as the cart sums its lines.
        result.subtotal = centsToDouble(cart.subtotalCents());
        return result;
    }
    QList<TaxCalculationItem> items;
    items.reserve(cart.items().size());
    for (const CartItem &item : cart.items())
        items.append(taxItemOf(item));
    return repository.calculateTaxLocally(configuration, items, settings);
}

TaxSummary checkoutTaxSummary(const CartState &cart, const CheckoutDiscounts &discounts,
                              const TaxCalculationLocal &local,
                              std::optional<TaxConfiguration> configuration,
                              std::optional<TaxSettings> settings, bool isLoading,
                              const TaxRepository &repository)
{
    return saleTaxSummary(cart.subtotalCents(), discounts,
                          cart.shippingMethod() ? cart.shippingMethod()->priceCents() : 0,
                          taxSummaryExempt(cart), local, std::move(configuration),
                          std::move(settings), isLoading, repository);
}

TaxSummary saleTaxSummary(std::int64_t cartSubtotalCents, const CheckoutDiscounts &discounts,
                          std::int64_t shippingCents, bool taxExempt,
                          const TaxCalculationLocal &local,
                          std::optional<TaxConfiguration> configuration,
                          std::optional<TaxSettings> settings, bool isLoading,
                          const TaxRepository &repository)
{
    const std::int64_t discountedCents = std::max<std::int64_t>(
        0, cartSubtotalCents - discounts.manualCents - discounts.automaticCents);

    TaxSummary summary;
    if (taxExempt) {
        // Prices that include tax are not reduced for an exempt customer.
        summary.subtotalCents = discountedCents;
        summary.totalCents = discountedCents + shippingCents;
        summary.taxLabel = QStringLiteral("Tax (Exempt)");
        summary.isTaxExempt = true;
        return summary;
    }

    // The discounts take their share of the tax, whichever lines carried them.
    double tax = local.taxAmount;
    if (discounts.hasDiscount() && local.subtotal > 0 && cartSubtotalCents > 0) {
        const double share =
            static_cast<double>(discountedCents) / static_cast<double>(cartSubtotalCents);
        tax *= std::clamp(share, 0.0, 1.0);
    }
    // The only rounding on the way: the tax, once, to the cents shown and charged.
    const std::int64_t taxCents = toCents(tax);

    // The memory copies stand in before an entry's first value, as they do for the
    // calculation, so the caption and the flag agree with the tax found.
    if (!settings)
        settings = repository.memorySettings();
    if (!configuration)
        configuration = repository.memoryConfiguration();
    const bool included = TaxRepository::taxesIncludedBy(settings, configuration);
    if (lcTaxProvider().isInfoEnabled()) {
        qCInfo(lcTaxProvider).noquote().nospace()
            << "[TaxProvider] taxSummary: taxesIncluded=" << taxSummaryFlagText(included)
            << " (settings=" << (settings ? taxSummaryFlagText(settings->taxesIncluded()) : "null")
            << ", config="
            << (configuration ? taxSummaryFlagText(configuration->areTaxesIncluded()) : "null")
            << ")";
    }

    if (included) {
        summary.subtotalCents = discountedCents - taxCents;
        summary.totalCents = discountedCents + shippingCents;
    } else {
        summary.subtotalCents = discountedCents;
        summary.totalCents = discountedCents + taxCents + shippingCents;
    }
    summary.taxCents = taxCents;
    summary.taxesIncluded = included;
    summary.taxLabel = formatTaxRateDisplay(configuration, settings);
    summary.isLoading = isLoading;
    return summary;
}

const Provider<TaxCalculationLocal> localTaxCalculationProvider(
    [](Ref &ref) {
        const CartState cart = ref.watch(cartProvider);
        const auto configuration = taxEntryValue(ref.watch(taxConfigurationProvider));
        const auto settings = taxEntryValue(ref.watch(taxSettingsProvider));
        const std::shared_ptr<TaxRepository> repository = ref.watch(taxRepositoryProvider);
        return localTaxCalculation(cart, configuration, settings, *repository);
    },
    ProviderOptions{QStringLiteral("localTaxCalculationProvider"), true});

const Provider<TaxSummary> taxSummaryProvider(
    [](Ref &ref) {
        const CartState cart = ref.watch(cartProvider);
        const CheckoutDiscounts discounts = ref.watch(checkoutDiscountsProvider);
        const TaxCalculationLocal local = ref.watch(localTaxCalculationProvider);
        const AsyncValue<TaxConfiguration> configuration = ref.watch(taxConfigurationProvider);
        const AsyncValue<TaxSettings> settings = ref.watch(taxSettingsProvider);
        const std::shared_ptr<TaxRepository> repository = ref.watch(taxRepositoryProvider);
        return checkoutTaxSummary(cart, discounts, local, taxEntryValue(configuration),
                                  taxEntryValue(settings),
                                  configuration.isLoading() || settings.isLoading(), *repository);
    },
    ProviderOptions{QStringLiteral("taxSummaryProvider"), true});

} // namespace kelvra
