#pragma once
// The staff session of a shared restaurant terminal: the account stays signed in and the
// acting staff member signs in on top of it by PIN. One session per device, kept in secure
// storage under "restaurant_staff_session" as {"restaurant_id", "token", "staff"}; the PIN
// itself is sent once and never kept.
//
// Nothing here deletes the session, not even an invalid one: the next PIN sign-in replaces it,
// and signing out removes it with the other credentials.

#include "data/models/restaurant/staff_model.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class SecureStorageService;
class StaffApi;

class RestaurantStaffSessionRepository {
public:
    RestaurantStaffSessionRepository(std::shared_ptr<StaffApi> api,
                                     std::shared_ptr<SecureStorageService> storage);

    static QString invalidSessionMessage()
    {
        return QStringLiteral("Invalid restaurant staff session. Sign in again.");
    }
    static QString invalidIdentityMessage()
    {
        return QStringLiteral("Invalid restaurant staff identity. Sign in again.");
    }

    // Signs in by PIN at `restaurantId` and stores the new session in place of any earlier
    // one before returning the member. A failed sign-in writes nothing.
    QCoro::Task<RestaurantStaffModel> switchStaff(QString restaurantId, QString pin);

    // The member of the stored session when it belongs to `restaurantId`; nothing when no
    // session is stored or it belongs to another restaurant. Throws FormatException for a
    // malformed session of this restaurant (or any value that is not an object) and the
    // CacheException when the store cannot be read.
    QCoro::Task<std::optional<RestaurantStaffModel>> restored(QString restaurantId);

    // The member the server associates with the bearer token in use.
    QCoro::Task<RestaurantStaffModel> current();

    // The bearer token restaurant calls carry: the session's token when a valid session for
    // `restaurantId` is stored, else the account's "auth_token_restaurant", else nothing.
    // Fails as restored() does.
    QCoro::Task<std::optional<QString>> authorizationToken(QString restaurantId);

private:
    std::shared_ptr<StaffApi> m_api;
    std::shared_ptr<SecureStorageService> m_storage;
};

} // namespace kelvra
