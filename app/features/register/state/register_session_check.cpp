#include "features/register/state/register_session_check.h"

#include "data/models/location_model.h"
#include "data/models/store_model.h"
#include "data/repositories/location_repository.h"
#include "data/repositories/product_repository.h"
#include "features/register/state/product_provider.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "session/entries/location_repository_provider.h"
#include "session/entries/product_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"

#include <QtCore/QStringList>

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcPosRegister, "kelvra.POS")

namespace {

// Written only by the check; empty at program start.
std::optional<QString> s_registerLastStoreId;
std::optional<QString> s_registerLastLocationId;

void registerCheckLog(const QString &text)
{
    qCInfo(lcPosRegister).noquote() << u"[POS] "_s + text;
}

QString registerCheckIdText(const std::optional<QString> &id)
{
    return id ? *id : u"null"_s;
}

} // namespace

RegisterSessionCheck::RegisterSessionCheck(ProviderContainer &container)
    : m_container(container)
{}

std::optional<QString> RegisterSessionCheck::lastRefreshedStoreId()
{
    return s_registerLastStoreId;
}

std::optional<QString> RegisterSessionCheck::lastRefreshedLocationId()
{
    return s_registerLastLocationId;
}

void RegisterSessionCheck::forgetLastRefreshed()
{
    s_registerLastStoreId.reset();
    s_registerLastLocationId.reset();
}

QCoro::Task<bool> RegisterSessionCheck::run(Mounted mounted)
{
    registerCheckLog(u"_checkSession starting..."_s);
    {
        auto session = m_container.notifier(sessionProvider);
        auto load = session->loadCurrentSession();
        co_await std::move(load);
    }
    if (!mounted())
        co_return false;

    const SessionState state = m_container.read(sessionProvider);
    const std::optional<QString> sessionLocation =
        state.currentSession ? state.currentSession->locationId() : std::nullopt;
    registerCheckLog(u"Session state: hasOpenSession="_s +
                     (state.hasOpenSession() ? u"true"_s : u"false"_s) + u", locationId="_s +
                     registerCheckIdText(sessionLocation));

    if (!state.hasOpenSession() && !state.error) {
        registerCheckLog(u"No open session - cash sales will require opening one"_s);
    } else if (sessionLocation) {
        auto sync = syncSessionLocation(*sessionLocation, mounted);
        if (!co_await std::move(sync))
            co_return false;
    }

    auto align = alignCatalogue(mounted);
    co_await std::move(align);
    co_return mounted();
}

QCoro::Task<bool> RegisterSessionCheck::syncSessionLocation(QString sessionLocationId,
                                                            Mounted mounted)
{
    registerCheckLog(u"Session has locationId: "_s + sessionLocationId +
                     u", syncing to selectedLocationProvider"_s);
    QList<LocationModel> locations;
    try {
        auto repository = m_container.read(locationRepositoryProvider);
        auto fetch = repository->getLocations(true);
        locations = co_await std::move(fetch);
    } catch (...) {
        // Nothing to lock to: the check ends here, quietly.
        qCWarning(lcPosRegister).noquote()
            << u"[POS] Locations unavailable: "_s + describe(std::current_exception());
        co_return false;
    }
    QStringList listed;
    for (const LocationModel &location : locations)
        listed << location.id() + u": "_s + location.name();
    registerCheckLog(u"Available locations (fresh): "_s + listed.join(u", "_s));

    const LocationModel *match = nullptr;
    for (const LocationModel &location : locations) {
        if (location.id() == sessionLocationId) {
            match = &location;
            break;
        }
    }
    if (!match || !mounted()) {
        registerCheckLog(u"Session location NOT FOUND - defaulting to first location"_s);
        if (locations.isEmpty() || !mounted())
            co_return mounted();
        match = &locations.first();
    } else {
        registerCheckLog(u"Found matching location: "_s + match->name());
    }
    try {
        auto select = m_container.notifier(selectedLocationProvider)->selectLocation(*match);
        co_await std::move(select);
    } catch (...) {
        // The selection itself has changed; only keeping it on the device failed.
        qCWarning(lcPosRegister).noquote()
            << u"[POS] Could not keep the location: "_s + describe(std::current_exception());
    }
    co_return mounted();
}

QCoro::Task<> RegisterSessionCheck::alignCatalogue(Mounted mounted)
{
    const auto connectivity = m_container.read(connectivityServiceProvider);
    const bool online = connectivity && connectivity->isOnline();
    const AuthState auth = m_container.read(sessionContextProvider);
    const std::optional<QString> storeId =
        auth.selectedStore() ? std::optional<QString>(auth.selectedStore()->id()) : std::nullopt;
    const std::optional<QString> locationId = m_container.read(selectedLocationIdProvider);
    const bool changed = storeId != s_registerLastStoreId || locationId != s_registerLastLocationId;

    try {
        auto repository = m_container.read(productRepositoryProvider);
        QList<ProductModel> products;
        if (online && changed) {
            registerCheckLog(u"Store/location changed — refreshing products (store="_s +
                             registerCheckIdText(storeId) + u", location="_s +
                             registerCheckIdText(locationId) + u")"_s);
            // Taken as refreshed from here: the refresh runs to its end (a failed fetch answers
            // from what is held) even when the screen closes meanwhile, so a register opened
            // again neither starts another nor calls it a change.
            s_registerLastStoreId = storeId;
            s_registerLastLocationId = locationId;
            // Staged: the offline copy stays whole until the fresh page is merged into it.
            auto refresh = repository->refreshProducts(locationId);
            products = co_await std::move(refresh);
            if (!mounted())
                co_return;
            m_container.invalidate(productProvider);
        } else {
            registerCheckLog(online ? u"Same store/location — using cached catalog"_s
                                    : u"Offline - skipping product cache refresh"_s);
            auto load = repository->getProducts(locationId);
            products = co_await std::move(load);
            if (!mounted())
                co_return;
        }
        registerCheckLog(u"Loaded "_s + QString::number(products.size()) +
                         u" products for current store"_s);
        // No cart line counts as another store's: a store change runs the clear-all, which
        // empties the cart, and a custom line or a product past the first page is this store's.
    } catch (...) {
        registerCheckLog(u"Error loading products: "_s + describe(std::current_exception()));
    }
}

} // namespace kelvra
