#pragma once
// A retail staff session with a staff member of its own, for rules kept per store and staff
// member; set it through overrideAuth (test_auth_notifier.h).

#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "session/auth_state.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kelvra::test {

// Staff member `staffId` signed in by PIN at retail store `storeId`, holding `permissions`.
inline AuthState staffSession(const QString &storeId, const QString &staffId,
                              QStringList permissions,
                              const QString &role = QStringLiteral("manager"))
{
    return AuthState(
        {.status = AuthStatus::staffLoggedIn,
         .selectedStore = StoreModel({.id = storeId, .name = QStringLiteral("Kelvra Demo Mart")}),
         .staff =
             StaffModel({.id = staffId, .name = QStringLiteral("Staff ") + staffId, .role = role}),
         .selectedStoreBackend = StoreBackend::retail,
         .permissions = std::move(permissions)});
}

} // namespace kelvra::test
