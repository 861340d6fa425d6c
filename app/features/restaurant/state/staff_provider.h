#pragma once
// The restaurant's staff list as the floor's server choices read it: loaded on request, kept
// until the next load. Store-scoped.

#include "data/models/restaurant/staff_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class StaffApi;

struct StaffState {
    QList<RestaurantStaffModel> staff;
    bool isLoading = false;
    // The message of the last failed load.
    std::optional<QString> error;
};

class StaffNotifier final : public Notifier<StaffState> {
public:
    explicit StaffNotifier(std::shared_ptr<StaffApi> api);

    // Loading (error cleared), then the list; a failure keeps its message and is not raised.
    QCoro::Task<> loadStaff();

private:
    std::shared_ptr<StaffApi> m_api;
};

extern const NotifierProvider<StaffNotifier> staffProvider;

} // namespace kelvra
