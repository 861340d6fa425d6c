#pragma once
// What the staff PIN page asks of the retail session besides the session holder's sign-in
// actions: how this device is used, whether the signed-in account's staff member has a PIN
// yet, starting shared-terminal mode and storing a first PIN. The PIN passes through to the
// server and is kept nowhere.

#include "data/models/staff_model.h"
#include "data/repositories/auth_repository.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class PinLoginActions {
public:
    explicit PinLoginActions(std::shared_ptr<AuthRepository> repository);

    // The device's retail session mode; none until a choice is made. Throws when unreadable.
    QCoro::Task<std::optional<RetailSessionMode>> sessionMode();
    // The signed-in account's staff record, which says whether it has a PIN yet; nothing when
    // it cannot be loaded, so the ordinary PIN pad shows.
    QCoro::Task<std::optional<CurrentStaffResponse>> currentStaff();
    // Locks the device to staff PIN sign-in. Throws on failure.
    QCoro::Task<> useSharedTerminal();
    // Stores the staff member's own first PIN. Throws without a staff record or on refusal.
    QCoro::Task<> setFirstPin(QString pin, std::optional<CurrentStaffResponse> staff);

private:
    std::shared_ptr<AuthRepository> m_repository;
};

extern const Provider<std::shared_ptr<PinLoginActions>> pinLoginActionsProvider;

} // namespace kelvra
