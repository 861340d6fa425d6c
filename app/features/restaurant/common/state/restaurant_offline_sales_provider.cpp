#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"

#include "data/api/http_providers.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/restaurant/staff_session_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/auth_state.h"
#include "session/session_context.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The four values an engine is made for: store, staff member, backend, account.
struct OfflineSalesScope {
    QString storeId;
    QString staffId;
    bool restaurantBackend = false;
    QString accountId;
    bool operator==(const OfflineSalesScope &) const = default;
};

OfflineSalesScope offlineSalesScopeOf(const AuthState &auth)
{
    OfflineSalesScope scope;
    if (auth.selectedStore())
        scope.storeId = auth.selectedStore()->id();
    if (auth.staff())
        scope.staffId = auth.staff()->id();
    scope.restaurantBackend = auth.selectedStoreBackend() == StoreBackend::restaurant;
    scope.accountId = restaurantOfflineAccountId(auth);
    return scope;
}

// Unfinished preparation sends of the session's restaurant, finished before any upload. The
// service is read at each pass, so a pass after a store switch works the new store's intents.
QCoro::Task<> recoverRestaurantPreparationSends(ProviderContainer *container)
{
    const std::shared_ptr<RestaurantPreparationPrintService> tickets =
        container->read(restaurantPreparationPrintServiceProvider);
    auto recovering = tickets->recoverSendIntents();
    co_await std::move(recovering);
}

} // namespace

QString restaurantOfflineAccountId(const AuthState &auth)
{
    if (auth.user())
        return auth.user()->id();
    if (auth.platformUser())
        return auth.platformUser()->id();
    return {};
}

const Provider<std::shared_ptr<RestaurantOfflineSales>> restaurantOfflineSalesProvider(
    [](Ref &ref) {
        const OfflineSalesScope scope =
            ref.watchSelect(sessionContextProvider, offlineSalesScopeOf);
        ProviderContainer *container = &ref.container();
        RestaurantOfflineSalesSetup setup;
        setup.database = ref.watch(databaseProvider);
        setup.client = ref.watch(restaurantApiClientProvider);
        setup.restaurantId = scope.restaurantBackend ? scope.storeId : QString();
        setup.staffScope =
            scope.staffId.isEmpty() ? QString() : scope.accountId + u'_' + scope.staffId;
        // The live session, read at each check: a waiting operation of an older engine fails.
        setup.scopeCheck = [container, scope] {
            return offlineSalesScopeOf(container->read(sessionContextProvider)) == scope &&
                   scope.restaurantBackend;
        };
        setup.revisionBump = [container] {
            container->notifier(restaurantOfflineRevisionProvider)->bump();
        };
        const QString restaurantId = setup.restaurantId;
        setup.tokenSource = [container, restaurantId]() {
            return container->read(restaurantStaffSessionRepositoryProvider)
                ->authorizationToken(restaurantId);
        };
        setup.terminalSource = [container, restaurantId]() {
            return container->read(secureStorageProvider)
                ->readRequired(StorageKeys::restaurantCashTerminal(restaurantId));
        };
        setup.preparationRecovery = [container] {
            return recoverRestaurantPreparationSends(container);
        };
        return std::make_shared<RestaurantOfflineSales>(std::move(setup), *ref.read(clockProvider));
    },
    ProviderOptions{u"restaurantOfflineSalesProvider"_s});

const NotifierProvider<RestaurantOfflineRevisionNotifier> restaurantOfflineRevisionProvider(
    [](Ref &) { return std::make_shared<RestaurantOfflineRevisionNotifier>(); },
    ProviderOptions{u"restaurantOfflineRevisionProvider"_s});

const FutureProvider<QList<RestaurantOfflineJournalEntry>> restaurantOfflineJobsProvider(
    [](Ref &ref) -> QCoro::Task<QList<RestaurantOfflineJournalEntry>> {
        ref.watch(restaurantOfflineRevisionProvider);
        const std::shared_ptr<RestaurantOfflineSales> engine =
            ref.watch(restaurantOfflineSalesProvider);
        auto listing = engine->jobs();
        co_return readRestaurantOfflineJournal(co_await std::move(listing));
    },
    // The journal read for the signed-in restaurant; the records themselves outlive sign-out.
    ProviderOptions{u"restaurantOfflineJobsProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
