#include "session/entries/pos_receipt_service_provider.h"

#include "data/api/http_providers.h"
#include "data/local/database/database_provider.h"
#include "foundation/constants/store_backend.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// (store id, staff id, user id, backend): what the service is made for.
using PosReceiptSessionKey = std::tuple<QString, QString, QString, StoreBackend>;

QString posReceiptUserId(const AuthState &auth)
{
    if (auth.user())
        return auth.user()->id();
    if (auth.platformUser())
        return auth.platformUser()->id();
    return QString();
}

PosReceiptSessionKey posReceiptSessionKey(const AuthState &auth)
{
    return {auth.selectedStore() ? auth.selectedStore()->id() : QString(),
            auth.staff() ? auth.staff()->id() : QString(), posReceiptUserId(auth),
            auth.selectedStoreBackend().value_or(StoreBackend::retail)};
}

} // namespace

PosReceiptContext posReceiptContextOf(const AuthState &auth)
{
    const auto [storeId, staffId, userId, backend] = posReceiptSessionKey(auth);
    return PosReceiptContext{storeId, PosReceiptContext::actorOf(userId, staffId)};
}

const Provider<std::shared_ptr<PosReceiptService>> posReceiptServiceProvider(
    [](Ref &ref) {
        const PosReceiptSessionKey key =
            ref.watchSelect(sessionContextProvider, posReceiptSessionKey);
        ProviderContainer *container = &ref.container();
        // The session is read again on every check: a service kept past a sign-in change
        // must stop acting at once, not when its entry is rebuilt.
        auto isCurrent = [container, key] {
            const PosReceiptSessionKey now =
                posReceiptSessionKey(container->read(sessionContextProvider));
            return now == key && std::get<3>(now) == StoreBackend::retail;
        };
        return std::make_shared<PosReceiptService>(
            ref.watch(databaseProvider), ref.watch(apiClientProvider),
            posReceiptContextOf(ref.read(sessionContextProvider)), std::move(isCurrent));
    },
    ProviderOptions{u"posReceiptServiceProvider"_s});

} // namespace kelvra
