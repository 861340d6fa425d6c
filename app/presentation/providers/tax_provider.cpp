#include "presentation/providers/tax_provider.h"

#include "core/state/ref.h"
#include "core/state/store_scoped_tag.h"
#include "core/utils/clock_provider.h"
#include "data/api/endpoints/tax_api.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/tax_repository.h"
#include "presentation/providers/auth_provider.h"

#include <optional>

namespace kelvra {

namespace {

ProviderOptions taxEntryOptions(const char *name, bool autoDispose)
{
    return ProviderOptions{QString::fromLatin1(name), autoDispose,
                           QStringList{QString::fromLatin1(kStoreScopedTag)}};
}

QCoro::Task<TaxConfiguration> taxConfigurationOf(Ref &ref)
{
    auto repository = ref.read(taxRepositoryProvider);
    auto task = repository->getTaxConfiguration();
    co_return co_await std::move(task);
}

QCoro::Task<TaxSettings> taxSettingsOf(Ref &ref)
{
    auto repository = ref.read(taxRepositoryProvider);
    auto task = repository->getTaxSettings();
    co_return co_await std::move(task);
}

} // namespace

const Provider<std::shared_ptr<TaxRepository>> taxRepositoryProvider(
    [](Ref &ref) {
        // The store id as the session holds it now, kept current by a listener so that the
        // repository can ask at any moment, also after an await.
        auto storeId = std::make_shared<std::optional<QString>>();
        ref.listen(
            authProvider,
            [storeId](const AuthState *, const AuthState &next) {
                *storeId = next.selectedStore() ? std::optional<QString>(next.selectedStore()->id())
                                                : std::nullopt;
            },
            true);
        return std::make_shared<TaxRepository>(
            ref.watch(taxApiProvider), ref.read(databaseProvider), [storeId] { return *storeId; },
            *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("taxRepositoryProvider")});

const FutureProvider<bool> taxConfigInitProvider(
    [](Ref &ref) -> QCoro::Task<bool> {
        auto repository = ref.read(taxRepositoryProvider);
        // Both requests are on their way before either is awaited.
        auto configuration = repository->getTaxConfiguration();
        auto settings = repository->getTaxSettings();
        co_await std::move(configuration);
        co_await std::move(settings);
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

} // namespace kelvra
