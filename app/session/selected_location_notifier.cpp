#include "session/selected_location_notifier.h"

#include "data/repositories/location_repository.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/log.h"
#include "session/entries/location_repository_provider.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

namespace kelvra {

namespace {

const QString kKey = StorageKeys::selectedLocationId;

void locationLog(const QString &text)
{
    qCInfo(lcLocation).noquote() << QStringLiteral("[LocationProvider] ") + text;
}

} // namespace

SelectedLocationNotifier::SelectedLocationNotifier(std::shared_ptr<LocationRepository> repository,
                                                   std::shared_ptr<SecureStorageService> storage,
                                                   std::function<void()> locationsChanged)
    : Notifier<std::optional<LocationModel>>(std::nullopt)
    , m_repository(std::move(repository))
    , m_storage(std::move(storage))
    , m_locationsChanged(std::move(locationsChanged))
{}

QCoro::Task<> SelectedLocationNotifier::loadSavedLocation()
{
    const LifeToken life = lifeToken();
    try {
        auto task = restore();
        co_await std::move(task);
    } catch (...) {
        if (life)
            locationLog(QStringLiteral("Error loading saved location: ") +
                        describe(std::current_exception()));
    }
}

QCoro::Task<> SelectedLocationNotifier::restore()
{
    const LifeToken life = lifeToken();
    auto repository = m_repository;
    auto storage = m_storage;

    auto fetch = repository->getLocations(true);
    const QList<LocationModel> locations = co_await std::move(fetch);
    if (!life)
        co_return;
    if (m_locationsChanged)
        m_locationsChanged();
    locationLog(QStringLiteral("Loaded %1 locations").arg(locations.size()));

    if (locations.isEmpty()) {
        auto remove = storage->remove(kKey);
        co_await std::move(remove);
        if (life)
            setState(std::nullopt);
        co_return;
    }

    auto read = storage->read(kKey);
    const std::optional<QString> stored = co_await std::move(read);
    if (!life)
        co_return;
    locationLog(QStringLiteral("Stored location id: ") + stored.value_or(QStringLiteral("none")));
    if (stored) {
        for (const LocationModel &location : locations) {
            if (location.id() == *stored) {
                locationLog(QStringLiteral("Using saved location ") + location.name());
                setState(location);
                co_return;
            }
        }
        locationLog(QStringLiteral("Saved location NOT FOUND in current store, clearing"));
        auto remove = storage->remove(kKey);
        co_await std::move(remove);
        if (!life)
            co_return;
    }
    locationLog(QStringLiteral("Defaulting to first location ") + locations.first().name());
    auto select = selectLocation(locations.first());
    co_await std::move(select);
}

QCoro::Task<> SelectedLocationNotifier::selectLocation(LocationModel location)
{
    auto storage = m_storage;
    locationLog(QStringLiteral("Selected location %1 (%2)").arg(location.id(), location.name()));
    setState(location);
    auto write = storage->write(kKey, location.id());
    co_await std::move(write);
}

QCoro::Task<> SelectedLocationNotifier::clearLocation()
{
    auto storage = m_storage;
    locationLog(QStringLiteral("clearLocation called"));
    setState(std::nullopt);
    auto remove = storage->remove(kKey);
    co_await std::move(remove);
}

const FutureProvider<QList<LocationModel>> locationsProvider(
    [](Ref &ref) -> QCoro::Task<QList<LocationModel>> {
        auto repository = ref.read(locationRepositoryProvider);
        auto task = repository->getLocations();
        co_return co_await std::move(task);
    },
    ProviderOptions{QStringLiteral("locationsProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const NotifierProvider<SelectedLocationNotifier> selectedLocationProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return std::make_shared<SelectedLocationNotifier>(
            ref.read(locationRepositoryProvider), ref.read(secureStorageProvider),
            [container] { container->invalidate(locationsProvider); });
    },
    ProviderOptions{QStringLiteral("selectedLocationProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// Through the holder when it is built, so what it shows is emptied too.
QCoro::Task<> forgetSelectedLocation(ProviderContainer *container)
{
    if (container->exists(selectedLocationProvider)) {
        auto clearing = container->notifier(selectedLocationProvider)->clearLocation();
        co_await std::move(clearing);
    } else {
        const auto storage = container->read(secureStorageProvider);
        co_await storage->remove(kKey);
    }
}

const StoreScopedForget kSelectedLocationForget(ForgetStage::selection, 20,
                                                [](ProviderContainer *container, LifeToken) {
                                                    return forgetSelectedLocation(container);
                                                });

} // namespace

const Provider<std::optional<QString>> selectedLocationIdProvider(
    [](Ref &ref) -> std::optional<QString> {
        const std::optional<LocationModel> selected = ref.watch(selectedLocationProvider);
        if (!selected)
            return std::nullopt;
        return selected->id();
    },
    ProviderOptions{QStringLiteral("selectedLocationIdProvider")});

} // namespace kelvra
