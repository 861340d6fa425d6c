#pragma once
// The one stock location this device works at, shared by the register, till sessions and the
// inventory screens. Its id is kept in secure storage under "selected_location_id" and
// restored per store after sign-in.

#include "data/models/location_model.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class LocationRepository;
class SecureStorageService;

class SelectedLocationNotifier : public Notifier<std::optional<LocationModel>> {
public:
    // `locationsChanged` tells the screens' list to reload after a forced refresh.
    SelectedLocationNotifier(std::shared_ptr<LocationRepository> repository,
                             std::shared_ptr<SecureStorageService> storage,
                             std::function<void()> locationsChanged);

    // Never fails: a failure is logged and the selection stays as it was.
    QCoro::Task<> loadSavedLocation();
    // The state changes at once; a storage failure then reaches the caller.
    QCoro::Task<> selectLocation(LocationModel location);
    QCoro::Task<> clearLocation();

private:
    QCoro::Task<> restore();

    std::shared_ptr<LocationRepository> m_repository;
    std::shared_ptr<SecureStorageService> m_storage;
    std::function<void()> m_locationsChanged;
};

// getLocations() with its defaults, kept until invalidated.
extern const FutureProvider<QList<LocationModel>> locationsProvider;
extern const NotifierProvider<SelectedLocationNotifier> selectedLocationProvider;
extern const Provider<std::optional<QString>> selectedLocationIdProvider;

} // namespace kelvra
