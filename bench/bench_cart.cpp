#include "bench_cart.h"

#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"

#include <QtCore/QLoggingCategory>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra::bench {

void quietCartTaxLogs()
{
    QLoggingCategory::setFilterRules(
        QStringLiteral("kelvra.TaxRepository.info=false\nkelvra.TaxProvider.info=false"));
}

TaxConfiguration cartStoreRates()
{
    return TaxConfiguration(
        {.rates = {
             TaxRate({.id = "r1", .name = "State", .rate = "5", .priority = 1}),
             TaxRate(
                 {.id = "r2", .name = "County", .rate = "2", .compound = true, .priority = 2})}});
}

void overrideCartProviders(ProviderContainer &container, const QString &databasePath)
{
    container.overrideProvider(databaseProvider, [databasePath](Ref &ref) {
        auto database = std::make_shared<AppDatabase>(databasePath);
        ref.onDispose([database] { database->close(); });
        return database;
    });
    container.overrideProvider(taxRepositoryProvider, [](Ref &) {
        return std::make_shared<TaxRepository>(nullptr, nullptr, TaxRepository::StoreIdReader{},
                                               Clock::system());
    });
    container.overrideProvider(
        taxConfigurationProvider,
        [](Ref &) -> QCoro::Task<TaxConfiguration> { co_return cartStoreRates(); });
    container.overrideProvider(taxSettingsProvider, [](Ref &) -> QCoro::Task<TaxSettings> {
        co_return TaxSettings(TaxSettings::Fields{});
    });
    container.overrideProvider(
        discountPreviewProvider,
        [](Ref &) -> QCoro::Task<std::optional<DiscountPreviewResult>> { co_return std::nullopt; });
}

} // namespace kelvra::bench
