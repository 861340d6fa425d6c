#pragma once
// Staff calls of the restaurant backend: the member behind the bearer token in use, the PIN
// sign-in that opens a staff session, the restaurant's staff list and its changes, PINs, and
// account invitations. Every member id becomes one encoded path segment; an empty one is
// refused before anything is sent.

#include "data/models/restaurant/create_staff_request.h"
#include "data/models/restaurant/staff_model.h"
#include "foundation/utils/json.h"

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
    static QString invitationPreviewPath()
    {
        return QStringLiteral("/api/v1/staff-invitations/preview");
    }
    static QString invitationAcceptPath()
    {
        return QStringLiteral("/api/v1/staff-invitations/accept");
    }

    // GET the staff member the server associates with the bearer token in use.
    QCoro::Task<RestaurantStaffModel> currentStaff();

    // POST the typed PIN; it travels only in this body and is kept nowhere. An answer without
    // a non-empty text "token" fails with std::logic_error "Staff switching did not return a
    // session."; one without a "staff" object with FormatException.
    QCoro::Task<StaffSwitchResult> switchStaff(QString pin);

    // GET the restaurant's staff with "active_only" false, in the server's order; an answer
    // whose "data" is not a list, or one member that fails to read, fails the whole list.
    QCoro::Task<QList<RestaurantStaffModel>> getStaff();

    // POST the request's body; the created member. A non-empty `idempotencyKey` goes as the
    // "Idempotency-Key" header, so a repeat of an unanswered create makes no second member.
    QCoro::Task<RestaurantStaffModel> createStaff(CreateStaffRequest request,
                                                  QString idempotencyKey = QString());
    // PUT `body` as given; the member as the server now holds it.
    QCoro::Task<RestaurantStaffModel> updateStaff(QString staffId, Json body);
    // DELETE: the server terminates the member; history stays.
    QCoro::Task<> deleteStaff(QString staffId);
    // PUT {"pin_code": pin}; the PIN travels only in this body.
    QCoro::Task<> setStaffPin(QString staffId, QString pin);
    QCoro::Task<RestaurantStaffModel> sendInvitation(QString staffId);
    QCoro::Task<RestaurantStaffModel> revokeInvitation(QString staffId);

    // The invitation screen's two calls; the restaurant client sends them without the
    // session's headers. The preview answers its "data" whole once "restaurant_name", "role"
    // and "email" are texts, else fails with FormatException invalidInvitationMessage().
    QCoro::Task<Json> previewInvitation(QString token);
    QCoro::Task<> acceptInvitation(QString token, QString accessToken);

    static QString noSessionMessage()
    {
        return QStringLiteral("Staff switching did not return a session.");
    }
    static QString invalidInvitationMessage()
    {
        return QStringLiteral("Invalid invitation response.");
    }

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
