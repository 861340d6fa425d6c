#pragma once
// Staff calls of the restaurant backend: the member behind the bearer token in use, the PIN
// sign-in that opens a staff session, and the restaurant's staff list.

#include "data/models/restaurant/staff_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

struct StaffSwitchResult {
    RestaurantStaffModel staff;
    QString token; // opaque, never empty

    bool operator==(const StaffSwitchResult &) const = default;
};

class StaffApi {
public:
    explicit StaffApi(std::shared_ptr<ApiClient> client);

    static QString currentStaffPath() { return QStringLiteral("/api/v1/auth/staff/current"); }
    static QString pinLoginPath() { return QStringLiteral("/api/v1/auth/pin/login"); }
    static QString staffPath() { return QStringLiteral("/api/v1/staff"); }

    // GET the staff member the server associates with the bearer token in use.
    QCoro::Task<RestaurantStaffModel> currentStaff();

    // POST the typed PIN; it travels only in this body and is kept nowhere. An answer without
    // a non-empty text "token" fails with std::logic_error "Staff switching did not return a
    // session."; one without a "staff" object with FormatException.
    QCoro::Task<StaffSwitchResult> switchStaff(QString pin);

    // GET the restaurant's staff with "active_only" false, in the server's order; an answer
    // whose "data" is not a list, or one member that fails to read, fails the whole list.
    QCoro::Task<QList<RestaurantStaffModel>> getStaff();

    static QString noSessionMessage()
    {
        return QStringLiteral("Staff switching did not return a session.");
    }

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
